/*
 * Tests the save, load and open paths of VORDIX_DOKUMENT through ListDocument, a small subclass
 * that writes and reads an XML tree. Each test gets a fresh TempFolder, and the fixture routes
 * every message for the user to a RecordingMessageSink, which the tests compare with texts built
 * by errorText, whose parts are joined with '|'. Failures are provoked by folder permissions under
 * AsOtherUser, a file size limit, a save-step hook that returns ENOSPC, and replaced file-dialog
 * handlers. Each hook and handler is restored right after the call it serves, so later tests see
 * the defaults.
 */
#include "TempFolder.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMessageSink.h"

#include "vordix/Dokument.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/SafeSave.h"
#include "vordix/WinFilePath.h"
#include "vordix/XmlHelpers.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vordix;

namespace {

// Reads in binary so the comparisons see the stored bytes exactly, UTF-8 sequences and line ends
// included.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using RecordingSink = testsupport::RecordingMessageSink;

// A small document with a version, a wide text and a list of numbers.
class ListDocument : public VORDIX_DOKUMENT {
public:
    std::wstring title = L"Spielliste";
    std::vector<int> values;
    // Counts the calls to onLoadFailed, so a test can tell whether a failed load reset the
    // document.
    int resets = 0;
    // When set, write throws before it builds the tree.
    bool failWrite = false;

    const char* elementName() const override { return "LISTE"; }
    void write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument&) const override
    {
        // The exception lets a test see how save handles formatting that fails before any byte of
        // the file is written.
        if (failWrite)
            throw std::runtime_error("cannot format");
        // Version 1 is the only one that read accepts, so a file with version 2 loads as
        // DOCUMENT_UNREADABLE.
        xml::setIntAttribute(root, "DokumentVersion", 1);
        xml::setTextAttribute(root, "Titel", title);
        for (int v : values)
            xml::setIntAttribute(*xml::appendChild(root, "WERT"), "W", v);
    }
    // Returns false for a missing root, a root with another name, or another version; load reports
    // each of these as DOCUMENT_UNREADABLE in the load test.
    bool read(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument&) override
    {
        if (!root || std::string(root->Name()) != "LISTE" || xml::intAttribute(root, "DokumentVersion") != 1)
            return false;
        // A missing Titel attribute reads as an empty title.
        title = xml::textAttribute(root, "Titel").value_or(L"");
        values.clear();
        for (auto* e = xml::firstChild(root, "WERT"); e; e = e->NextSiblingElement("WERT"))
            values.push_back(xml::intAttribute(e, "W", 0));
        return true;
    }
    // Clears the document and returns 42. The tests see this 42 as the result of open, which tells
    // them that a failed load reset the document.
    int onLoadFailed() override
    {
        ++resets;
        title.clear();
        values.clear();
        return 42;
    }
};

class DokumentTest : public ::testing::Test {
protected:
    // setMessageSink returns the sink it replaces, and TearDown puts that sink back, so messages
    // from one test never reach another test's sink.
    void SetUp() override { previousSink = setMessageSink(sink); }
    void TearDown() override { setMessageSink(previousSink); }

    // wpath ends in '/', so the folder path can take a file name directly.
    VORDIX_FILE fileIn(const std::wstring& name)
    {
        VORDIX_FOLDER folder;
        folder.setPath(dir.wpath());
        return VORDIX_FILE(folder, name);
    }
    fs::path pathOf(const std::string& name) const { return dir.path() / name; }

    TempFolder dir;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<MessageSink> previousSink;
};

} // namespace

