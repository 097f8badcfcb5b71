/*
 * Tests the Windows-style preference store, which is backed by one INI-like settings file under
 * XDG_CONFIG_HOME. The fixture points that variable at a fresh temporary folder for each test, so
 * WIN_PREFERENCE::settingsFile() resolves there, and restores it afterwards. The tests cover round
 * trips by numeric id and by name under separate key paths, the framework wrapper forwarding to
 * its implementor, and failure when the location cannot be written. They also check that values
 * pass to a second run of this same binary, and how a damaged file is handled: copied aside before
 * it is written back, or left alone and reported through takeSettingsSetAside when it cannot be
 * copied. The folder-permission tests call closeFolderWith, then act inside an AsOtherUser scope,
 * then call openFolder before checking.
 */
#include "vordix/windows/WinPreference.h"

#include "tests/support/OtherUser.h"
#include "vordix/Utf8Path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Points the settings file into a private folder for one test.
class PreferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion failing here stops the test before the environment is touched, so TearDown
        // restores an unchanged value.
        ASSERT_TRUE(dir.isValid());
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The optional keeps "unset" apart from "set to empty", so TearDown can put back exactly
        // what was there.
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        // The last argument 1 overwrites any existing value, so this test's folder always wins.
        setenv("XDG_CONFIG_HOME", dir.path().toStdString().c_str(), 1);
    }
    void TearDown() override
    {
        if (saved)
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // Reads the whole settings file as raw text, so tests can check what was synced to disk rather
    // than what an instance caches.
    std::string fileText() const
    {
        std::ifstream in(WIN_PREFERENCE::settingsFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The settings file with the text, the user's, in a folder the user may
    // not make files in (a test reaches it as the user, AsOtherUser); no
    // note is left from before.
    void closeFolderWith(const std::string& text)
    {
        const std::filesystem::path file = WIN_PREFERENCE::settingsFile();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        testsupport::giveToUser(dir.path().toStdString());
        // Owner read and execute only, with no write: the folder can be listed and the existing
        // file opened, but no file can be created or renamed in it. The file's own mode is left
        // unchanged, so the file stays writable.
        std::filesystem::permissions(file.parent_path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::replace);
        (void)vordix::takeSettingsSetAside();
    }
    // Gives back full owner rights so fileText, the directory listing and QTemporaryDir's cleanup
    // work; call it only after the AsOtherUser scope has ended.
    void openFolder()
    {
        std::filesystem::permissions(WIN_PREFERENCE::settingsFile().parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }

    QTemporaryDir dir;
    std::optional<std::string> saved;
};

// The environment variable that marks a run of this binary as the child process; its presence
// decides which of the two cross-process tests runs.
constexpr const char* CHILD_MODE = "SKAT_PREFERENCE_CHILD";

} // namespace

TEST_F(PreferenceTest, FileLivesUnderXdgConfigAndIsSyncedAtOnce)
{
    EXPECT_EQ(WIN_PREFERENCE::settingsFile(), std::filesystem::path(dir.path().toStdString()) / "Quorvenel/SKAT.ini");
    WIN_PREFERENCE prefs;
    // setValue writes to disk at once, so the text read right after already holds the group name
    // and the "7=1" line.
    ASSERT_TRUE(prefs.setValue(7, L"1"));
    const std::string text = fileText();
    EXPECT_NE(text.find("Preferences"), std::string::npos) << text;
    EXPECT_NE(text.find("7=1"), std::string::npos) << text;
}

TEST_F(PreferenceTest, ValuesRoundTripByDecimalId)
{
    WIN_PREFERENCE prefs;
    const std::wstring long200(200, L'x');
    const struct {
        int id;
        std::wstring text;
    } cases[] = {{7, L"1"},     {21, L"Kreuz, Pik"},    {-3, L"negativ"}, {0, L""},        {100, long200},
                 {5, L"ä € ß"}, {6, L" Leer am Rand "}, {8, L"@Variant"}, {9, L"a\\b;c=d"}};
    for (const auto& c : cases)
        ASSERT_TRUE(prefs.setValue(c.id, c.text)) << c.id;
    // A new instance must read the values from the file, not from the writer's memory.
    WIN_PREFERENCE fresh;
    for (const auto& c : cases) {
        // The prefilled "alt" shows that getValue overwrites its output even when the read fails.
        std::wstring out = L"alt";
        EXPECT_TRUE(fresh.getValue(c.id, out)) << c.id;
        EXPECT_EQ(out, c.text) << c.id;
    }
    std::wstring out = L"alt";
    EXPECT_FALSE(fresh.getValue(4711, out));
    EXPECT_EQ(out, L"") << "a missing id reads as absent with the text cleared";
}

TEST_F(PreferenceTest, KeyPathsSeparateValuesAndNumbersRoundTrip)
{
    WIN_PREFERENCE prefs;
    // Three instances on different key paths share one file but must keep their values apart.
    WIN_PREFERENCE positions(DIALOG_POSITIONS_KEY);
    WIN_PREFERENCE program(PROGRAM_KEY);
    ASSERT_TRUE(prefs.setValue(12, L"Einstellung"));
    // (100 << 16) + 50 = 6553650 packs two numbers into one int, so a value with high bits set
    // must come back unchanged.
    ASSERT_TRUE(positions.writeNumber(L"12", (100 << 16) + 50));
    ASSERT_TRUE(program.writeNumber(DUMP_MODE_VALUE, 2));
    EXPECT_EQ(positions.readNumber(L"12"), (100 << 16) + 50);
    EXPECT_EQ(program.readNumber(DUMP_MODE_VALUE), 2);
    // Under prefs, "12" holds the text "Einstellung", so readNumber gives nullopt instead of a
    // number.
    EXPECT_EQ(prefs.readNumber(L"12"), std::nullopt) << "not a number";
    EXPECT_EQ(positions.readNumber(L"13"), std::nullopt);
    // Only value names are listed; a key path's subkeys are not reported as values.
    EXPECT_EQ(program.valueNames(), std::vector<std::wstring>{DUMP_MODE_VALUE}) << "subkeys are not values";
    ASSERT_TRUE(positions.removeValue(L"12"));
    EXPECT_EQ(positions.readNumber(L"12"), std::nullopt);
    std::wstring text;
    // Removing "12" under positions leaves the same name under prefs untouched.
    EXPECT_TRUE(prefs.getValue(12, text));
}

TEST_F(PreferenceTest, LanguageAndRootFollowTheConfiguredRoot)
{
    ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, L"en"));
    std::wstring language;
    EXPECT_TRUE(readPreferenceString(LANGUAGE_VALUE, language));
    EXPECT_EQ(language, L"en");
    std::wstring viaId;
    WIN_PREFERENCE prefs;
    // The language value is stored under the name "Sprache", where a WIN_PREFERENCE on the default
    // key path finds it.
    EXPECT_TRUE(prefs.readString(L"Sprache", viaId));

    // setRoot changes a shared root used by the free preference functions. Under the other root
    // the language is absent, and it is set back at once so later tests see the default root.
    VORDIX_PREFERENCE::setRoot(L"Software\\Quorvenel\\SKAT\\Test");
    std::wstring missing;
    EXPECT_FALSE(readPreferenceString(LANGUAGE_VALUE, missing));
    VORDIX_PREFERENCE::setRoot(PREFERENCES_KEY);
}

