#include "setup/DesktopMessageSink.h"

#include "setup/ProcessRun.h"
#include "vordix/Utf8.h"

#include <algorithm>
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
        // Its own button reads "okay"; and the scroll bar it may add covers
        // the first letters of every line (the text is wrapped to fit).
        runProgram("xmessage",
                   {"xmessage", "-center", "-buttons", "OK", "-xrm", "*message.scrollVertical: never", "-xrm",
                    "*message.scrollHorizontal: never",
                    latin1Text(wrappedLines(caption + L"\n\n" + lines, messageBoxWidth))},
                   true);
        return true;
    }
    return false;
}

} // namespace

namespace {

// One line of the text broken into lines of at most `width` characters.
std::wstring wrappedLine(const std::wstring& line, std::size_t width)
{
    std::wstring wrapped;
    std::size_t length = 0; // of the last line in `wrapped`
    std::size_t position = 0;
    while (position <= line.size()) {
        const std::size_t end = std::min(line.find(L' ', position), line.size());
        std::wstring word = line.substr(position, end - position);
        if (position > 0 && length + 1 + word.size() <= width) {
            wrapped += L' ';
            ++length;
        } else if (position > 0) {
            wrapped += L'\n';
            length = 0;
        }
        // A word that fits no line is cut into pieces that do.
        while (word.size() > width) {
            wrapped += word.substr(0, width) + L'\n';
            word.erase(0, width);
        }
        wrapped += word;
        length += word.size();
        position = end + 1;
    }
    return wrapped;
}

} // namespace

std::wstring wrappedLines(const std::wstring& text, std::size_t width)
{
    std::wstring wrapped;
    std::size_t position = 0;
    while (position <= text.size()) {
        const std::size_t end = std::min(text.find(L'\n', position), text.size());
        if (position > 0)
            wrapped += L'\n';
        wrapped += wrappedLine(text.substr(position, end - position), width);
        position = end + 1;
    }
    return wrapped;
}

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
