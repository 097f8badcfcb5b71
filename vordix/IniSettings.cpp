/*
 * Reads and edits INI text the way QSettings reads and writes it, keeping the text itself and
 * changing it only by splicing. parse splits text_ into logical lines with readLine and records
 * header sections with a prefix number, key lines as offsets into text_ (or into keys_ when the
 * key needed re-escaping), comments and unreadable ranges; reindex then builds an open-addressed
 * hash table from (prefix, escaped rest) to a line. Lookups go through split and find, and a value
 * is unescaped only when asked for. set and remove rewrite text_ and parse it again; set tries
 * each candidate place through tryEdit, which parses a copy and keeps it only if the key reads
 * back the value and every other key line is unchanged.
 */
#include "vordix/IniSettings.h"

#include "vordix/TextHelpers.h"
#include "vordix/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vordix {

namespace {

constexpr std::size_t NONE = std::string::npos;
// The UTF-8 byte order mark, skipped by parse when the text starts with it.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// What a character is to the line reader, as a table (a large file is
// read character by character).
enum : unsigned char { SPACE = 1, SPECIAL = 2 };
// Each character has a bit set: SPACE for whitespace, SPECIAL for the characters readLine has to
// stop at; '\n' and '\r' carry both, so their entry is 3.
constexpr auto CHARACTER_KINDS = [] {
    std::array<unsigned char, 256> kinds{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        kinds[c] |= SPACE;
    for (unsigned char c : {'\n', '\r', '\\', '"', ';', '='})
        kinds[c] |= SPECIAL;
    return kinds;
}();

bool isSpace(char c) { return CHARACTER_KINDS[static_cast<unsigned char>(c)] & SPACE; }
bool isSpecial(char c) { return CHARACTER_KINDS[static_cast<unsigned char>(c)] & SPECIAL; }

// The first special character from i on, or the end: 16 characters at a
// time where the processor can.
std::size_t nextSpecial(std::string_view data, std::size_t i)
{
#ifdef __SSE2__
    // These six must be the same as the SPECIAL entries in the table, or the fast path and the
    // byte-by-byte loop would stop at different characters.
    const __m128i specials[] = {_mm_set1_epi8('\n'), _mm_set1_epi8('\r'), _mm_set1_epi8('\\'),
                                _mm_set1_epi8('"'),  _mm_set1_epi8(';'),  _mm_set1_epi8('=')};
    // Only whole 16-byte chunks are loaded here; the last 0 to 15 characters go through the loop
    // below.
    for (; i + 16 <= data.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data.data() + i));
        __m128i hits = _mm_setzero_si128();
        for (const __m128i& special : specials)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, special));
        // movemask sets one bit per matching byte, and the lowest set bit is the first match: a
        // mask of 0b100000 gives i + 5.
        if (const int mask = _mm_movemask_epi8(hits))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    // Also finishes a chunked search that found nothing, starting at the first unscanned
    // character.
    while (i < data.size() && !isSpecial(data[i]))
        ++i;
    return i;
}