TEST_F(PreferenceTest, FrameworkObjectForwardsToImplementor)
{
    VORDIX_PREFERENCE prefs(std::make_unique<WIN_PREFERENCE>());
    ASSERT_TRUE(prefs.setValue(3, L"drei"));
    std::wstring text;
    EXPECT_TRUE(prefs.getValue(3, text));
    EXPECT_EQ(text, L"drei");

    // A wrapper with no implementor fails both calls, and getValue still clears the text it was
    // given.
    VORDIX_PREFERENCE none{std::unique_ptr<VORDIX_PREFERENCE_imp>()};
    EXPECT_FALSE(none.setValue(3, L"x"));
    text = L"alt";
    EXPECT_FALSE(none.getValue(3, text));
    EXPECT_EQ(text, L"");
}

TEST_F(PreferenceTest, UnwritableLocationFailsWithoutCrash)
{
    // The config "folder" is a file: nothing can be created below it.
    const QString blocked = dir.path() + "/blockiert";
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // XDG_CONFIG_HOME now names a regular file, so no config folder can be created below it;
    // TearDown puts the variable back.
    setenv("XDG_CONFIG_HOME", blocked.toStdString().c_str(), 1);
    WIN_PREFERENCE prefs;
    EXPECT_FALSE(prefs.setValue(1, L"x"));
    std::wstring text;
    // Reading fails too, since the failed write left nothing to read.
    EXPECT_FALSE(prefs.getValue(1, text));
}

