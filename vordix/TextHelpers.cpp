#include "vordix/TextHelpers.h"

#include <climits>
#include <cwchar>

namespace vordix {
namespace {

std::tm localNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

std::wstring dateText(const std::tm& time)
{
    return std::to_wstring(time.tm_mday) + L"." + std::to_wstring(time.tm_mon + 1) + L"."
           + std::to_wstring(time.tm_year + 1900);
}

std::wstring timeText(const std::tm& time)
{
    return std::to_wstring(time.tm_hour) + L":" + std::to_wstring(time.tm_min) + L":" + std::to_wstring(time.tm_sec);
}

std::wstring localDateText() { return dateText(localNow()); }

std::wstring localTimeText() { return timeText(localNow()); }

std::string toMultiByte(std::wstring_view text)
{
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (wchar_t c : text) {
        size_t n = std::wcrtomb(buffer, c, &state);
        if (n == static_cast<size_t>(-1)) {
            out += '?';
            state = std::mbstate_t{};
        } else {
            out.append(buffer, n);
        }
    }
    return out;
}

int compareWide(std::wstring_view a, std::wstring_view b)
{
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Unicode's White_Space and Default_Ignorable_Code_Point properties, the
// control characters (Cc) and the format characters (Cf) but the prepended
// concatenation marks (U+0600 and its kin, drawn over the digits after
// them), and the Braille pattern without dots (U+2800), a symbol that
// every font draws as an empty cell: what draws nothing, as one sorted
// list of ranges.
constexpr CodeRange INVISIBLE[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},
    {0x2800, 0x2800}, {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool isInvisible(char32_t c)
{
    for (const CodeRange& range : INVISIBLE) {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

} // namespace

bool isBlank(std::wstring_view text)
{
    for (wchar_t c : text)
        if (!isInvisible(static_cast<char32_t>(c)))
            return false;
    return true;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace vordix
