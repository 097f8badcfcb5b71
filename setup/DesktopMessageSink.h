#pragma once
// Messages of Setup and its installer helper. An error goes to standard
// error and, on a desktop, into a message box of the desktop's dialog
// program (zenity or xmessage, run with an argument vector, never through a
// shell). A notice (Setup's "installed") is a message box on a desktop and
// else one line on standard output, as it is when the box can't be shown.
// A quiet run shows no box at all: its errors go to standard error alone.
// Setup's texts separate their lines with '\n', not with the program's '|',
// which a path may hold ("/home/Anna|Bert").

#include "vordix/MessageSink.h"

#include <cstddef>
#include <string>

namespace setup {

class DesktopMessageSink : public vordix::MessageSink {
public:
    // boxes false: a quiet run's sink, which never opens a window.
    explicit DesktopMessageSink(bool boxes = true);
    vordix::MessageAnswer show(vordix::MessageKind kind, const std::wstring& caption, const std::wstring& text,
                               vordix::MessageButtons buttons) override;

private:
    bool boxes_;
};

// The text with every line longer than `width` characters broken at its
// blanks, only between words: xmessage cuts off what does not fit its screen
// instead of wrapping. A path is one word with its blanks
// (vordix::messageWords); a word longer than a line stands on a line of its
// own, and a path longer than that is broken after a '/', a part of it
// longer than a line where the line ends. A byte of a name that is not
// UTF-8 (U+DC80 + byte) counts as the four characters it is shown as.
std::wstring wrappedLines(const std::wstring& text, std::size_t width);

// The text as the user is shown it: a byte of a name that is not UTF-8 as
// "\x" and two hex digits, so that the path can be told apart from the
// letters it does not stand for.
std::wstring visibleText(const std::wstring& text);

// Characters of the fixed font that fit a line of xmessage's box on a screen
// `screenWidth` pixels wide (the box takes 7/10 of the screen).
std::size_t boxColumnsFor(int screenWidth);

// When the screen's width is not known: narrow enough for 800 pixels.
inline constexpr std::size_t messageBoxWidth = 72;

} // namespace setup
