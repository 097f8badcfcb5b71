/*
 * Wraps tinyxml2 attribute and text access with its own decimal integer parsing, UTF-8 encoding of
 * wide texts, and a lenient reader that takes bytes outside UTF-8 as Latin-1. Integers go through
 * parseDecimal, which yields sign and magnitude; parseInt or parseUInt then checks the range. A
 * path is written as a UTF-8 attribute plus, only when needed, a _HEX twin holding its exact
 * bytes, and pathAttribute trusts the twin only while it still matches the text. Every reader
 * accepts a null element and returns empty.
 */
#include "vordix/XmlHelpers.h"

#include "vordix/TextHelpers.h"
#include "vordix/Utf8.h"

#include <tinyxml2.h>

#include <limits>

// Deeply nested input is refused by the parser itself, before any reader
// recurses into it.
static_assert(TINYXML2_MAX_ELEMENT_DEPTH > 0 && TINYXML2_MAX_ELEMENT_DEPTH <= 1000,
              "tinyxml2 without a bounded element depth");

namespace vordix::xml {
namespace {

// Sign and magnitude of a "%d"-style number; empty without digits or when
// the magnitude exceeds what 32 bits can hold.
std::optional<std::pair<bool, uint64_t>> parseDecimal(std::string_view text)
{
    size_t i = 0;
    // Skips the blanks that isspace knows in the C locale: space, and tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint64_t magnitude = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after every digit, so the value never comes near overflowing 64 bits:
        // "4294967296" fails at its last digit.
        if (magnitude > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    // A sign without digits, such as "-", or text starting with a letter gives nothing.
    if (digits == 0)
        return std::nullopt;
    return std::make_pair(negative, magnitude);
}

} // namespace

std::optional<int32_t> parseInt(std::string_view text)
{
    auto number = parseDecimal(text);
    if (!number)
        return std::nullopt;
    auto [negative, magnitude] = *number;
    if (negative) {
        // The negative side takes one more: "-2147483648" has magnitude 2^31 and is accepted,
        // while "2147483648" is refused below.
        if (magnitude > uint64_t{1} << 31)
            return std::nullopt;
        // Negated in 64 bits, since 2^31 does not fit into int32_t before negation.
        return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    }
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(magnitude);
}

std::optional<uint32_t> parseUInt(std::string_view text)
{
    auto number = parseDecimal(text);
    // Any '-' is refused, even in "-0", whose magnitude is 0.
    if (!number || number->first)
        return std::nullopt;
    return static_cast<uint32_t>(number->second);
}

void setIntAttribute(tinyxml2::XMLElement& element, const char* name, int32_t value)
{
    // Written in decimal, so parseInt reads it back unchanged.
    element.SetAttribute(name, std::to_string(value).c_str());
}

void setUIntAttribute(tinyxml2::XMLElement& element, const char* name, uint32_t value)
{
    element.SetAttribute(name, std::to_string(value).c_str());
}

std::optional<int32_t> intAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    // A null element, a missing attribute and text that parseInt refuses all give empty.
    return text ? parseInt(text) : std::nullopt;
}

std::optional<uint32_t> uintAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? parseUInt(text) : std::nullopt;
}

int32_t intAttribute(const tinyxml2::XMLElement* element, const char* name, int32_t fallback)
{
    return intAttribute(element, name).value_or(fallback);
}

void setTextAttribute(tinyxml2::XMLElement& element, const char* name, std::wstring_view value)
{
    element.SetAttribute(name, toUtf8(value).c_str());
}

void setUtf8Attribute(tinyxml2::XMLElement& element, const char* name, std::string_view value)
{
    element.SetAttribute(name, std::string(value).c_str());
}

std::optional<std::wstring> textAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return std::nullopt;
    // Read leniently: bytes that are not UTF-8 become their Latin-1 characters.
    return fromUtf8OrLatin1(text);
}

std::optional<std::string> utf8Attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return std::nullopt;
    return std::string(text);
}

namespace {
std::string hexAttributeName(const char* name) { return std::string(name) + "_HEX"; }
} // namespace

void setPathAttribute(tinyxml2::XMLElement& element, const char* name, std::wstring_view path)
{
    const std::string bytes = toUtf8Bytes(path);
    // Escapes decode back to lone surrogates, which plain toUtf8 writes as U+FFFD, so text equals
    // bytes only when every byte was valid UTF-8. Example: a name holding the lone byte 0xE9
    // stores EF BF BD there, and the twin gets the digits E9.
    const std::string text = toUtf8(fromUtf8Bytes(bytes));
    element.SetAttribute(name, text.c_str());
    if (text == bytes) { // all of it UTF-8
        // Removes a twin left by an earlier, non-UTF-8 value of the same attribute.
        element.DeleteAttribute(hexAttributeName(name).c_str());
        return;
    }
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 0xF];
    }
    element.SetAttribute(hexAttributeName(name).c_str(), hex.c_str());
}

std::optional<std::wstring> pathAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const std::optional<std::string> text = utf8Attribute(element, name);
    if (!text)
        return std::nullopt;
    const std::optional<std::string> hex = utf8Attribute(element, hexAttributeName(name).c_str());
    // A missing or odd-length twin is ignored, and the text is read as it stands.
    if (!hex || hex->size() % 2 != 0)
        return fromUtf8OrLatin1(*text);
    std::string bytes;
    for (std::size_t i = 0; i < hex->size(); i += 2) {
        // A negative value marks a character that is no hex digit; one such character discards the
        // whole twin.
        const int high = hexDigitValue((*hex)[i]);
        const int low = hexDigitValue((*hex)[i + 1]);
        if (high < 0 || low < 0)
            return fromUtf8OrLatin1(*text);
        bytes += static_cast<char>(high * 16 + low);
    }
    // Only the bytes of the same path: a name changed by hand is read as
    // it now stands.
    const std::wstring path = fromUtf8Bytes(bytes);
    // The decoded bytes are encoded with each escape turned into U+FFFD and must then equal the
    // stored text exactly.
    if (toUtf8(path) != *text)
        return fromUtf8OrLatin1(*text);
    return path;
}

void setElementText(tinyxml2::XMLElement& element, std::wstring_view text)
{
    element.SetText(toUtf8(text).c_str());
    // The parser drops a text of white space alone (a chat line of empty
    // lines, say); as a CDATA section it reads back as written.
    const bool whiteSpaceOnly = !text.empty() && text.find_first_not_of(L" \t\n\v\f\r") == std::wstring_view::npos;
    // After SetText the first child is the text node just written; an empty text never takes the
    // CDATA form.
    if (whiteSpaceOnly)
        element.FirstChild()->ToText()->SetCData(true);
}

std::wstring elementText(const tinyxml2::XMLElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    // GetText is null when there is no text child, and that reads as an empty string.
    return text ? fromUtf8OrLatin1(text) : std::wstring();
}

tinyxml2::XMLElement* appendChild(tinyxml2::XMLElement& parent, const char* name)
{
    // The new element belongs to the parent's document; InsertEndChild places it after all
    // existing children.
    tinyxml2::XMLElement* child = parent.GetDocument()->NewElement(name);
    parent.InsertEndChild(child);
    return child;
}

const tinyxml2::XMLElement* firstChild(const tinyxml2::XMLElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

} // namespace vordix::xml