// One logical line as QSettings reads it: from dataPos, leading blanks
// skipped; a quote runs over line breaks, a backslash escapes the next
// character (a line break too), ';' starts a comment (a whole line's at its
// start). False at the end of the text.
bool readLine(std::string_view data, std::size_t& dataPos, std::size_t& lineStart, std::size_t& lineLen,
              std::size_t& equalsPos)
{
    const std::size_t dataLen = data.size();
    bool inQuotes = false;
    // NONE here means the line has no unquoted '='.
    equalsPos = NONE;
    lineStart = dataPos;
    while (lineStart < dataLen && isSpace(data[lineStart]))
        ++lineStart;
    std::size_t i = lineStart;
    while (i < dataLen) {
        // nextSpecial skips plain text in one call; finding no special character means the line
        // runs to the end of the data.
        if ((i = nextSpecial(data, i)) == dataLen)
            break;
        const char ch = data[i];
        ++i;
        // Only the first unquoted '=' splits key from value; later ones stay in the value.
        if (ch == '=') {
            if (!inQuotes && equalsPos == NONE)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // A line break that is the line's very first character is dropped by moving lineStart
            // past it; inside quotes a break is part of the line, otherwise the loop stops with i
            // on the break so the next call starts there.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The escaped character is taken whatever it is; if it is half of a \n\r or \r\n pair
            // the other half is taken too, so an escaped line break of either form continues the
            // line.
            if (i < dataLen) {
                const char next = data[i++];
                if (i < dataLen) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A ';' that starts the line makes the whole line a comment: it and the blanks after
            // it are skipped and the line starts again behind them; a ';' later in an unquoted
            // line ends the line before it, and readComments reads that comment from the gap.
            if (i == lineStart + 1) {
                while (i < dataLen && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < dataLen && isSpace(data[i]))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    // dataPos is left on the break or ';' that ended the line, where the next call resumes.
    dataPos = i;
    lineLen = i - lineStart;
    // False when only blanks and whole-line comments were left, so parse stops.
    return lineLen > 0;
}

// Trims the characters the table marks as SPACE from both ends.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Text as the program and QSettings write it: UTF-8 without control
// characters but tabs and line breaks (a quoted value may run over lines).
bool isCleanText(std::string_view text)
{
    // Control bytes other than whitespace reject the text at once; otherwise the full UTF-8 check
    // runs only when some byte is 0x80 or above.
    bool ascii = true;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && !isSpace(c))
            return false;
        ascii = ascii && b < 0x80;
    }
    return ascii || isValidUtf8(text);
}

// Encodes one code point as UTF-8 by way of a one-character wide string.
void appendCodePoint(std::string& out, char32_t c) { out += toUtf8(std::wstring(1, static_cast<wchar_t>(c))); }

// '\' is '/', %XX and %UXXXX are characters; a '%' that starts no such
// escape stays.
void appendUnescapedKey(std::string_view key, std::string& out)
{
    for (std::size_t i = 0; i < key.size();) {
        // The run of characters that need no decoding is copied in one append.
        std::size_t plain = i;
        while (plain < key.size() && key[plain] != '\\' && key[plain] != '%')
            ++plain;
        out.append(key, i, plain - i);
        if ((i = plain) == key.size())
            break;
        const char c = key[i];
        if (c == '\\') {
            out += '/';
            ++i;
            continue;
        }
        // A '%' as the key's last character is copied as it is.
        if (c != '%' || i + 1 == key.size()) {
            out += c;
            ++i;
            continue;
        }
        std::size_t first = i + 1;
        std::size_t digits = 2;
        // "%U" takes four hex digits, a plain '%' two: "%41" gives 'A' and "%U00E9" gives U+00E9.
        if (key[first] == 'U') {
            ++first;
            digits = 4;
        }
        char32_t code = 0;
        // Too few characters or a non-hex digit leaves the '%' as text and resumes right after it,
        // so "%4" or "%G1" stay as written.
        bool ok = first + digits <= key.size();
        for (std::size_t d = 0; ok && d < digits; ++d) {
            const int v = hexDigitValue(key[first + d]);
            ok = v >= 0;
            code = code * 16 + static_cast<char32_t>(v);
        }
        if (!ok) {
            out += '%';
            ++i;
            continue;
        }
        // i now points past the escape; a high surrogate may be followed by its low half.
        i = first + digits;
        // A character beyond the first plane is written as its two UTF-16 halves.
        if (code >= 0xD800 && code < 0xDC00 && i + 6 <= key.size() && key.compare(i, 2, "%U") == 0) {
            char32_t low = 0;
            // 0xFFFFFFFF marks a bad digit; it stops the loop and fails the range check below.
            for (std::size_t d = 0; d < 4 && low != 0xFFFFFFFF; ++d) {
                const int v = hexDigitValue(key[i + 2 + d]);
                low = v < 0 ? 0xFFFFFFFF : low * 16 + static_cast<char32_t>(v);
            }
            // "%UD83D%UDE00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and consumes both
            // escapes.
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
        }
        appendCodePoint(out, code);
    }
}

// Blanks before position limit stay, so ones that came from escapes or from inside quotes are
// kept.
void chopTrailingBlanks(std::wstring& text, std::size_t limit)
{
    while (text.size() > limit && (text.back() == L' ' || text.back() == L'\t'))
        text.pop_back();
}

// A raw value: its text, or its list items when unquoted commas part it.
bool unescapedValue(std::string_view raw, std::wstring& text, std::vector<std::wstring>& list)
{
    // Pairs of escape letter and the character it stands for.
    static const char ESCAPES[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false, inQuotes = false, quoted = false;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    // chopLimit is the length below which trailing blanks must stay; it moves up after each escape
    // and each closing quote.
    std::size_t chopLimit = text.size();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            // A backslash at the very end of the value adds nothing.
            if (++i >= raw.size())
                break;
            const char e = raw[i++];
            bool known = false;
            for (const auto& pair : ESCAPES)
                if (e == pair[0]) {
                    text += static_cast<wchar_t>(pair[1]);
                    known = true;
                }
            if (known)
                continue;
            // "\x41" and "\101" both give 'A': octal starts from its first digit, 1, then 1*8+0 =
            // 8 and 8*8+1 = 65.
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                // "\x" must be followed by at least one hex digit, checked below; any number of
                // digits follows, each step truncated to 16 bits.
                wchar_t code = e == 'x' ? 0 : static_cast<wchar_t>(e - '0');
                if (e == 'x' && (i >= raw.size() || hexDigitValue(raw[i]) < 0))
                    goto escapeDone; // "\x" without a digit: nothing
                while (i < raw.size()) {
                    const int v =
                        base == 16 ? hexDigitValue(raw[i]) : (raw[i] >= '0' && raw[i] <= '7' ? raw[i] - '0' : -1);
                    if (v < 0)
                        break;
                    code = static_cast<wchar_t>(static_cast<char16_t>(code * base + v));
                    ++i;
                }
                text += code;
            } else if (e == '\n' || e == '\r') {
                // An escaped line break adds nothing; the other half of a \r\n or \n\r pair is
                // skipped with it.
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            // Any other escaped character is skipped.
        escapeDone:
            // Whatever the escape produced is now below the chop limit.
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            // quoted marks the current item as having had quotes, so its trailing blanks are not
            // chopped.
            inQuotes = !inQuotes;
            if (!inQuotes) {
                // Blanks between a closing quote and what follows are dropped.
                skipBlanks();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            // An unquoted comma ends one item; "a , b" gives the items "a" and "b".
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            isList = true;
            list.push_back(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            // Blanks at the start of the next item were just skipped, so nothing from it is
            // protected yet.
            chopLimit = 0;
        } else {
            // Plain text runs up to the next backslash, quote or comma and is decoded from UTF-8
            // in one go.
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += fromUtf8(std::string(raw.substr(i, j - i)));
            i = j;
        }
    }
    // A value without unquoted commas returns false and leaves list untouched; with them the last
    // item is added too.
    if (!quoted)
        chopTrailingBlanks(text, chopLimit);
    if (isList)
        list.push_back(text);
    return isList;
}

// ASCII case-insensitive match: "GENERAL" and "General" match, "%General" does not.
bool equalsGeneral(std::string_view name)
{
    constexpr std::string_view GENERAL = "general";
    return name.size() == GENERAL.size() && std::equal(name.begin(), name.end(), GENERAL.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b;
           });
}

bool startsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// QSettings' typed values: the text of a text, nothing for the rest.
std::optional<std::wstring> textOfValue(const std::wstring& s)
{
    // 11 and 8 are the lengths of "@ByteArray(" and "@String("; one more character drops the ')'.
    if (!s.empty() && s[0] == L'@') {
        if (s.back() == L')') {
            if (startsWith(s, L"@ByteArray("))
                return s.substr(11, s.size() - 12);
            if (startsWith(s, L"@String("))
                return s.substr(8, s.size() - 9);
            // These typed values have no text, and neither has "@Invalid()".
            for (const wchar_t* typed : {L"@Variant(", L"@DateTime(", L"@Rect(", L"@Size(", L"@Point("})
                if (startsWith(s, typed))
                    return std::nullopt;
            if (s == L"@Invalid()")
                return std::nullopt;
        }
        // A doubled '@' stands for one leading '@': "@@x" gives "@x"; any other text, '@' or not,
        // comes back unchanged.
        if (startsWith(s, L"@@"))
            return s.substr(1);
    }
    return s;
}

// Exactly digits characters, the last being the lowest four bits; higher bits are dropped: (0xAB,
// 2, true) gives "AB".
std::string hexDigits(unsigned value, int digits, bool upper)
{
    static const char* const LOWER = "0123456789abcdef";
    static const char* const UPPER = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int d = digits - 1; d >= 0; --d, value >>= 4)
        out[static_cast<std::size_t>(d)] = (upper ? UPPER : LOWER)[value & 15];
    return out;
}

// Without leading zeros, as QByteArray::number(ch, 16) writes it.
std::string shortHex(unsigned value)
{
    std::string out = hexDigits(value, 8, false);
    // At least one digit remains: 0 gives "0", 0x1F gives "1f".
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    return out;
}

// The line break after position at (one of \n, \r\n, \r), or none.
std::size_t breakLength(const std::string& text, std::size_t at)
{
    // Returns the break's length (2, 1 or 0), not a position.
    if (at < text.size() && text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return at < text.size() && text[at] == '\n' ? 1 : 0;
}

} // namespace

// Parsing right away means every object has its tables built.
IniSettings::IniSettings(std::string text) : text_(std::move(text)) { parse(); }

namespace {

// Written as escapedKey writes it: letters, digits, "_-." and '\' for '/'.
bool canonicalKey(std::string_view raw)
{
    // A key made only of these characters is the same as escapedKey of its decoded form, so it can
    // be read straight from text_.
    for (const char c : raw)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
              || c == '.' || c == '\\'))
            return false;
    return true;
}

