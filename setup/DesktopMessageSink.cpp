#include "setup/DesktopMessageSink.h"

#include "setup/DisplayReach.h"
#include "setup/ProcessRun.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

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

// Quotes and marks a path may stand between in a text.
constexpr const wchar_t* marksAroundAPath = L"\"'().,:;";

// A word as a name on the disk, without the quotes and marks around it.
bool namesAFile(const std::wstring& word)
{
    const std::size_t first = word.find_first_not_of(marksAroundAPath);
    if (first == std::wstring::npos)
        return false;
    const std::wstring name = word.substr(first, word.find_last_not_of(marksAroundAPath) + 1 - first);
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(vordix::toUtf8(name)), error);
}

bool beginsAPath(const std::wstring& word)
{
    const std::size_t start = word.find_first_not_of(marksAroundAPath);
    return start != std::wstring::npos && word[start] == L'/';
}

// The part of `text` up to the first '/' after `from` (the whole text
// without one).
std::wstring upToSlash(const std::wstring& text, std::size_t from)
{
    return text.substr(0, std::min(text.find(L'/', from), text.size()));
}

// The line's words, a path with its blanks as one: the words after a path's
// start belong to it while they hold a '/' or while the disk knows a name
// of that many words (a folder "Jean de la Fontaine" is one whatever the
// words after it).
std::vector<std::wstring> wordsOf(const std::wstring& line)
{
    std::vector<std::wstring> pieces;
    for (std::size_t position = 0; position <= line.size();) {
        const std::size_t end = std::min(line.find(L' ', position), line.size());
        pieces.push_back(line.substr(position, end - position));
        position = end + 1;
    }
    std::vector<std::wstring> words;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (words.empty() || !beginsAPath(words.back())) {
            words.push_back(pieces[i]);
            continue;
        }
        // The furthest word that still names a file on the disk with the
        // path before it, up to its first '/'.
        std::size_t last = i;
        bool known = false;
        std::wstring joined = words.back();
        for (std::size_t j = i; j < pieces.size(); ++j) {
            joined += L' ' + pieces[j];
            if (namesAFile(upToSlash(joined, joined.size() - pieces[j].size()))) {
                last = j;
                known = true;
            }
        }
        if (!known && pieces[i].find(L'/') == std::wstring::npos) {
            words.push_back(pieces[i]);
            continue;
        }
        for (std::size_t j = i; j <= last; ++j)
            words.back() += L' ' + pieces[j];
        i = last;
    }
    return words;
}

// One line of the text broken into lines of at most `width` characters
// where its words allow.
std::wstring wrappedLine(const std::wstring& line, std::size_t width)
{
    std::wstring wrapped;
    std::size_t length = 0; // of the last line in `wrapped`
    bool first = true;
    for (const std::wstring& word : wordsOf(line)) {
        if (!first && length + 1 + word.size() <= width) {
            wrapped += L' ';
            ++length;
        } else if (!first) {
            wrapped += L'\n';
            length = 0;
        }
        wrapped += word;
        length += word.size();
        first = false;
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
