#include "setup/DesktopMessageSink.h"

#include "setup/DisplayReach.h"
#include "setup/ProcessRun.h"
#include "vordix/MessageLines.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// A message box of the desktop's dialog program; false when there is none
// or it could not show its box (its screen can't be reached: zenity then
// ends as after a closed box, xmessage with 1, where its button gives 101).
bool showBox(bool error, const std::wstring& caption, const std::wstring& text)
{
    const std::wstring lines = withLineBreaks(text, L'\n');
    if (!findProgram("zenity", {}).empty()) {
        const std::optional<int> status = runProgram("zenity",
                                                     {"zenity", error ? "--error" : "--info", "--title",
                                                      vordix::toUtf8(caption), "--text", vordix::toUtf8(lines)},
                                                     true);
        return status && (*status == 0 || *status == 5 || (*status == 1 && displayReachable()));
    }
    if (!findProgram("xmessage", {}).empty()) {
        // Its own button reads "okay"; and the scroll bar it may add covers
        // the first letters of every line (the text is wrapped to fit). It
        // reads its text in its locale, a UTF-8 one whatever the user's is,
        // and draws every letter in the display's fixed fonts for it (any
        // font where they lack one).
        const std::optional<int> status =
            runProgram("xmessage",
                       {"xmessage", "-center", "-buttons", "OK", "-xrm", "*international: true", "-xrm",
                        "*fontSet: -misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-*-*,"
                        "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*,*",
                        "-xrm", "*message.scrollVertical: never", "-xrm", "*message.scrollHorizontal: never",
                        vordix::toUtf8(wrappedLines(caption + L"\n\n" + lines, messageBoxWidth))},
                       true, {"LC_ALL=C.UTF-8"});
        return status && (*status == 0 || *status == 101);
    }
    return false;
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
        bool first = true;
        for (const std::wstring& line :
             vordix::wrappedMessageLine(text.substr(position, end - position), static_cast<double>(width),
                                        [](const std::wstring& line) { return static_cast<double>(line.size()); })) {
            if (!first)
                wrapped += L'\n';
            wrapped += line;
            first = false;
        }
        position = end + 1;
    }
    return wrapped;
}

DesktopMessageSink::DesktopMessageSink(bool boxes) : boxes_(boxes) { }

vordix::MessageAnswer DesktopMessageSink::show(vordix::MessageKind kind, const std::wstring& caption,
                                               const std::wstring& text, vordix::MessageButtons)
{
    const bool desktop = boxes_ && onDesktop();
    if (kind == vordix::MessageKind::Information) {
        if (!desktop || !showBox(false, caption, text)) {
            std::printf("%s\n", vordix::toUtf8(withLineBreaks(text, L' ')).c_str());
            std::fflush(stdout);
        }
        return vordix::MessageAnswer::Ok;
    }
    std::fprintf(stderr, "%s: %s\n", vordix::toUtf8(caption).c_str(),
                 vordix::toUtf8(withLineBreaks(text, L'\n')).c_str());
    if (desktop)
        showBox(true, caption, text);
    return vordix::MessageAnswer::Ok;
}

} // namespace setup