std::uint64_t hashOf(std::uint32_t prefix, std::string_view rest)
{
    // Mixing in the prefix number keeps equal rests in different sections apart.
    return std::hash<std::string_view>()(rest) ^ (0x9E3779B97F4A7C15ULL * (prefix + 1));
}
// A slot: the hash's high half and line + 1.
std::uint64_t slotOf(std::uint64_t hash, std::size_t line) { return (hash & ~0xFFFFFFFFULL) | (line + 1); }
// Compares only the high halves, as a quick reject before the full key comparison.
bool sameHash(std::uint64_t slot, std::uint64_t hash) { return (slot ^ hash) >> 32 == 0; }
// Line numbers are stored plus one, so a slot of 0 always means empty.
std::uint32_t lineOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }

} // namespace

std::uint32_t IniSettings::prefixNumber(const std::string& prefix)
{
    // Numbers are given in order of first use; parse gives 0 to the empty prefix of [General].
    const auto [it, added] = prefixNumbers_.try_emplace(prefix, static_cast<std::uint32_t>(prefixes_.size()));
    if (added)
        prefixes_.push_back(prefix);
    return it->second;
}

IniSettings::SplitKey IniSettings::split(std::string_view key) const
{
    // "a/b/c" splits into the prefix "a/" and the escaped rest "b\c"; a key without '/' has the
    // empty prefix.
    const std::size_t slash = key.find('/');
    const std::string prefix = slash == NONE ? std::string() : std::string(key.substr(0, slash + 1));
    const auto it = prefixNumbers_.find(prefix);
    // An unknown prefix gets prefixes_.size(), a number no line carries, so find returns NO_LINE
    // for it.
    return {it == prefixNumbers_.end() ? static_cast<std::uint32_t>(prefixes_.size()) : it->second,
            escapedKey(slash == NONE ? key : key.substr(slash + 1))};
}

