/*
 * Converts between wide strings and UTF-8 in three modes that differ only in how a byte outside
 * valid UTF-8 is read: as U+FFFD, as its Latin-1 character, or as the lone surrogate U+DC00 +
 * byte. Each decoder walks the text with sequenceAt and hands every byte it rejects to
 * damagedByte. The encoder writes code points as one to four bytes and, in escaped mode, turns
 * such a surrogate back into its byte. The public functions only choose the mode.
 */
#include "vordix/Utf8.h"

namespace vordix {

namespace {

// A byte outside valid UTF-8 read as a file name: a lone low surrogate.
constexpr char32_t ESCAPED_BYTE = 0xDC00;

// Only 0x80 to 0xFF are escaped, since an ASCII byte always decodes as itself; U+DC00 to U+DC7F
// are therefore never turned back into bytes.
bool isEscapedByte(char32_t c) { return c >= ESCAPED_BYTE + 0x80 && c <= ESCAPED_BYTE + 0xFF; }

std::string encode(std::wstring_view text, bool escaped)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        // Example: U+DCE9 in escaped mode becomes the single byte 0xE9, the same byte it was
        // decoded from.
        if (escaped && isEscapedByte(c)) {
            out += static_cast<char>(c - ESCAPED_BYTE);
            continue;
        }
        // Any other surrogate, and any value beyond Unicode, cannot be encoded and is written as
        // U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// What a byte outside valid UTF-8 becomes when read.
enum class Damaged { Replaced, Latin1, Escaped };

wchar_t damagedByte(unsigned char b, Damaged as)
{
    switch (as) {
    case Damaged::Latin1: return static_cast<wchar_t>(b);
    case Damaged::Escaped: return static_cast<wchar_t>(ESCAPED_BYTE + b);
    default: return static_cast<wchar_t>(0xFFFD);
    }
}

// The code point of the UTF-8 sequence at i and its length; 0 when no
// valid sequence starts there (cutShort: one whose end the text cuts off).
size_t sequenceAt(std::string_view text, size_t i, char32_t& c, bool& cutShort)
{
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        len = 2;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        len = 3;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        len = 4;
    } else {
        return 0;
    }
    // A lead byte whose sequence would run past the end counts as cut short, whatever the
    // remaining bytes are.
    if (i + len > text.size()) {
        cutShort = true;
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(text[i + k]);
        if ((cb & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms are refused by the smallest code point each length may carry: C0 80 decodes
    // to 0, below 0x80, and returns 0, while C3 A9 gives (0x03 << 6) | 0x29 = U+00E9 with length
    // 2.
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

// A byte that begins no valid sequence becomes U+FFFD, its Latin-1 character
// or its escape; a sequence cut off at the end becomes one U+FFFD.
std::wstring decode(std::string_view text, Damaged as)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        bool cutShort = false;
        if (const size_t len = sequenceAt(text, i, c, cutShort)) {
            out += static_cast<wchar_t>(c);
            i += len;
            continue;
        }
        // In the replacing mode the cut-off tail ends the output with one U+FFFD; the other modes
        // go on byte by byte, so each byte keeps its own character or escape.
        if (cutShort && as == Damaged::Replaced) {
            out += static_cast<wchar_t>(0xFFFD);
            break;
        }
        // Only the rejected lead byte is consumed, so the next byte is tried again as the start of
        // its own sequence.
        out += damagedByte(static_cast<unsigned char>(text[i]), as);
        ++i;
    }
    return out;
}

} // namespace

std::string toUtf8(std::wstring_view text) { return encode(text, false); }

std::wstring fromUtf8(std::string_view text) { return decode(text, Damaged::Replaced); }

std::wstring fromUtf8OrLatin1(std::string_view text) { return decode(text, Damaged::Latin1); }

std::string toUtf8Bytes(std::wstring_view text) { return encode(text, true); }

std::wstring fromUtf8Bytes(std::string_view text) { return decode(text, Damaged::Escaped); }

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        // ASCII bytes skip the call; every other byte must begin a whole valid sequence, or the
        // text is not UTF-8.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        bool cutShort = false;
        const size_t len = sequenceAt(text, i, c, cutShort);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

} // namespace vordix
