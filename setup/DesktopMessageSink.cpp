#include "setup/DesktopMessageSink.h"

#include "setup/ProcessRun.h"
#include "vordix/Utf8.h"

#include <cstdio>
#include <cstdlib>

namespace setup {

namespace {

// The sink's texts separate their lines with '|'.
std::wstring withLineBreaks(std::wstring text, wchar_t lineBreak)
{
    for (wchar_t& c : text)
        if (c == L'|')
            c = lineBreak;
    return text;
}

bool onDesktop() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// A message box of the desktop's dialog program; false when there is none.
bool showBox(bool error, const std::wstring& caption, const std::wstring& text)
{
    const std::wstring lines = withLineBreaks(text, L'\n');
    if (!findProgram("zenity", {}).empty()) {
        runProgram("zenity",
                   {"zenity", error ? "--error" : "--info", "--title", vordix::toUtf8(caption), "--text",
                    vordix::toUtf8(lines)},
                   true);
        return true;
    }
    if (!findProgram("xmessage", {}).empty()) {
        runProgram("xmessage", {"xmessage", "-center", latin1Text(caption + L"\n\n" + lines)}, true);
        return true;
    }
    return false;
}

} // namespace

std::string latin1Text(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        if (c <= 0xFF)
            bytes += static_cast<char>(static_cast<unsigned char>(c));
        else if (c == L'\u201E' || c == L'\u201C' || c == L'\u201D')
            bytes += '"';
        else if (c == L'\u201A' || c == L'\u2018' || c == L'\u2019')
            bytes += '\'';
        else if (c == L'\u2013' || c == L'\u2014')
            bytes += '-';
        else
            bytes += '?';
    }
    return bytes;
}

vordix::MessageAnswer DesktopMessageSink::show(vordix::MessageKind kind, const std::wstring& caption,
                                               const std::wstring& text, vordix::MessageButtons)
{
    if (kind == vordix::MessageKind::Information) {
        if (!onDesktop() || !showBox(false, caption, text)) {
            std::printf("%s\n", vordix::toUtf8(withLineBreaks(text, L' ')).c_str());
            std::fflush(stdout);
        }
        return vordix::MessageAnswer::Ok;
    }
    std::fprintf(stderr, "%s: %s\n", vordix::toUtf8(caption).c_str(),
                 vordix::toUtf8(withLineBreaks(text, L'\n')).c_str());
    if (onDesktop())
        showBox(true, caption, text);
    return vordix::MessageAnswer::Ok;
}

} // namespace setup