void IniSettings::parse()
{
    // Every table is rebuilt from text_, so offsets and prefix numbers from before are no longer
    // valid.
    lines_.clear();
    prefixes_.assign(1, std::string());
    prefixNumbers_ = {{std::string(), 0}};
    // Section 0 holds the keys before any header, under the empty prefix.
    sections_.assign(1, Section{0, 0, 0, 0});
    unreadable_.clear();
    comments_.clear();
    keys_.clear();
    const std::string_view data(text_);
    // Room for every line at once: no copying while a large file is read.
    std::size_t breaks = 1;
    // Counts '\n' bytes; each logical line holds at least one character, so this is an upper bound
    // for the reserve.
    for (const char* at = data.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', data.data() + data.size() - at))); ++at)
        ++breaks;
    lines_.reserve(breaks);
    // Reading starts after a leading byte order mark.
    std::size_t pos = data.rfind(BYTE_ORDER_MARK, 0) == 0 ? 3 : 0;
    sections_[0] =
        Section{0, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(pos)};
    std::size_t start = 0, length = 0, equals = NONE;
    // Below a header of bytes that are no text, no key has a name to be
    // asked by: its lines are unreadable with it.
    bool badSection = false;
    // gap starts where the previous readLine stopped, so comments after it are read before the
    // next line is handled.
    std::size_t gap = pos; // where the blanks and comments before the next line begin
    for (; readLine(data, pos, start, length, equals); gap = pos) {
        readComments(gap, start);
        const std::string_view line = data.substr(start, length);
        const auto end = static_cast<std::uint32_t>(start + length);
        const bool clean = isCleanText(line);
        // A line starting with '[' is taken as a header whether or not it has '=' in it.
        if (line.front() == '[') {
            // This flag holds until the next header.
            badSection = !clean;
            if (badSection) {
                unreadable_.emplace_back(static_cast<std::uint32_t>(start), end);
                continue;
            }
            const std::size_t close = line.find(']');
            // A header without ']' is listed as unreadable but still opens a section, one that
            // readableText leaves out.
            if (close == NONE)
                unreadable_.emplace_back(static_cast<std::uint32_t>(start), end);
            const std::string_view name = trimmed(line.substr(1, close == NONE ? NONE : close - 1));
            std::string prefix;
            // "[%General]" gives the prefix "General/", "[general]" in any case the empty prefix,
            // and "[a%20b]" the prefix "a b/".
            if (!name.empty() && name.front() == '%' && equalsGeneral(name.substr(1)))
                prefix = std::string(name.substr(1)) + "/";
            else if (!equalsGeneral(name)) {
                appendUnescapedKey(name, prefix);
                prefix += '/';
            }
            // The section's lastEnd starts at its header's end until a key line moves it.
            sections_.push_back(
                Section{prefixNumber(prefix), static_cast<std::uint32_t>(start), end, end, close != NONE});
            continue;
        }
        // Lines of bytes that are no text, and all lines under such a header, are kept only as
        // unreadable ranges.
        if (!clean || badSection) {
            unreadable_.emplace_back(static_cast<std::uint32_t>(start), end);
            continue;
        }
        // A line without '=' is unreadable unless it starts with ';'.
        if (equals == NONE) {
            if (line.front() != ';')
                unreadable_.emplace_back(static_cast<std::uint32_t>(start), end);
            continue;
        }
        // The key is the trimmed text before the '='; the value runs from after it to the line's
        // end.
        const std::string_view raw = trimmed(data.substr(start, equals - start));
        // Offsets are 32-bit, and the key points into text_ unless replaced below.
        Line entry{static_cast<std::uint32_t>(start),
                   end,
                   static_cast<std::uint32_t>(equals + 1),
                   end,
                   static_cast<std::uint32_t>(sections_.size() - 1),
                   static_cast<std::uint32_t>(raw.data() - data.data()),
                   static_cast<std::uint32_t>(raw.size()),
                   sections_.back().prefix,
                   false};
        // Only keys written some other way are copied into keys_, so the common case costs no
        // allocation.
        if (!canonicalKey(raw)) {
            // Another spelling of a key ("%41", '/'): copied as this class writes it.
            std::string decoded;
            appendUnescapedKey(raw, decoded);
            const std::string escaped = escapedKey(decoded);
            // "%41" and "A" are then the same key: both are stored as "A".
            entry.key = static_cast<std::uint32_t>(keys_.size());
            entry.keyLength = static_cast<std::uint32_t>(escaped.size());
            entry.keyCopied = true;
            keys_ += escaped;
        }
        lines_.push_back(entry);
        // set uses lastEnd to append a key at the end of its section.
        sections_.back().lastEnd = end;
    }
    // Comments after the last line, up to the end of the text.
    readComments(gap, data.size());
    reindex();
}

void IniSettings::readComments(std::size_t from, std::size_t to)
{
    // Between two lines there are only blanks, line breaks and comments,
    // each from its ';' to the end of its line.
    for (std::size_t i = from; i < to; ++i) {
        // Positions between two lines that hold no ';' are blanks or line breaks.
        if (text_[i] != ';')
            continue;
        std::size_t end = i;
        while (end < to && text_[end] != '\n' && text_[end] != '\r')
            ++end;
        (isCleanText(std::string_view(text_).substr(i, end - i)) ? comments_ : unreadable_)
            .emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end));
        // The loop's increment then moves past the break, or past to when the comment ran to it.
        i = end;
    }
}