TEST_F(DokumentTest, SavesDeclarationIndentedTreeAndReloadsEqual)
{
    ListDocument doc;
    doc.title = L"Kreuz-Bube € äöü ß";
    doc.values = {18, -7, 0};
    doc.setFile(fileIn(L"liste.skt"));
    doc.setModified(true);
    // A successful save clears the modified flag.
    ASSERT_TRUE(doc.save());
    EXPECT_FALSE(doc.isModified());

    const std::string text = slurp(pathOf("liste.skt"));
    // rfind with position 0 finds the text only at the start, so this checks that the file begins
    // with the declaration and then the root.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LISTE DokumentVersion=\"1\"", 0), 0u) << text;
    // A child element sits on its own line with four spaces of indentation, and the negative
    // number is written with its sign.
    EXPECT_NE(text.find("\n    <WERT W=\"-7\"/>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE2\x82\xAC"), std::string::npos) << "euro sign stored as UTF-8";

    ListDocument back;
    // open returns 0 when the file was read.
    EXPECT_EQ(back.open(fileIn(L"liste.skt")), 0);
    EXPECT_TRUE(back.loadedFromFile());
    EXPECT_FALSE(back.isModified());
    EXPECT_EQ(back.title, doc.title);
    EXPECT_EQ(back.values, doc.values);
    // A save and a load that both succeed tell the user nothing.
    EXPECT_TRUE(sink->texts.empty());
    // Nothing but the document remains in the folder (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(DokumentTest, LoadReportsCodesForMissingDamagedAndForeignContent)
{
    std::ofstream(pathOf("kaputt.skt")) << "<LISTE DokumentVersion=\"1\"><WERT";
    std::ofstream(pathOf("fremd.skt")) << "<Bestenliste/>";
    std::ofstream(pathOf("alt.skt")) << "<LISTE DokumentVersion=\"2\"/>";
    // A folder that carries a document's name cannot be opened as a file, so it is reported like a
    // missing file.
    fs::create_directory(pathOf("ordner.skt"));
    const struct {
        const wchar_t* name;
        int code;
    } cases[] = {{L"fehlt.skt", DOCUMENT_NOT_OPENABLE},
                 {L"ordner.skt", DOCUMENT_NOT_OPENABLE},
                 {L"kaputt.skt", DOCUMENT_UNREADABLE},
                 {L"fremd.skt", DOCUMENT_UNREADABLE},
                 {L"alt.skt", DOCUMENT_UNREADABLE}};
    for (const auto& c : cases) {
        ListDocument doc;
        doc.setFile(fileIn(c.name));
        // Narrows each wide name by its characters, which is enough for the ASCII names here, so
        // that a failing case shows its file.
        EXPECT_EQ(doc.load(), c.code) << std::string(c.name, c.name + wcslen(c.name));
    }
}

TEST_F(DokumentTest, OpenOfMissingFileResetsSilentlyAndMarksModified)
{
    ListDocument doc;
    doc.values = {1, 2};
    // For a missing file, open returns what onLoadFailed returns, and it shows no message.
    EXPECT_EQ(doc.open(fileIn(L"fehlt.skt")), 42);
    EXPECT_EQ(doc.resets, 1);
    // The document counts as modified after the reset.
    EXPECT_TRUE(doc.isModified());
    EXPECT_FALSE(doc.loadedFromFile());
    EXPECT_TRUE(doc.values.empty());
    EXPECT_TRUE(sink->texts.empty());
    // The document keeps the file name it was asked to open even though nothing was loaded from
    // it.
    EXPECT_EQ(doc.file().name(), L"fehlt.skt");
}

// A folder that is not there is named as the cause, with the whole path,
// as the other causes a user can see to are.
TEST_F(DokumentTest, SavingIntoAMissingFolderSaysSoWithTheWholePath)
{
    ListDocument doc;
    VORDIX_FOLDER folder;
    folder.setPath(dir.wpath() + L"gibt-es-nicht/");
    doc.setFile(VORDIX_FILE(folder, L"liste.skt"));
    // Starting from an unmodified document shows that a failed save does not mark the document as
    // modified.
    doc.setModified(false);
    EXPECT_FALSE(doc.save());
    EXPECT_FALSE(doc.isModified()) << "modified stays as it was";
    EXPECT_EQ(doc.lastSaveResult(), DOCUMENT_NO_FOLDER);
    // The message names the whole path, folder and file, with the cause as its last part.
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{L"Die Datei|" + dir.wpath()
                                                     + L"gibt-es-nicht/liste.skt|kann nicht gespeichert werden: Den "
                                                       L"Ordner gibt es nicht."});
}

