#include "setup/DesktopMessageSink.h"

#include "setup/DisplayReach.h"
#include "setup/ProcessRun.h"
#include "vordix/MessageLines.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace setup {

namespace {

// The text on one line, as the notice on the terminal.
std::wstring onOneLine(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'\n', L' ');
    return text;
}

bool onDesktop() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// A byte of a name that is not UTF-8, as vordix::fromUtf8Bytes keeps it.
bool strayByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

double shownLength(const std::wstring& text)
{
    return static_cast<double>(text.size() + 3 * std::count_if(text.begin(), text.end(), strayByte));
}

// The lines a box of xmessage has room for on the X screen, from its root
// window's width (xwininfo comes with xmessage).
std::size_t xmessageColumns()
{
    const std::optional<std::string> root = programOutput("xwininfo", {"xwininfo", "-root"});
    const std::size_t at = root ? root->find("Width:") : std::string::npos;
    if (at == std::string::npos)
        return messageBoxWidth;
    const int width = std::atoi(root->c_str() + at + 6);
    return width > 0 ? boxColumnsFor(width) : messageBoxWidth;
}

// A line still longer than the box (a path alone on it) broken after the
// last '/' that fits, again and again; a part of the path longer than a
// line (a folder name of 121 letters) where the line ends, since the box
// would cut it off. A word without '/' stays whole.
void breakAtSlashes(std::wstring line, std::size_t width, std::vector<std::wstring>& lines)
{
    const auto fits = [&](std::size_t letters) {
        return shownLength(line.substr(0, letters)) <= static_cast<double>(width);
    };
    const bool path = line.find(L'/') != std::wstring::npos;
    while (path && !fits(line.size())) {
        std::size_t cut = 0;
        for (std::size_t slash = line.find(L'/', 1); slash != std::wstring::npos && fits(slash + 1);
             slash = line.find(L'/', slash + 1))
            cut = slash + 1;
        if (cut == 0)
            while (cut == 0 || (cut < line.size() && fits(cut + 1)))
                ++cut;
        lines.push_back(line.substr(0, cut));
        line.erase(0, cut);
    }
    lines.push_back(line);
}

// A message box of the desktop's dialog program; false when there is none
// or it could not show its box (its screen can't be reached: zenity then
// ends as after a closed box, xmessage with 1, where its button gives 101).
bool showBox(bool error, const std::wstring& caption, const std::wstring& lines)
{
    if (!findProgram("zenity", {}).empty()) {
        const std::optional<int> status =
            runProgram("zenity",
                       {"zenity", error ? "--error" : "--info", "--title", vordix::toUtf8(caption), "--text",
                        vordix::toUtf8(visibleText(lines))},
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
                        vordix::toUtf8(visibleText(wrappedLines(caption + L"\n\n" + lines, xmessageColumns())))},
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
        std::vector<std::wstring> lines;
        for (const std::wstring& line :
             vordix::wrappedMessageLine(text.substr(position, end - position), static_cast<double>(width), shownLength))
            breakAtSlashes(line, width, lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            wrapped += (i > 0 ? L"\n" : L"") + lines[i];
        position = end + 1;
    }
    return wrapped;
}

std::wstring visibleText(const std::wstring& text)
{
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring shown;
    for (const wchar_t c : text) {
        if (strayByte(c)) {
            const unsigned byte = static_cast<unsigned>(c - 0xDC00);
            shown += {L'\\', L'x', digits[byte >> 4], digits[byte & 15]};
        } else {
            shown += c;
        }
    }
    return shown;
}

std::size_t boxColumnsFor(int screenWidth)
{
    // The fixed font is 6 pixels wide; the box has a frame and margins of 16.
    constexpr int glyph = 6, box = 10 - 16;
    return static_cast<std::size_t>(std::max(20, (screenWidth * 7 / 10 + box) / glyph));
}

DesktopMessageSink::DesktopMessageSink(bool boxes) : boxes_(boxes) { }

vordix::MessageAnswer DesktopMessageSink::show(vordix::MessageKind kind, const std::wstring& caption,
                                               const std::wstring& text, vordix::MessageButtons)
{
    const bool desktop = boxes_ && onDesktop();
    if (kind == vordix::MessageKind::Information) {
        if (!desktop || !showBox(false, caption, text)) {
            std::printf("%s\n", vordix::toUtf8(visibleText(onOneLine(text))).c_str());
            std::fflush(stdout);
        }
        return vordix::MessageAnswer::Ok;
    }
    std::fprintf(stderr, "%s: %s\n", vordix::toUtf8(caption).c_str(), vordix::toUtf8(visibleText(text)).c_str());
    if (desktop)
        showBox(true, caption, text);
    return vordix::MessageAnswer::Ok;
}

} // namespace setup
