/*
 * Builds the version texts from the build's four version parts. joined prints the first n parts
 * separated by dots, and SKAT_VERSION fills its display strings from the first two. The skat
 * functions give the four-part, three-part and zero-build forms.
 */
#include "skat/app/SkatVersion.h"

#include "skat/app/SkatBuildVersion.h"

namespace {
std::string joined(int parts)
{
    std::string text;
    for (int i = 0; i < parts; ++i)
        text += (i ? "." : "") + std::to_string(skat::build::VERSION_PARTS[i]);
    return text;
}
} // namespace

SKAT_VERSION::SKAT_VERSION()
{
    const std::string shortVersion = joined(2);
    // Widening char by char works because the text holds only ASCII digits and dots.
    banner = L"SKAT " + std::wstring(shortVersion.begin(), shortVersion.end());
    versionText = L"Version " + std::wstring(shortVersion.begin(), shortVersion.end());
}

SKAT_VERSION::~SKAT_VERSION() = default;

namespace skat {

std::array<std::uint32_t, 4> versionParts()
{
    std::array<std::uint32_t, 4> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = static_cast<std::uint32_t>(build::VERSION_PARTS[i]);
    return parts;
}

std::array<std::uint32_t, 4> productVersionParts()
{
    std::array<std::uint32_t, 4> parts = versionParts();
    parts[3] = 0;
    return parts;
}

std::string fullVersionText() { return joined(4); }

std::string reportVersionText() { return joined(3); }

} // namespace skat