// A save whose failure loses what the user just did is told each time,
// with its first line, also after the failure was told by a plain save;
// the document knows that its last save failed until one succeeds.
TEST_F(DokumentTest, ASaveTellingItsFailureIsToldEachTime)
{
    ListDocument doc;
    doc.setFile(fileIn(L"Aktuell.skt"));
    testsupport::giveToUser(dir.path());
    // Replacing the permissions with owner read and search only leaves no right to create files in
    // the folder while the other user acts.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    const std::wstring cause = VORDIX_DOKUMENT::errorText(DOCUMENT_NO_WRITE_RIGHT, dir.wpath() + L"Aktuell.skt");
    {
        const testsupport::AsOtherUser user;
        EXPECT_FALSE(doc.folderWritable());
        EXPECT_FALSE(doc.save());
        // Two plain saves that fail for the same cause add only one message, the first entry of
        // the list below.
        EXPECT_FALSE(doc.save());
        EXPECT_EQ(doc.lastSaveResult(), DOCUMENT_NO_WRITE_RIGHT);
        for (int game = 1; game <= 2; ++game) {
            doc.values.push_back(game);
            // Each saveTellingFailure shows its message again, headed by the given first line,
            // even though the plain save already told this cause.
            EXPECT_FALSE(doc.saveTellingFailure(L"Dieses Spiel ist nicht gespeichert:"));
        }
        // A plain save made after those saves shows no further message.
        EXPECT_FALSE(doc.save()) << "a plain save after it is told no more";
    }
    EXPECT_EQ(sink->texts, (std::vector<std::wstring>{cause, L"Dieses Spiel ist nicht gespeichert:|" + cause,
                                                      L"Dieses Spiel ist nicht gespeichert:|" + cause}));
    // The rights are restored before the successful save and before TempFolder removes the folder.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(doc.folderWritable());
    EXPECT_TRUE(doc.saveTellingFailure(L"Dieses Spiel ist nicht gespeichert:"));
    EXPECT_EQ(doc.lastSaveResult(), DOCUMENT_OK);
    // The successful save adds no message to the three before it.
    EXPECT_EQ(sink->texts.size(), 3u);
}

TEST_F(DokumentTest, FailedWriteKeepsOldFileAndModified)
{
    ListDocument doc;
    doc.values = {1};
    doc.setFile(fileIn(L"liste.skt"));
    ASSERT_TRUE(doc.save());
    const std::string before = slurp(pathOf("liste.skt"));

    // A full disk: the file size limit makes every write beyond 64 bytes fail.
    doc.values.assign(200, 123456);
    doc.setModified(true);
    struct rlimit old { };
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process. The previous handler is kept so it can be put back.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = doc.save();
    // The limit and the handler are restored straight after the save, before gtest or any later
    // code writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc.isModified());
    // The old file is byte for byte as before, because the failed write never replaced it.
    EXPECT_EQ(slurp(pathOf("liste.skt")), before);
    ASSERT_EQ(sink->texts.size(), 1u);
    // This cause names only the file, not its folder.
    EXPECT_EQ(sink->texts[0],
              L"Die Datei|liste.skt|kann nicht geschrieben werden, eventuell ist sie schreibgeschuetzt!");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "the temporary file is removed";
}

// Saves fail as on a full disk (ENOSPC from the system) while this lives.
class FullDisk {
public:
    // Keeps the hook that was installed before, so the destructor can put it back and the hooks
    // nest.
    FullDisk() { previous_ = vordix::setSaveStepHook(&noRoom); }
    ~FullDisk() { vordix::setSaveStepHook(previous_); }

private:
    // Only the Written step fails, with ENOSPC. Every other step returns 0 and goes on as usual.
    static int noRoom(vordix::SaveStep step) { return step == vordix::SaveStep::Written ? ENOSPC : 0; }
    vordix::SaveStepHook previous_ = nullptr;
};

