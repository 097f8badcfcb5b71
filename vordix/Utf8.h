#pragma once
// Conversions between the program's wide strings and UTF-8 (files, network
// messages). Exact-size: every character survives a round trip. Invalid
// input bytes become U+FFFD rather than being dropped silently.

#include <string>
#include <string_view>

namespace vordix {

std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view text);
// For text read from files: a byte that is not part of valid UTF-8 is read as
// Latin-1, so that a file an older program or an editor wrote in Latin-1
// under a UTF-8 declaration keeps its umlauts instead of losing them.
std::wstring fromUtf8OrLatin1(std::string_view text);
// For file names, which need not be UTF-8: a byte outside valid UTF-8 reads as
// the lone surrogate U+DC80 + byte and is written back as that byte, so that
// every name survives a round trip.
std::wstring fromUtf8Bytes(std::string_view text);
std::string toUtf8Bytes(std::wstring_view text);
// Whether the bytes are UTF-8 throughout (no surrogates, nothing overlong).
bool isValidUtf8(std::string_view text);

} // namespace vordix
