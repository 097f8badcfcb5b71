#pragma once
// The lines of a message box, broken only between words and never inside a
// path: one rule for every box of the program and of Setup, whether its
// lines are measured in characters (a terminal's box) or in pixels (a
// box of the toolkit).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vordix {

// The words of one line of a message (separated by blanks), a path with its
// blanks as one word. A path begins with '/' (after quotes or a bracket)
// and runs on over a blank to a word holding a further '/', to the end of
// a name on the disk, and, when it begins its line, to the line's end: the
// program's messages put a path on a line of its own ("Die Datei|%ls|…"),
// where it may name a file that is not (or not yet) there. A path that
// begins its line and names a file (or link) on the disk ends there when
// words follow it ("…/skat ist eine Verknüpfung; …").
std::vector<std::wstring> messageWords(const std::wstring& line);

// The width of a line of text as a box shows it.
using LineWidth = std::function<double(const std::wstring& text)>;

// One line of a message broken into lines no wider than `width` where its
// words allow; a word wider than that stands whole on a line of its own.
std::vector<std::wstring> wrappedMessageLine(const std::wstring& line, double width, const LineWidth& widthOf);

} // namespace vordix
