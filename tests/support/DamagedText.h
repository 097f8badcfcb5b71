#pragma once
// Text files as they reach the program damaged or in a foreign form (random
// bytes, UTF-16 with its byte order mark), and the check that what the
// program wrote back holds only text.

#include "vordix/Utf8.h"

#include <cstddef>
#include <random>
#include <string>

namespace testsupport {

inline std::string randomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The text as UTF-16 with its byte order mark, as an editor saves it.
inline std::string utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t c : vordix::fromUtf8(utf8)) {
        const char high = static_cast<char>((c >> 8) & 0xFF), low = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// Only text: UTF-8 without control characters but line breaks and tabs.
inline bool onlyText(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
            return false;
    return vordix::isValidUtf8(text);
}

} // namespace testsupport