// Runs in a second process (started by the test below): checks what the
// first process wrote and writes values of its own.
TEST(PreferenceChild, ReadsAndWrites)
{
    // In a normal run this test skips; it does work only when the parent starts it with CHILD_MODE
    // set.
    if (!std::getenv(CHILD_MODE))
        GTEST_SKIP() << "runs only as child process";
    std::wstring text;
    WIN_PREFERENCE prefs;
    ASSERT_TRUE(prefs.getValue(21, text));
    // The euro sign checks that non-ASCII text written by one process decodes the same in another.
    ASSERT_EQ(text, L"vom Elternprozess €");
    ASSERT_TRUE(readPreferenceString(LANGUAGE_VALUE, text));
    ASSERT_EQ(text, L"de");
    // These writes are checked by the parent after the child exits.
    ASSERT_TRUE(prefs.setValue(22, L"vom Kindprozess ß"));
    ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, L"en"));
}

TEST_F(PreferenceTest, ValuesWrittenByOneProcessAreReadByTheNext)
{
    // In the child run this test skips, so the child does not start a child of its own.
    if (std::getenv(CHILD_MODE))
        GTEST_SKIP();
    WIN_PREFERENCE prefs;
    ASSERT_TRUE(prefs.setValue(21, L"vom Elternprozess €"));
    ASSERT_TRUE(writePreferenceString(LANGUAGE_VALUE, L"de"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(CHILD_MODE, "1");
    // The child must see the same config folder; the parent's own environment holds its value only
    // through setenv, so it is passed on explicitly.
    environment.insert("XDG_CONFIG_HOME", dir.path());
    child.setProcessEnvironment(environment);
    // Stdout and stderr are merged, so readAll shows the child's failure output in the assertion
    // message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PreferenceChild.ReadsAndWrites"), QStringLiteral("--gtest_brief=1")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A nonzero exit code means a child assertion failed.
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    std::wstring text;
    WIN_PREFERENCE fresh;
    EXPECT_TRUE(fresh.getValue(22, text));
    EXPECT_EQ(text, L"vom Kindprozess ß");
    EXPECT_TRUE(readPreferenceString(LANGUAGE_VALUE, text));
    EXPECT_EQ(text, L"en");
}

TEST_F(PreferenceTest, DamagedFileIsKeptBeforeItIsWrittenBack)
{
    const QString file = QString::fromStdString(WIN_PREFERENCE::settingsFile().string());
    QDir().mkpath(QFileInfo(file).absolutePath());
    // One valid key line among lines that are not key=value and an unclosed section header.
    const QByteArray damaged = "[Software]\nQuorvenel\\SKAT\\Preferences\\7=1\n\x01 kaputt\n[offen\n";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();

    WIN_PREFERENCE prefs;
    std::wstring text;
    EXPECT_TRUE(prefs.getValue(7, text)) << "readable values are still read";
    EXPECT_EQ(text, L"1");
    // The first write is expected to copy the damaged file to ".unlesbar" before replacing it.
    ASSERT_TRUE(prefs.setValue(8, L"2"));

    QFile kept(file + ".unlesbar");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept copy must be byte-identical to the damaged original.
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(prefs.getValue(7, text));
    EXPECT_TRUE(prefs.getValue(8, text));
    // Once rewritten the file is clean, so a further write makes no numbered copy.
    ASSERT_TRUE(prefs.setValue(9, L"3"));
    EXPECT_FALSE(QFileInfo::exists(file + ".unlesbar1")) << "a clean file needs no further copy";
}

// A damaged file in a folder the user may not write in cannot be set aside:
// it stays as it is, is not written over, and the note says why.
TEST_F(PreferenceTest, ADamagedFileThatCannotBeSetAsideIsNotedWithWhy)
{
    const std::filesystem::path file = WIN_PREFERENCE::settingsFile();
    const std::string damaged = "[Software]\nQuorvenel\\SKAT\\Preferences\\7=1\n\x01 kaputt\n";
    closeFolderWith(damaged);
    std::wstring text;
    bool written = true;
    {
        // Runs as the user, who cannot create files in the closed folder; the scope ends before
        // openFolder.
        const testsupport::AsOtherUser user;
        WIN_PREFERENCE prefs;
        EXPECT_TRUE(prefs.getValue(7, text)) << "readable values are still read";
        written = prefs.setValue(8, L"2");
    }
    openFolder();
    EXPECT_EQ(text, L"1");
    EXPECT_FALSE(written);
    // The damaged file is neither replaced nor edited.
    EXPECT_EQ(fileText(), damaged);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file) += ".unlesbar"));
    const std::optional<vordix::SettingsSetAside> note = vordix::takeSettingsSetAside();
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->file, vordix::wideFromPath(file));
    EXPECT_EQ(note->keptAs, L"");
    // The note keeps the errno of the failed copy; keptAs stays empty since no copy exists.
    EXPECT_EQ(note->error, EACCES);
    // Taking the note clears it, so a second take finds nothing.
    EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt) << "noted once";
}

