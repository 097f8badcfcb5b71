#pragma once
// Messages of Setup and its installer helper. An error goes to standard
// error and, on a desktop, into a message box of the desktop's dialog
// program (zenity or xmessage, run with an argument vector, never through a
// shell). A notice (Setup's "installed") is a message box on a desktop and
// else one line on standard output, as it is when the box can't be shown.
// A quiet run shows no box at all: its errors go to standard error alone.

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
// (vordix::messageWords); a word longer than a line stands whole on a line
// of its own.
std::wstring wrappedLines(const std::wstring& text, std::size_t width);

// Wide enough for a sentence, narrow enough for an 800 pixels wide screen.
inline constexpr std::size_t messageBoxWidth = 72;

} // namespace setup