std::string_view IniSettings::restOf(std::size_t line) const
{
    const Line& l = lines_[line];
    // The key's escaped form, read from keys_ or from text_ as parse decided.
    return std::string_view(l.keyCopied ? keys_ : text_).substr(l.key, l.keyLength);
}

void IniSettings::reindex()
{
    // Smallest power of two from 16 up that is at least twice the line count, so the table stays
    // at most half full and probing always meets an empty slot: 20 lines give 64.
    std::size_t capacity = 16;
    while (capacity < 2 * lines_.size())
        capacity *= 2;
    // Linear probing in a power-of-two table, so a mask replaces the modulo.
    slots_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view rest = restOf(i);
        const std::uint64_t hash = hashOf(lines_[i].prefix, rest);
        // For a key on several lines, each later line takes over the earlier one's slot, so find
        // returns the last occurrence.
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint64_t slot = slots_[at];
            // Stops at an empty slot or at the slot of the same key, whose line is then replaced.
            if (slot == 0
                || (sameHash(slot, hash) && lines_[lineOf(slot)].prefix == lines_[i].prefix
                    && restOf(lineOf(slot)) == rest)) {
                slots_[at] = slotOf(hash, i);
                break;
            }
        }
    }
}

std::uint32_t IniSettings::find(const SplitKey& key) const
{
    // An unknown prefix number can match no line.
    if (slots_.empty() || key.prefix >= prefixes_.size())
        return NO_LINE;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = hashOf(key.prefix, key.rest);
    // An empty slot ends the probe, as no key is ever removed from a built table.
    for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t line = lineOf(slots_[at]);
        if (sameHash(slots_[at], hash) && lines_[line].prefix == key.prefix && restOf(line) == key.rest)
            return line;
    }
    return NO_LINE;
}

std::optional<std::wstring> IniSettings::value(std::string_view key) const
{
    // The SplitKey comes from split(key), whose prefix is the part up to and including the first
    // '/'.
    const std::uint32_t found = find(key);
    if (found == NO_LINE)
        return std::nullopt;
    const Line& line = lines_[found];
    std::wstring text;
    std::vector<std::wstring> list;
    // A plain value returns its text, or nothing for a typed value that has none.
    if (!unescapedValue(std::string_view(text_).substr(line.value, line.valueEnd - line.value), text, list))
        return textOfValue(text);
    // List items are joined with ", ": "a,b" gives "a, b", and an item with no text adds an empty
    // string.
    std::wstring joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::optional<std::wstring> item = textOfValue(list[i]);
        joined += (i ? L", " : L"") + item.value_or(std::wstring());
    }
    return joined;
}

