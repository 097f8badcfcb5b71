// Files of the user's that cannot be read at the start or when opened: the
// list in play, a list opened by name, the games of the player statistics
// and the high scores. Each is told once, as what it is, with its whole
// path, and with what becomes of it: kept aside beside it where its folder
// may be written, else left as it is. The high scores, saved only at a
// list's end, are kept aside at once, so that the next start has nothing to
// tell; the others at their next save, which comes soon.

#include "skat/app/Bestenliste.h"
#include "skat/app/DocumentTextsFromTable.h"
#include "skat/app/SheetTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/net/HistorySheet.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "unlesbar-Jürgen Müller-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        place.setPath(vordix::wideFromPath(path) + L"/");
    }
    ~Folder()
    {
        std::error_code error;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
        fs::remove_all(path, error);
    }
    fs::path path;
    VORDIX_FOLDER place;
};

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reading of one kind of file, as the program does it.
struct Kind {
    const char* what;
    const wchar_t* name;
    TextKey keptAside, leftAsItIs;
    bool asideAtOnce;
    std::function<void(const VORDIX_FILE&)> read;
};

TEST(UnreadableFiles, EachIsToldOnceAsWhatItIsWithItsPathAndFate)
{
    const Kind kinds[] = {
        {"the list in play", L"Aktuell.skt", TextKey::Alert_Liste_unlesbar, TextKey::Alert_Liste_unlesbar_bleibt, false,
         [](const VORDIX_FILE& file) {
             LISTE sheet;
             sheet.open(file);
         }},
        {"a list opened by name", L"Abend in München.skt", TextKey::Alert_Liste_unlesbar,
         TextKey::Alert_Liste_unlesbar_bleibt, false,
         [](const VORDIX_FILE& file) {
             LISTE sheet;
             sheet.openChosen(file);
         }},
        {"the games of the player statistics", L"Historie.skt", TextKey::Alert_Historie_unlesbar,
         TextKey::Alert_Historie_unlesbar_bleibt, false,
         [](const VORDIX_FILE& file) {
             HISTORY_SHEET history;
             history.setHistoryFiles(file, VORDIX_FILE());
             history.loadData();
         }},
        {"the high scores", L"bestenliste", TextKey::Alert_Bestenliste_unlesbar,
         TextKey::Alert_Bestenliste_unlesbar_bleibt, true,
         [](const VORDIX_FILE& file) {
             BESTENLISTE highScores;
             highScores.loadFrom(file);
         }},
    };
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    const auto previousSink = vordix::setMessageSink(sink);
    installSheetServices(std::make_shared<TABLE_SHEET_SERVICES>());
    for (const bool english : {false, true}) {
        SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(skat::resourceFile({}, L"Skat_Text.xml"), english));
        for (const Kind& kind : kinds)
            for (const bool folderWritable : {true, false}) {
                SCOPED_TRACE(std::string(kind.what)
                             + (folderWritable ? ", its folder writable" : ", a read-only folder")
                             + (english ? ", English" : ", German"));
                Folder folder;
                const fs::path file = folder.path / vordix::pathFromWide(kind.name);
                const std::string damaged = "<Spielliste DokumentVersion=\"2\"><Spiele><Spiel";
                std::ofstream(file) << damaged;
                testsupport::giveToUser(folder.path);
                if (!folderWritable)
                    fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec,
                                    fs::perm_options::replace);
                sink->clear();
                {
                    const testsupport::AsOtherUser user;
                    kind.read(VORDIX_FILE(folder.place, kind.name));
                }
                const std::wstring path = folder.place.path() + kind.name;
                const std::wstring told =
                    folderWritable ? skat::formatText(kind.keptAside, {path, std::wstring(kind.name) + L".unlesbar"})
                                   : skat::formatText(kind.leftAsItIs, {path});
                EXPECT_EQ(sink->texts, std::vector<std::wstring>{told});
                const fs::path aside = fs::path(file) += ".unlesbar";
                if (kind.asideAtOnce && folderWritable) {
                    EXPECT_FALSE(fs::exists(file));
                    EXPECT_EQ(readText(aside), damaged) << "kept aside as it was";
                    sink->clear();
                    const testsupport::AsOtherUser user;
                    kind.read(VORDIX_FILE(folder.place, kind.name));
                    EXPECT_TRUE(sink->texts.empty()) << "the next start has nothing to tell";
                } else {
                    EXPECT_TRUE(fs::exists(file)) << "the file stays where it was until the next save";
                    EXPECT_FALSE(fs::exists(aside));
                }
            }
    }
    installSheetServices(nullptr);
    SKAT_TEXT::installInstance(nullptr);
    vordix::setMessageSink(previousSink);
}

} // namespace
