// A settings file that is no settings file as the program writes it (random
// bytes, one saved as UTF-16, lines in another encoding): what is kept of it
// after it was set aside holds only the lines that read as text, and reads
// undamaged at the next start.

#include "tests/support/DamagedText.h"
#include "vordix/IniSettings.h"
#include "vordix/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testsupport::onlyText;
using testsupport::randomBytes;
using testsupport::utf16;
using vordix::IniSettings;
using namespace std::string_literals;

namespace {

// The key every case reads; in the texts it appears under the [Software] header, with the slashes
// after the first written as backslashes.
const std::string NAME = "Software/Quorvenel/SKAT/Preferences/1";

// One damaged input: a label for the trace, the raw bytes, the exact kept text where a case fixes
// it, and the value NAME must read (nullopt where the key is lost).
struct DamagedFile {
    const char* what;
    std::string text;
    std::optional<std::string> kept; // the readable text exactly, where it is known
    std::optional<std::wstring> name;
};

} // namespace

TEST(IniSettingsDamaged, OnlyTheLinesThatReadAsTextAreKept)
{
    const std::string settings = "[Software]\r\nQuorvenel\\SKAT\\Preferences\\1=Jörg\r\n"
                                 "Quorvenel\\SKAT\\Preferences\\Sprache=English\r\n";
    // In the UTF-16 cases no line reads as text, so the kept text is empty. A line with a byte
    // that is not text goes whole, while its header stays. A comment of binary bytes is cut off,
    // leaving the blank before it. A header that is not text takes its keys along, so only the
    // second value of the key remains. The s suffix keeps the NUL inside the string.
    const DamagedFile cases[] = {
        {"2 KB of random bytes", randomBytes(2048, 7), std::nullopt, std::nullopt},
        {"2 KB of other random bytes", randomBytes(2048, 1234), std::nullopt, std::nullopt},
        {"random bytes after the settings", "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Jörg\n" + randomBytes(512, 99),
         std::nullopt, L"Jörg"},
        {"UTF-16, little-endian", utf16(settings, false), "", std::nullopt},
        {"UTF-16, big-endian", utf16(settings, true), "", std::nullopt},
        {"a name in Latin-1", "[Software]\nQuorvenel\\SKAT\\Preferences\\1=J\xF6rg\nQuorvenel\\SKAT\\x=1\n",
         "[Software]\nQuorvenel\\SKAT\\x=1\n", std::nullopt},
        {"a NUL in a value", "[Software]\nQuorvenel\\SKAT\\Preferences\\1=a\0b\nx=1\n"s, "[Software]\nx=1\n",
         std::nullopt},
        {"binary bytes in a comment",
         "; \x01\x02\xFF\n[Software]\nQuorvenel\\SKAT\\Preferences\\1=Anna ;\x7F\x03\n; bleibt\n",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Anna \n; bleibt\n", L"Anna"},
        {"a header of binary bytes and its keys",
         "[\xFF\xFE]\nQuorvenel\\SKAT\\Preferences\\1=Fremd\n[Software]\nQuorvenel\\SKAT\\Preferences\\1=Anna\n",
         "[Software]\nQuorvenel\\SKAT\\Preferences\\1=Anna\n", L"Anna"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case must be recognised as damaged, whatever part of it is still readable.
        const IniSettings damaged(c.text);
        EXPECT_TRUE(damaged.damaged());
        const std::string kept = damaged.readableText();
        EXPECT_TRUE(onlyText(kept)) << kept;
        if (c.kept) {
            EXPECT_EQ(kept, *c.kept);
        }
        // The kept text must read undamaged at the next start.
        const IniSettings next(kept);
        EXPECT_FALSE(next.damaged()) << kept;
        EXPECT_EQ(next.value(NAME), c.name);
        // The damaged file and its kept text must give the same value, so nothing is read that the
        // next start would lose.
        EXPECT_EQ(damaged.value(NAME), c.name) << "what was read is what is kept";
    }
}

TEST(IniSettingsDamaged, TheProgramsOwnTextIsNeverDamaged)
{
    IniSettings settings;
    // Control characters, an embedded NUL, a character beyond the first plane and whatever
    // fromUtf8Bytes makes of a lone non-UTF-8 byte: none of them may make the written text read as
    // damaged.
    for (const std::wstring& value :
         {std::wstring(L"Jörg \x7F€ \U0001F0A1"), L"a\0b\x1F\t"s, vordix::fromUtf8Bytes("J\xF6rg")})
        settings.set(NAME, value);
    settings.set("Software/Quorvenel/SKAT/Dialog-ä", L"x");
    EXPECT_FALSE(IniSettings(settings.text()).damaged()) << settings.text();
}