std::string IniSettings::readableText() const
{
    // The readable lines only, in their order, each on a line of its own:
    // nothing of the bytes between them is kept (a line of binary bytes
    // without '=' may hold anything).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept(comments_);
    // Section 0 has no header and headers without ']' are not readable, so neither is copied.
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (sections_[i].readable)
            kept.emplace_back(sections_[i].start, sections_[i].headerEnd);
    for (const Line& line : lines_)
        kept.emplace_back(line.start, line.end);
    // Sorting by start puts comments, headers and keys back in their order in the text.
    std::sort(kept.begin(), kept.end());
    std::string out;
    for (const auto& [start, end] : kept) {
        // A byte order mark at the front would be skipped by the reader:
        // the line it starts stays a line of its own.
        if (out.empty() && text_.compare(start, 3, BYTE_ORDER_MARK) == 0)
            out += '\n';
        out.append(text_, start, end - start);
        out += '\n';
    }
    return out;
}

std::string IniSettings::withoutLines(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) const
{
    std::string out;
    std::size_t from = 0;
    auto keep = [&](std::size_t to) {
        // A byte order mark that a cut brings to the front would be skipped
        // by the reader: the line it starts stays a line of its own.
        if (out.empty() && from > 0 && to > from && text_.compare(from, 3, BYTE_ORDER_MARK) == 0)
            out += '\n';
        out.append(text_, from, to - from);
    };
    // ranges must be ascending and not overlap, as remove builds them in line order.
    for (const auto& [start, end] : ranges) {
        // Blanks right before a cut line go with it.
        std::size_t cut = start;
        while (cut > from && (text_[cut - 1] == ' ' || text_[cut - 1] == '\t'))
            --cut;
        keep(cut);
        // The line break after each cut range is removed too: cutting (4, 7) out of "a=1\nb=2\n"
        // leaves "a=1\n".
        from = end + breakLength(text_, end);
    }
    keep(text_.size());
    return out;
}

IniSettings::SplitKey IniSettings::keysBelow(std::string_view group) const
{
    // "Software" is a section; below it, the escaped rest starts with the
    // group's rest and a '\'.
    if (group.find('/') == NONE)
        return {split(std::string(group) + "/").prefix, std::string()};
    // "a/b" gives the prefix "a/" and the rest "b\"; "a/b/c" gives "b\c\".
    SplitKey below = split(group);
    below.rest += '\\';
    return below;
}

std::vector<std::string> IniSettings::childKeys(std::string_view group) const
{
    const SplitKey below = keysBelow(group);
    const std::string& start = below.rest;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view rest = restOf(i);
        // A direct child only: longer than the group's rest, no further '\' after it, and the line
        // find returns for it, which counts a key on several lines once.
        if (lines_[i].prefix == below.prefix && rest.size() > start.size() && rest.compare(0, start.size(), start) == 0
            && rest.find('\\', start.size()) == NONE && find(SplitKey{below.prefix, std::string(rest)}) == i) {
            std::string name;
            appendUnescapedKey(rest.substr(start.size()), name);
            names.push_back(std::move(name));
        }
    }
    // Names are unescaped before sorting, so they sort by their decoded form.
    std::sort(names.begin(), names.end());
    return names;
}

bool IniSettings::hasGroup(std::string_view group) const
{
    const SplitKey below = keysBelow(group);
    // Unlike childKeys, keys at any depth below the group count.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].prefix == below.prefix && restOf(i).compare(0, below.rest.size(), below.rest) == 0)
            return true;
    return false;
}

std::size_t IniSettings::sectionFor(std::uint32_t prefix) const
{
    // The lines before any header belong to [General] as well.
    for (std::size_t i = sections_.size(); i-- > 0;)
        if (sections_[i].prefix == prefix)
            return i;
    // Searching from the last section, a repeated header's latest section is found; the empty
    // prefix falls back to section 0 when no [General] header exists, and size() means no section
    // at all.
    return sections_.size();
}

std::pair<std::size_t, std::string> IniSettings::placeAfter(std::size_t end) const
{
    std::size_t at = end;
    // A comment left on the same line is skipped, so nothing is written into it.
    if (at < text_.size() && text_[at] == ';')
        while (at < text_.size() && text_[at] != '\n' && text_[at] != '\r')
            ++at;
    // At the end of the text a leading line break is needed unless the text already ends with one.
    if (at == text_.size())
        return {at, at > 0 && (text_[at - 1] == '\n' || text_[at - 1] == '\r') ? "" : "\n"};
    // Otherwise the place is right after the line break: for "a=1\r\nb=2" and an end of 3 that is
    // 5.
    return {at + breakLength(text_, at), ""};
}

