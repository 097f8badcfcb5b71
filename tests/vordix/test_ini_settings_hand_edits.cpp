// The settings writer on files edited by hand: a new key never lands in a
// comment, an open quote or a continued line of the line before it, every
// other line stays as it was, and the program's next start finds what it
// wrote (so it writes nothing again).

#include "vordix/IniSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using vordix::IniSettings;

namespace {

const std::string NAME = "Software/Quorvenel/SKAT/Preferences/1";
const std::string NEW = "Software/Quorvenel/SKAT/Preferences/20";
const std::wstring NEW_VALUE = L"\x4\a";

struct HandEdit {
    const char* what;
    std::string text;
    std::optional<std::wstring> name; // what the name reads before and after
    std::string written;              // the text after the new key was set
};

} // namespace

TEST(IniSettingsHandEdits, ANewKeyGoesOnALineOfItsOwn)
{
    const HandEdit cases[] = {
        {"a comment after the section's last key",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Hanna ; mein Name\n[Andere]\nx=1\n", L"Hanna",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Hanna ; mein Name\nQuorvenel\\SKAT\\Preferences\\20=\\x4\\a\n"
         "[Andere]\nx=1\n"},
        {"a comment on the last line without a line break",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Hanna ; mein Name", L"Hanna",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Hanna ; mein Name\nQuorvenel\\SKAT\\Preferences\\20=\\x4\\a\n"},
        {"a file cut inside a quote", "[Software]\nQuorvenel\\SKAT\\Preferences\\1=\"Hanna\nQuorvenel\\SK",
         L"Hanna\nQuorvenelK", // "\\S" is an unknown escape
         "[Software]\nQuorvenel\\SKAT\\Preferences\\20=\\x4\\a\nQuorvenel\\SKAT\\Preferences\\1="
         "\"Hanna\nQuorvenel\\SK"},
        {"a last line continued by a backslash", "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Hanna\\", L"Hanna",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\20=\\x4\\a\nQuorvenel\\SKAT\\Preferences\\1=Hanna\\"},
        {"an open quote in a file without headers", "Sprache=\"Deu", std::nullopt,
         "[Software]\nQuorvenel\\SKAT\\Preferences\\20=\\x4\\a\n[General]\nSprache=\"Deu"},
    };
    for (const HandEdit& c : cases) {
        SCOPED_TRACE(c.what);
        IniSettings settings(c.text);
        EXPECT_EQ(settings.value(NAME), c.name);
        const std::optional<std::wstring> language = settings.value("Sprache");
        EXPECT_TRUE(settings.set(NEW, NEW_VALUE));
        EXPECT_EQ(settings.text(), c.written);
        EXPECT_EQ(settings.value(NEW), NEW_VALUE);
        EXPECT_EQ(settings.value(NAME), c.name);
        EXPECT_EQ(settings.value("Sprache"), language);

        // The next start reads what was written and has nothing to add.
        IniSettings nextStart(settings.text());
        EXPECT_EQ(nextStart.value(NEW), NEW_VALUE);
        EXPECT_FALSE(nextStart.set(NEW, NEW_VALUE));
        EXPECT_EQ(nextStart.text(), c.written);
    }
}

TEST(IniSettingsHandEdits, ValuesRoundTheirEdgesAsWritten)
{
    // The reader drops blanks at the end of an unquoted value, escaped ones too.
    for (const std::wstring value : {L"Tab\t", L"\t", L" \t", L"\tvorne"}) {
        IniSettings settings("[Software]\n");
        ASSERT_TRUE(settings.set(NEW, value));
        EXPECT_EQ(IniSettings(settings.text()).value(NEW), value);
    }
    // A key with a character beyond the first plane (written as its two
    // UTF-16 halves) reads back.
    IniSettings beyond("[Software]\n");
    ASSERT_TRUE(beyond.set("Software/Karte \U0001F0A1", L"1"));
    EXPECT_EQ(IniSettings(beyond.text()).value("Software/Karte \U0001F0A1"), L"1");
    EXPECT_EQ(IniSettings(beyond.text()).childKeys("Software"), std::vector<std::string>{"Karte \U0001F0A1"});
    // A section spelled "GENERAL" is [General]; a key below a part of that
    // name goes under "%GENERAL".
    IniSettings settings("[GENERAL]\nSprache=Deutsch\n");
    ASSERT_TRUE(settings.set("GENERAL/Wert", L"1"));
    EXPECT_EQ(IniSettings(settings.text()).value("GENERAL/Wert"), L"1");
    EXPECT_EQ(settings.value("Sprache"), L"Deutsch");
}

TEST(IniSettingsHandEdits, ReadableLinesOfADamagedFileAreReadableOnTheNextStart)
{
    // Without the unreadable first line a byte order mark would come to the
    // front and make "[=" a header again.
    const IniSettings damaged("\xbb\n\xEF\xBB\xBF[=\n[Software]\nA=1\n");
    ASSERT_TRUE(damaged.damaged());
    const IniSettings readable(damaged.readableText());
    EXPECT_FALSE(readable.damaged());
    EXPECT_EQ(readable.value("Software/A"), L"1");

    // Removing a key never brings such a mark to the front either.
    IniSettings settings("A=1\n\xEF\xBB\xBF[x]=2\n");
    ASSERT_TRUE(settings.remove("A"));
    EXPECT_EQ(settings.value("A"), std::nullopt);
    EXPECT_FALSE(settings.damaged());
    EXPECT_EQ(settings.value("\xEF\xBB\xBF[x]"), L"2");
}
