#pragma once
// Names as real users give them to their home folders, install folders and
// files: umlauts, letters beyond Latin-1, another script, a blank and an
// apostrophe. Every path the program touches must carry them.

#include "vordix/Utf8.h"

#include <string>

namespace testsupport {

inline const std::wstring USER_NAMES[] = {
    L"Jürgen Müller", L"Łukasz", L"Ærø Sønderby", L"日本語", L"O'Brien Jr",
};

// Names whose bytes are not UTF-8, as an older system or a copy from a
// Windows disk writes them: a Latin-1 "ü", a Windows-1252 "€" byte, a UTF-8
// sequence cut short. The program holds them as the framework's wide paths
// (vordix::fromUtf8Bytes), which give the same bytes back.
inline const std::wstring NON_UTF8_NAMES[] = {
    vordix::fromUtf8Bytes("J\xfcrgen"),
    vordix::fromUtf8Bytes("Abend 5\x80"),
    vordix::fromUtf8Bytes("Liste-\xc3-M\xfcller"),
};

} // namespace testsupport
