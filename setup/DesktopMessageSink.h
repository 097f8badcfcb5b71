#pragma once
// Messages of Setup and its installer helper. An error goes to standard
// error and, on a desktop, into a message box of the desktop's dialog
// program (zenity or xmessage, run with an argument vector, never through a
// shell). A notice (Setup's "installed") is a message box on a desktop and
// else one line on standard output.

#include "vordix/MessageSink.h"

#include <cstddef>
#include <string>

namespace setup {

class DesktopMessageSink : public vordix::MessageSink {
public:
    vordix::MessageAnswer show(vordix::MessageKind kind, const std::wstring& caption, const std::wstring& text,
                               vordix::MessageButtons buttons) override;
};

// A text for xmessage, which shows its bytes as Latin-1: characters beyond
// it become their nearest Latin-1 one (quotes, dashes) or '?'.
std::string latin1Text(const std::wstring& text);

// The text with every line longer than `width` characters broken at its
// blanks (a word longer than that at `width`): xmessage cuts off what does
// not fit its screen instead of wrapping.
std::wstring wrappedLines(const std::wstring& text, std::size_t width);

// Wide enough for a sentence, narrow enough for an 800 pixels wide screen.
inline constexpr std::size_t messageBoxWidth = 72;

} // namespace setup