bool IniSettings::isKey(std::size_t line, const std::string& prefix, const std::string& rest) const
{
    // Compares the prefix as text, as two parses may number their prefixes differently.
    return prefixes_[lines_[line].prefix] == prefix && restOf(line) == rest;
}

bool IniSettings::keepsOtherLines(const IniSettings& before, const std::string& prefix, const std::string& rest) const
{
    // An edit that makes some range unreadable or readable is rejected.
    if (unreadable_.size() != before.unreadable_.size())
        return false;
    auto skipKey = [&](const IniSettings& in, std::size_t& i) {
        while (i < in.lines_.size() && in.isKey(i, prefix, rest))
            ++i;
    };
    // Both lists are walked in step, skipping the lines of the key being edited in each.
    std::size_t a = 0, b = 0;
    for (;; ++a, ++b) {
        skipKey(before, a);
        skipKey(*this, b);
        if (a == before.lines_.size() || b == lines_.size())
            break;
        const Line& was = before.lines_[a];
        const Line& is = lines_[b];
        // Every other key line must keep its section, key and raw value bytes.
        if (before.prefixes_[was.prefix] != prefixes_[is.prefix] || before.restOf(a) != restOf(b)
            || std::string_view(before.text_).substr(was.value, was.valueEnd - was.value)
                   != std::string_view(text_).substr(is.value, is.valueEnd - is.value))
            return false;
    }
    // Both lists must run out together; an edit that swallowed or split a line fails here.
    return a == before.lines_.size() && b == lines_.size();
}

bool IniSettings::tryEdit(std::size_t from, std::size_t to, const std::string& replacement, std::string_view key,
                          const std::wstring& value)
{
    // The edit is made on a copy and parsed in full, so a failed try leaves this object as it was.
    std::string text = text_;
    text.replace(from, to - from, replacement);
    IniSettings edited(std::move(text));
    const std::size_t slash = key.find('/');
    const std::string prefix(slash == NONE ? std::string_view() : key.substr(0, slash + 1));
    if (edited.value(key) != value
        || !edited.keepsOtherLines(*this, prefix, escapedKey(slash == NONE ? key : key.substr(slash + 1))))
        return false;
    *this = std::move(edited);
    // The copy replaced this object, whose tables now describe the edited text.
    return true;
}

bool IniSettings::set(std::string_view key, const std::wstring& value)
{
    // The key's section is its first part; a key of one part is [General]'s.
    SplitKey split = this->split(key);
    // The line uses the escaped rest of the key, the same form parse indexes.
    const std::string line = split.rest + "=" + escapedValue(value);
    if (const std::uint32_t found = find(split); found != NO_LINE) {
        // Writing the value that is already there changes nothing and returns false.
        if (this->value(key) == value)
            return false;
        // Only a key on exactly one line is rewritten in place; otherwise every copy goes.
        std::size_t count = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            count += lines_[i].prefix == split.prefix && restOf(i) == split.rest;
        if (count == 1 && tryEdit(lines_[found].start, lines_[found].end, line, key, value)) // in its place
            return true;
        // remove parses the text again, so split is redone against the rebuilt tables.
        remove(key);
        split = this->split(key);
    }
    // At the end of its section, else right below its header; a line that
    // would be swallowed there (a quote left open, a line continued up to
    // the end of the text) is not written into.
    const std::size_t section = split.prefix < prefixes_.size() ? sectionFor(split.prefix) : sections_.size();
    // Known sections are tried first: after their last key, then under their header, or at the
    // front for section 0.
    if (section < sections_.size()) {
        const Section& s = sections_[section];
        // lead is "\n" only when the text ends without a line break.
        const auto [end, lead] = placeAfter(s.lastEnd);
        if (tryEdit(end, end, lead + line + "\n", key, value))
            return true;
        const auto [below, headerLead] =
            section == 0 ? std::pair{std::size_t(s.start), std::string()} : placeAfter(s.headerEnd);
        if (tryEdit(below, below, headerLead + line + "\n", key, value))
            return true;
    }
    const std::size_t slash = key.find('/');
    // A section named "General" in any case is the keys without one; its
    // own keys are under "%General".
    std::string header = slash == NONE ? "General" : escapedKey(key.substr(0, slash));
    // "general/x" gives the header "%general", as "[general]" itself would mean the empty prefix.
    if (slash != NONE && equalsGeneral(header))
        header.insert(0, "%");
    const std::string block = "[" + header + "]\n" + line + "\n";
    // A new section at the end is set off from the text before it by a blank line.
    const std::string separator = text_.empty() || text_.back() == '\n' ? "" : "\n";
    // A new block at the end is tried only when no section for the prefix exists.
    if (section == sections_.size()
        && tryEdit(text_.size(), text_.size(), separator + (text_.empty() ? "" : "\n") + block, key, value))
        return true;
    // Before everything else: as a section ahead of the first header, or
    // ahead of the text with [General] after it.
    if (sections_.size() > 1 && tryEdit(sections_[1].start, sections_[1].start, block, key, value))
        return true;
    // The front of section 0 is past a byte order mark, if any.
    const std::size_t front = sections_[0].start;
    // A key without prefix goes in as a line; a new section put at the front is followed by
    // "[General]" so the keys that followed it keep the empty prefix. The result is false when
    // this place fails too.
    return tryEdit(front, front, split.prefix == 0 ? line + "\n" : block + "[General]\n", key, value);
}

