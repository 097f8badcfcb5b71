// libFuzzer target for the number parser of every reader: parseInt and
// parseUInt agree with the C library's strtoll (what "%d" and "%u" read,
// without their overflow), and a number written is read back as itself.

#include "tests/support/fuzz/FuzzSupport.h"
#include "vordix/XmlHelpers.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using fuzzsupport::require;

namespace {

// Sign and magnitude of the number strtoll reads at the start of the text,
// or nothing without digits or beyond 2^32 in magnitude. The sign is kept
// apart so that "-0" stays negative (parseUInt refuses it).
std::optional<std::pair<bool, uint64_t>> reference(std::string_view text)
{
    const std::string copy(text); // an embedded NUL ends the number, as in the parser
    const char* start = copy.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE)
        return std::nullopt;
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude > 0xFFFFFFFFull)
        return std::nullopt;
    const size_t sign = copy.find_first_not_of(" \t\n\v\f\r");
    return std::make_pair(copy[sign] == '-', magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto expected = reference(text);
    const auto signedValue = vordix::xml::parseInt(text);
    const auto unsignedValue = vordix::xml::parseUInt(text);

    std::optional<int64_t> expectedSigned;
    if (expected) {
        const int64_t v = expected->first ? -int64_t(expected->second) : int64_t(expected->second);
        if (v >= INT32_MIN && v <= INT32_MAX)
            expectedSigned = v;
    }
    require(signedValue.has_value() == expectedSigned.has_value(), "parseInt accepts what fits 32 bits");
    if (signedValue)
        require(*signedValue == *expectedSigned, "parseInt reads the value");
    const bool unsignedFits = expected && !expected->first;
    require(unsignedValue.has_value() == unsignedFits, "parseUInt accepts what fits unsigned 32 bits");
    if (unsignedValue)
        require(*unsignedValue == expected->second, "parseUInt reads the value");

    // Written numbers read back as themselves.
    if (signedValue)
        require(vordix::xml::parseInt(std::to_string(*signedValue)) == signedValue, "int round trip");
    if (unsignedValue)
        require(vordix::xml::parseUInt(std::to_string(*unsignedValue)) == unsignedValue, "uint round trip");
    return 0;
}
