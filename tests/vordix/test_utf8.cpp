#include "tests/support/UserNames.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

using namespace vordix;

TEST(Utf8, RoundTripsEveryPlane)
{
    const std::wstring texts[] = {L"", L"Skat", L"ä ö ü ß Ä", L"€ 12,50", L"\U0001F0A1 Pik-Ass"};
    for (const auto& t : texts)
        EXPECT_EQ(fromUtf8(toUtf8(t)), t);
    EXPECT_EQ(toUtf8(L"€"), "\xE2\x82\xAC");
    EXPECT_EQ(toUtf8(L"ß").size(), 2u);
}

TEST(Utf8, DamagedInputBecomesReplacementCharacters)
{
    // A lone continuation byte, a truncated sequence and an overlong form.
    EXPECT_EQ(fromUtf8("a\x80z"), L"a\uFFFDz");
    EXPECT_EQ(fromUtf8("a\xE2\x82"), L"a\uFFFD");
    EXPECT_EQ(fromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");
}

TEST(Utf8, FileTextReadsBytesOutsideUtf8AsLatin1)
{
    const struct {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"J\xFCrgen", L"J\u00fcrgen"},                 // a byte no sequence begins with
        {"J\xF6rg", L"J\u00f6rg"},                     // a four-byte lead before a letter
        {"Bl\xE4", L"Bl\u00e4"},                       // a three-byte lead at the end
        {"M\xC3\xBCller \xE4", L"M\u00fcller \u00e4"}, // valid UTF-8 beside Latin-1 stays
        {"\xE2\x82\xAC 5", L"\u20ac 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUtf8OrLatin1(c.bytes), c.text) << c.bytes;
}

// Paths convert as UTF-8 whatever the C++ global locale (the program leaves
// it "C"); a name on disk that is not UTF-8 comes back byte for byte.
TEST(Utf8Path, NamesConvertAsUtf8AndRoundTrip)
{
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const std::wstring path = L"/home/" + name + L"/Dokumente/" + name + L".skt";
        EXPECT_EQ(pathFromWide(path).native(), toUtf8(path)) << toUtf8(name);
        EXPECT_EQ(wideFromPath(pathFromWide(path)), path) << toUtf8(name);
    }
    for (const std::string bytes : {"J\xFCrgen.skt", "a\xE2\x82", "\xC0\xAF/\xFF"})
        EXPECT_EQ(pathFromWide(wideFromPath(bytes)).native(), bytes);
    EXPECT_EQ(toUtf8(wideFromPath("J\xFCrgen")), "J\uFFFDrgen") << "shown, such a byte is a replacement character";
}

namespace {
struct RecordingSink : MessageSink {
    std::wstring last;
    MessageAnswer show(MessageKind, const std::wstring& caption, const std::wstring& text, MessageButtons) override
    {
        last = caption + L":" + text;
        return MessageAnswer::No;
    }
};
} // namespace

TEST(MessageSink, TestsCanReplaceTheSink)
{
    auto sink = std::make_shared<RecordingSink>();
    auto previous = setMessageSink(sink);
    EXPECT_EQ(showMessage(MessageKind::Question, L"Weiter?", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(sink->last, L"SKAT:Weiter?");
    setMessageSink(previous);
}