TEST_F(DokumentTest, AFullDiskIsToldOncePerFileUntilASaveOfItSucceeds)
{
    ListDocument running, sheet;
    running.setFile(fileIn(L"LfdSpiel.skt"));
    sheet.setFile(fileIn(L"Aktuell.skt"));
    running.values = {1};
    ASSERT_TRUE(running.save());
    const std::string before = slurp(pathOf("LfdSpiel.skt"));
    const std::wstring full = L"|kann nicht gespeichert werden: Der Datentr\u00e4ger ist voll.";
    // Only a file that was there is said to be kept.
    const std::wstring runningText =
        L"Die Datei|" + dir.wpath() + L"LfdSpiel.skt" + full + L"|Was zuletzt in der Datei stand, bleibt erhalten.";
    const std::wstring sheetText = L"Die Datei|" + dir.wpath() + L"Aktuell.skt" + full;
    {
        const FullDisk disk;
        // Fourteen failing saves of the same file add only one message.
        for (int step = 0; step < 14; ++step) { // a game saves its state at every step
            running.values.push_back(step);
            EXPECT_FALSE(running.save());
        }
        EXPECT_FALSE(sheet.save());
        // The other file is told once as well, since the rule is kept per file.
        EXPECT_FALSE(sheet.save());
    }
    EXPECT_EQ(slurp(pathOf("LfdSpiel.skt")), before);
    // A failed first save of a file leaves no file behind.
    EXPECT_FALSE(fs::exists(pathOf("Aktuell.skt")));
    EXPECT_EQ(sink->texts, (std::vector<std::wstring>{runningText, sheetText}));

    // Once a save of the file succeeded, the next failure is told again.
    ASSERT_TRUE(running.save());
    const FullDisk disk;
    EXPECT_FALSE(running.save());
    // The sheet is not told again, because no save of it has succeeded since its last message.
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(sink->texts, (std::vector<std::wstring>{runningText, sheetText, runningText}));
    // A save the user asks for is answered each time.
    auto previous =
        setFileDialogHandler([](VORDIX_FENSTER*, int, VORDIX_FILE&, const std::wstring&, bool) { return true; });
    // The handler confirms at once, so saveWithDialog goes straight to a save, which fails on the
    // full disk and is told although the sheet's failure was told before.
    sheet.saveWithDialog();
    setFileDialogHandler(previous);
    EXPECT_EQ(sink->texts.size(), 4u);
    EXPECT_EQ(sink->texts.back(), sheetText);
}

// A folder made read-only: the save says so, with the folder, and that the
// file is as it was (not that another program may be using it).
TEST_F(DokumentTest, ReadOnlyFolderKeepsOldFile)
{
    ListDocument doc;
    doc.values = {1};
    doc.setFile(fileIn(L"liste.skt"));
    ASSERT_TRUE(doc.save());
    const std::string before = slurp(pathOf("liste.skt"));
    testsupport::giveToUser(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    doc.values = {2, 3};
    doc.setModified(true);
    {
        const testsupport::AsOtherUser user;
        EXPECT_FALSE(doc.save());
    }
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(slurp(pathOf("liste.skt")), before);
    // With contentKept set to true, errorText adds the sentence saying that the existing file
    // stays as it was.
    EXPECT_EQ(sink->texts, std::vector<std::wstring>{VORDIX_DOKUMENT::errorText(
                               DOCUMENT_NO_WRITE_RIGHT, dir.wpath() + L"liste.skt", {}, /*contentKept=*/true)});
}

// A file the user may not read (another user's, as one written by a run
// under sudo) is never replaced: the save moves it aside first, which needs
// only the folder's right; where the folder may not be written in either,
// the save fails and the file stays where it is, as it was.
TEST_F(DokumentTest, AFileTheUserMayNotReadIsKeptAsideNeverReplaced)
{
    // Both cases run in their own fresh folder, so the file and the rights of the first case do
    // not carry over into the second.
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "in the user's folder" : "in a read-only folder");
        TempFolder folder;
        VORDIX_FOLDER place;
        place.setPath(folder.wpath());
        const fs::path file = folder.path() / "Abend.skt";
        ListDocument theirs;
        theirs.values = {18, 20, 23};
        theirs.setFile(VORDIX_FILE(place, L"Abend.skt"));
        ASSERT_TRUE(theirs.save());
        const std::string before = slurp(file);
        testsupport::giveToUser(folder.path());
        testsupport::closeToUser(file);
        if (!folderWritable)
            fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        // Drops any message from the owner's setup save, so only the other user's attempts are
        // checked.
        sink->clear();

        ListDocument doc;
        {
            const testsupport::AsOtherUser user;
            // The unreadable file makes open fail, so the document is reset and already knows the
            // name the file will be moved to.
            EXPECT_EQ(doc.open(VORDIX_FILE(place, L"Abend.skt")), 42);
            EXPECT_FALSE(doc.loadedFromFile());
            EXPECT_EQ(doc.keptAsideName(), L"Abend.skt.unlesbar");
            EXPECT_EQ(doc.save(), folderWritable);
            // A keeping aside that failed is tried again at the second save and is never skipped,
            // so the file is never overwritten.
            EXPECT_EQ(doc.save(), folderWritable) << "a failed keeping aside is tried again, never skipped";
        }
        fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::replace);
        if (folderWritable) {
            EXPECT_TRUE(sink->texts.empty());
            // The file is opened again to the test's own user so that slurp can read it.
            testsupport::openAgain(folder.path() / "Abend.skt.unlesbar");
            EXPECT_EQ(slurp(folder.path() / "Abend.skt.unlesbar"), before);
            ListDocument back;
            EXPECT_EQ(back.open(VORDIX_FILE(place, L"Abend.skt")), 0);
            // Where the file was, there is now the reset document that the other user saved, with
            // no values.
            EXPECT_TRUE(back.values.empty()) << "a new document where the file was";
        } else {
            EXPECT_EQ(sink->texts, std::vector<std::wstring>{VORDIX_DOKUMENT::errorText(
                                       DOCUMENT_NO_WRITE_RIGHT, folder.wpath() + L"Abend.skt", {}, true)});
            // In the read-only folder nothing was moved, so there is no kept-aside copy.
            EXPECT_FALSE(fs::exists(folder.path() / "Abend.skt.unlesbar"));
            testsupport::openAgain(file);
            EXPECT_EQ(slurp(file), before);
        }
    }
}

