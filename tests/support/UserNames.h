#pragma once
// Names as real users give them to their home folders, install folders and
// files: umlauts, letters beyond Latin-1, another script, a blank and an
// apostrophe. Every path the program touches must carry them.

#include <string>

namespace testsupport {

inline const std::wstring USER_NAMES[] = {
    L"Jürgen Müller", L"Łukasz", L"Ærø Sønderby", L"日本語", L"O'Brien Jr",
};

} // namespace testsupport