// A folder closed to new files (no temporary file, no lock file) with the
// settings file in it left writable: a change is written into the file
// itself, and nothing else is made or told.
TEST_F(PreferenceTest, AChangeInAFolderClosedToNewFilesIsWrittenIntoTheWritableFile)
{
    const std::filesystem::path file = WIN_PREFERENCE::settingsFile();
    // The comment line must survive every rewrite unchanged.
    closeFolderWith("[Software]\nQuorvenel\\SKAT\\Preferences\\7=1\n; Jürgen's\n"
                    "Quorvenel\\SKAT\\Preferences\\18=A\n");
    bool changed = false, added = false, shortened = false;
    std::wstring theme;
    {
        const testsupport::AsOtherUser user;
        WIN_PREFERENCE prefs;
        changed = prefs.setValue(18, L"B");
        added = prefs.setValue(1, L"Jürgen Müller");
        // The added line is removed again, so the file must shrink; no bytes of the longer text
        // may remain at its end.
        shortened = prefs.removeValue(L"1");
        WIN_PREFERENCE fresh;
        // A new instance reads the changed value back from the file.
        fresh.getValue(18, theme);
    }
    openFolder();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(added);
    EXPECT_TRUE(shortened);
    EXPECT_EQ(theme, L"B");
    EXPECT_EQ(fileText(), "[Software]\nQuorvenel\\SKAT\\Preferences\\7=1\n; Jürgen's\n"
                          "Quorvenel\\SKAT\\Preferences\\18=B\n")
        << "each change in the file, a shorter text without the rest of the longer one";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    // Only the settings file is present: no temporary, lock or set-aside file was made.
    EXPECT_EQ(names, std::vector<std::string>{"SKAT.ini"});
    EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt) << "nothing to tell";
}