// A save under a new name that fails changes nothing: the document goes on
// with its file, and the message does not speak of a file that never was.
TEST_F(DokumentTest, AFailedSaveUnderANewNameLeavesTheDocumentWithItsFile)
{
    ListDocument doc;
    doc.values = {1};
    doc.setFile(fileIn(L"Aktuell.skt"));
    ASSERT_TRUE(doc.save());
    doc.values.push_back(2);
    doc.setModified(true);
    {
        const FullDisk disk;
        // saveChosen fails on the full disk and does not switch the document to the new file.
        EXPECT_FALSE(doc.saveChosen(fileIn(L"Abend.skt")));
    }
    EXPECT_EQ(doc.file().name(), L"Aktuell.skt");
    EXPECT_TRUE(doc.isModified());
    EXPECT_FALSE(fs::exists(pathOf("Abend.skt")));
    EXPECT_EQ(sink->texts,
              std::vector<std::wstring>{VORDIX_DOKUMENT::errorText(DOCUMENT_DISK_FULL, dir.wpath() + L"Abend.skt")});
    // Abend.skt never existed, so the message says nothing of content that is kept.
    EXPECT_EQ(sink->texts[0].find(L"bleibt erhalten"), std::wstring::npos);
    // Once the full disk has ended, the document still saves to its old file, with the value added
    // since.
    ASSERT_TRUE(doc.save());
    ListDocument back;
    EXPECT_EQ(back.open(fileIn(L"Aktuell.skt")), 0);
    EXPECT_EQ(back.values, (std::vector<int>{1, 2}));
}

TEST_F(DokumentTest, WriteThatThrowsReportsStructureErrorAndLeavesFile)
{
    ListDocument doc;
    doc.setFile(fileIn(L"liste.skt"));
    doc.failWrite = true;
    doc.setModified(true);
    EXPECT_FALSE(doc.save());
    EXPECT_TRUE(doc.isModified());
    // The exception comes before the file is written, so no file is created.
    EXPECT_FALSE(fs::exists(pathOf("liste.skt")));
    ASSERT_EQ(sink->texts.size(), 1u);
    // A write that throws is reported with the code for a damaged structure and an empty file
    // name.
    EXPECT_EQ(sink->texts[0], VORDIX_DOKUMENT::errorText(DOCUMENT_UNREADABLE, L""));
}

TEST_F(DokumentTest, UnreadableFileIsKeptAsideBeforeSavingDefaults)
{
    std::ofstream(pathOf("liste.skt")) << "<LISTE DokumentVersion=\"1\"><WERT";
    ListDocument doc;
    // The damaged file fails to load, so open resets the document and returns 42.
    EXPECT_EQ(doc.open(fileIn(L"liste.skt")), 42);
    ASSERT_TRUE(doc.save());
    // The save first moves the damaged file to the ".unlesbar" name, keeping its exact bytes, and
    // then writes the defaults.
    EXPECT_EQ(slurp(pathOf("liste.skt.unlesbar")), "<LISTE DokumentVersion=\"1\"><WERT");
    ListDocument back;
    EXPECT_EQ(back.open(fileIn(L"liste.skt")), 0);
}