bool IniSettings::remove(std::string_view key)
{
    const SplitKey split = this->split(key);
    // A missing key returns false and leaves the text as it was.
    if (find(split) == NO_LINE)
        return false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    // Every line holding the key is cut, not only the one find returns.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].prefix == split.prefix && restOf(i) == split.rest)
            found.emplace_back(lines_[i].start, lines_[i].end);
    // The text changed, so all offsets are rebuilt by parsing again.
    text_ = withoutLines(found);
    parse();
    return true;
}

std::string IniSettings::escapedKey(std::string_view key)
{
    std::string out;
    // "a b/c" gives "a%20b\c"; U+00E9 gives "%E9", U+4E2D gives "%U4E2D".
    for (wchar_t c : fromUtf8(std::string(key))) {
        if (c == L'/') {
            out += '\\';
        } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'
                   || c == L'-' || c == L'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            // Uppercase hex, so a written key matches what canonicalKey and find expect.
            out += "%" + hexDigits(static_cast<unsigned>(c), 2, true);
        } else if (c <= 0xFFFF) {
            out += "%U" + hexDigits(static_cast<unsigned>(c), 4, true);
        } else { // as the two UTF-16 halves QSettings sees
            // U+1F600 becomes "%UD83D%UDE00", which appendUnescapedKey reads back as one
            // character.
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            out += "%U" + hexDigits(0xD800 + (v >> 10), 4, true) + "%U" + hexDigits(0xDC00 + (v & 0x3FF), 4, true);
        }
    }
    return out;
}

std::string IniSettings::escapedValue(const std::wstring& value)
{
    // A text that holds NUL or starts with '@' is written as QSettings writes it.
    std::wstring text = value;
    // Wrapping a text that holds NUL, and doubling a leading '@', make textOfValue give the same
    // text back.
    if (text.find(L'\0') != std::wstring::npos)
        text = L"@String(" + text + L")";
    else if (!text.empty() && text[0] == L'@')
        text.insert(text.begin(), L'@');
    std::string out;
    // needsQuotes covers characters the reader would take as a comment or as a list separator.
    bool needsQuotes = false, escapeNextIfDigit = false;
    for (wchar_t c : text) {
        if (c == L';' || c == L',' || c == L'=')
            needsQuotes = true;
        // After "\0" or a "\x" escape the reader would take a following hex digit as part of it,
        // so such digits are written as "\x" escapes too, and the flag stays on through a run of
        // them: U+0001 then "5" gives "\x1\x35".
        if (escapeNextIfDigit && c < 0x80 && hexDigitValue(static_cast<char>(c)) >= 0) {
            out += "\\x" + shortHex(static_cast<unsigned>(c));
            continue;
        }
        // Any other character ends the run that needs this.
        escapeNextIfDigit = false;
        switch (c) {
        case L'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case L'\a': out += "\\a"; break;
        case L'\b': out += "\\b"; break;
        case L'\f': out += "\\f"; break;
        case L'\n': out += "\\n"; break;
        case L'\r': out += "\\r"; break;
        case L'\t': out += "\\t"; break;
        case L'\v': out += "\\v"; break;
        case L'"':
        case L'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            // Other control characters become short hex escapes: U+001F gives "\x1f".
            if (c <= 0x1F) {
                out += "\\x" + shortHex(static_cast<unsigned>(c));
                escapeNextIfDigit = true;
            } else {
                out += toUtf8(std::wstring(1, c));
            }
        }
    }
    // The reader chops blanks at the end of an unquoted value, an escaped
    // tab among them.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))
        || (!text.empty() && text.back() == L'\t'))
        out = '"' + out + '"';
    return out;
}

} // namespace vordix
