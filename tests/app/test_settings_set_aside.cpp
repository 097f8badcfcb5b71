// A settings file that cannot be read as it is (lines that are no settings,
// random bytes, one saved as UTF-16), in a folder the user may write in or
// not: the start tells once, with the file's whole path, what became of it,
// and promises no set-aside that could not be made.

#include "skat/app/SkatText.h"
#include "tests/app/app_start_up.h"
#include "tests/support/DamagedText.h"
#include "tests/support/OtherUser.h"
#include "vordix/IniSettings.h"
#include "vordix/Preference.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

using namespace app_test;

TEST_F(StartUp, AnUnreadableSettingsFileIsToldOnceAndOnlyItsReadableLinesStay)
{
    const std::string settings = "[Software]\r\nQuorvenel\\SKAT\\Preferences\\26=B\r\n";
    const struct {
        const char* what;
        std::string text;
        int playStyle; // what the start reads of it
    } contents[] = {
        {"a line that is no setting", "[Software]\nQuorvenel\\SKAT\\Preferences\\26=B\n\x01\x02 kaputt\n", 2},
        {"2 KB of random bytes", testsupport::randomBytes(2048, 2026), 1},
        {"UTF-16", testsupport::utf16(settings, false), 1},
    };
    for (const auto& content : contents)
        for (const bool writable : {true, false}) {
            SCOPED_TRACE(std::string(content.what) + (writable ? ", folder writable" : ", folder read-only"));
            TearDown();
            SetUp();
            // The settings in a folder whose name is not UTF-8.
            const fs::path config = dir / "J\xFCrgen M\xFCller/config";
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            const fs::path file = config / "Quorvenel/SKAT.ini";
            const fs::path kept = fs::path(file) += ".unlesbar";
            writeText(file, content.text);
            writeText(dir / "Ressourcen/Spiellisten/Beispiel.skt", "sample");
            testsupport::giveToUser(dir);
            if (!writable)
                fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec,
                                fs::perm_options::replace);
            const std::wstring path = vordix::wideFromPath(file);
            const std::wstring told =
                writable
                    ? skat::formatText(TextKey::Alert_Einstellungen_beiseitegelegt, {path, vordix::wideFromPath(kept)})
                    : skat::formatText(TextKey::Alert_Einstellungen_beschaedigt_bleibt,
                                       {path, skat::text(TextKey::Grund_Ordner_nicht_beschreibbar)});
            {
                const testsupport::AsOtherUser user;
                TestApplication app;
                app.useFolders(dir / "Ressourcen", dir / "data/SKAT");
                EXPECT_FALSE(app.initialize()) << "it ends at the computer player's tables";
                EXPECT_EQ(USER_PREFS::instance().settings().playStyle, content.playStyle);
            }
            ASSERT_FALSE(sink->texts.empty());
            EXPECT_EQ(sink->texts[0], told);
            EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Warning);
            EXPECT_EQ(std::count(sink->texts.begin(), sink->texts.end(), told), 1);
            EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt);
            fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
            if (writable) {
                EXPECT_EQ(readText(kept), content.text) << "kept as it was";
                const std::string now = readText(file);
                EXPECT_TRUE(testsupport::onlyText(now)) << now;
                EXPECT_FALSE(vordix::IniSettings(now).damaged()) << now;
            } else {
                EXPECT_EQ(readText(file), content.text) << "left as it was";
                EXPECT_FALSE(fs::exists(kept));
            }
        }
}