TEST_F(DokumentTest, DialogCancelChangesNothingAndConfirmLoadsChosenFile)
{
    ListDocument source;
    source.values = {5, 6};
    source.setFile(fileIn(L"gewaehlt.skt"));
    ASSERT_TRUE(source.save());

    ListDocument doc;
    doc.values = {9};
    doc.setFile(fileIn(L"alt.skt"));
    doc.setFileKind(FILE_KIND_GAME_LISTS);
    // The first title is the caption that the open dialog receives. The second title is left empty
    // here.
    doc.setDialogTitles(L"Liste laden", L"");
    int asked = 0;
    bool confirm = false;
    auto previous =
        setFileDialogHandler([&](VORDIX_FENSTER*, int kind, VORDIX_FILE& f, const std::wstring& caption, bool save) {
            ++asked;
            EXPECT_EQ(kind, FILE_KIND_GAME_LISTS);
            EXPECT_EQ(caption, L"Liste laden");
            EXPECT_FALSE(save);
            if (confirm)
                f.setName(L"gewaehlt.skt");
            return confirm;
        });
    doc.openWithDialog();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc.values, std::vector<int>{9});
    EXPECT_EQ(doc.file().name(), L"alt.skt");
    EXPECT_EQ(doc.resets, 0);
    // A cancelled dialog loads nothing, resets nothing and leaves the document unmodified.
    EXPECT_FALSE(doc.isModified());

    confirm = true;
    doc.openWithDialog();
    EXPECT_TRUE(doc.loadedFromFile());
    EXPECT_EQ(doc.values, (std::vector<int>{5, 6}));
    EXPECT_TRUE(sink->texts.empty());
    setFileDialogHandler(previous);
}

TEST_F(DokumentTest, DialogLoadFailureReportsAndResets)
{
    auto previous = setFileDialogHandler([](VORDIX_FENSTER*, int, VORDIX_FILE& f, const std::wstring&, bool) {
        f.setName(L"fehlt.skt");
        return true;
    });
    ListDocument doc;
    doc.setFile(fileIn(L"x.skt"));
    doc.openWithDialog();
    setFileDialogHandler(previous);
    EXPECT_EQ(doc.resets, 1);
    EXPECT_TRUE(doc.isModified());
    EXPECT_FALSE(doc.loadedFromFile());
    ASSERT_EQ(sink->texts.size(), 1u);
    // Unlike a plain open of a missing file, which tells nothing, a file chosen in the dialog that
    // cannot be opened is reported, and the document is reset.
    EXPECT_EQ(sink->texts[0], VORDIX_DOKUMENT::errorText(DOCUMENT_NOT_OPENABLE, L"fehlt.skt"));
}

// A file larger than any document is refused before parsing, with a message
// of its own, and is kept aside rather than overwritten by the next save.
TEST_F(DokumentTest, OversizedFileIsRefusedBeforeParsingAndKeptAside)
{
    {
        // The inner scope closes the stream before resize_file changes the file's size.
        std::ofstream(pathOf("riesig.skt"), std::ios::binary) << "<LISTE DokumentVersion=\"1\" Titel=\"";
    }
    // resize_file pads the file with zeros up to one byte past the limit.
    fs::resize_file(pathOf("riesig.skt"), VORDIX_DOKUMENT::MAX_FILE_SIZE + 1); // sparse: no real 64 MB
    ListDocument doc;
    doc.setFile(fileIn(L"riesig.skt"));
    // load returns DOCUMENT_TOO_LARGE from the size alone, without parsing the file.
    EXPECT_EQ(doc.load(), DOCUMENT_TOO_LARGE);
    EXPECT_TRUE(sink->texts.empty()) << "load alone reports nothing";

    EXPECT_EQ(doc.open(fileIn(L"riesig.skt")), 42);
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_EQ(sink->texts[0], VORDIX_DOKUMENT::errorText(DOCUMENT_TOO_LARGE, L"riesig.skt"));
    // The message states the size limit.
    EXPECT_NE(sink->texts[0].find(L"64 MB"), std::wstring::npos);
    // The message tells where the file is kept, as the save below keeps it.
    EXPECT_NE(sink->texts[0].find(L"|riesig.skt.unlesbar|"), std::wstring::npos);

    doc.values = {1};
    ASSERT_TRUE(doc.save());
    // The whole oversized file was moved aside by the save, not cut short or overwritten.
    EXPECT_EQ(fs::file_size(pathOf("riesig.skt.unlesbar")), VORDIX_DOKUMENT::MAX_FILE_SIZE + 1);
}
