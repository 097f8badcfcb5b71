// The list of report files and the settings export.

#include "CrashTestSupport.h"

#include "vordix/Utf8Path.h"
#include "vordix/windows/3rdparty/CrashTexts.h"
#include "vordix/windows/3rdparty/ReportAttachments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

using namespace crashtest;
namespace fs = std::filesystem;

namespace {

// Turns narrow paths into the wide strings ReportLocations and ReportAttachments hold, and back
// via the path's native form.
std::wstring wide(const std::string& path) { return vordix::wideFromPath(path); }
std::string narrow(const std::wstring& path) { return vordix::pathFromWide(path).native(); }

class Attachments : public ::testing::Test {
protected:
    // German labels and no report folder in the environment, so each test starts as a normal run,
    // with every location inside the scratch folder.
    void SetUp() override
    {
        crash::setEnglishTexts(false);
        unsetenv(REPORT_FOLDER_VARIABLE);
        locations.privateTemp = wide(scratch.file("private"));
        locations.appData = wide(scratch.file("data"));
        locations.userSettings = wide(scratch.file("user.ini"));
        locations.machineSettings = wide(scratch.file("machine.ini"));
    }
    // Unset again so a folder named by one test doesn't leak into the next.
    void TearDown() override { unsetenv(REPORT_FOLDER_VARIABLE); }

    // The report mode's list, for the folder of a run that crashed.
    std::unique_ptr<ReportAttachments> reportList()
    {
        crashed = buildReportAttachments(false, locations);
        writeFile(narrow(crashed->logPath), "log");
        setenv(REPORT_FOLDER_VARIABLE, narrow(crashed->folder).c_str(), 1);
        return buildReportAttachments(true, locations);
    }

    // Adds " (x)" to labels of entries deleted afterwards, so one map comparison checks both
    // labels and deletion flags.
    std::map<std::wstring, std::wstring> labels(const ReportAttachments& list)
    {
        std::map<std::wstring, std::wstring> out;
        for (const auto& [path, entry] : list.attachments)
            out[path] = entry.label + (entry.deleteAfterwards ? L" (x)" : L"");
        return out;
    }

    ScratchFolder scratch;
    ReportLocations locations;
    std::unique_ptr<ReportAttachments> crashed;
};

TEST_F(Attachments, ANormalRunGetsAPrivateFolderOfItsOwnAndCopiesNoSetting)
{
    // Settings of many values: a start copies none of them (a report does).
    std::string settings = "[Software]\n";
    // 20000 values of about 77 bytes each, well over a megabyte of settings.
    for (int i = 0; i < 20000; ++i)
        settings += "Quorvenel\\SKAT\\Preferences\\Alt" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
    writeFile(scratch.file("user.ini"), settings);
    auto first = buildReportAttachments(false, locations);
    auto second = buildReportAttachments(false, locations);
    ASSERT_FALSE(first->folder.empty());
    EXPECT_NE(first->folder, second->folder);
    struct stat info { };
    // lstat examines a link itself; both the run's folder and its private parent must be
    // owner-only, mode 0700.
    ASSERT_EQ(lstat(narrow(first->folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat(scratch.file("private").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(first->logPath, first->folder + L"/Skat.log");
    EXPECT_EQ(first->dumpPath, first->folder + L"/Skat.dmp");
    // Without games or crash files: only the two crash entries.
    const std::map<std::wstring, std::wstring> expected{{first->logPath, L"Absturz Log (x)"},
                                                        {first->dumpPath, L"Absturz Dump (x)"}};
    EXPECT_EQ(labels(*first), expected);
    EXPECT_FALSE(first->hasCrashFiles());
    EXPECT_TRUE(first->settingsPath.empty());
    EXPECT_TRUE(fs::is_empty(narrow(first->folder)));
    const std::string folder = narrow(first->folder);
    first.reset();
    EXPECT_FALSE(fs::exists(folder)); // the empty folder goes with the list
}

TEST_F(Attachments, GamesAndBothSettingsKeysAreListedAndExported)
{
    fs::create_directories(scratch.file("data/SKAT/Spiellisten"));
    writeFile(scratch.file("data/SKAT/Spiellisten/LfdSpiel.skt"), "<x/>");
    writeFile(scratch.file("data/SKAT/Spiellisten/Aktuell.skt"), "<x/>");
    // The quoted value of 7 keeps its escaped backslash and quotes, and DumpMode lies outside
    // Preferences, so it is left out of the export.
    writeFile(scratch.file("user.ini"),
              "[Software]\nQuorvenel\\SKAT\\Preferences\\1=300\nQuorvenel\\SKAT\\Preferences\\Sprache=Deutsch\n"
              "Quorvenel\\SKAT\\Preferences\\7=\"C:\\\\a \\\"b\\\"\"\nQuorvenel\\SKAT\\DumpMode=2\n");
    writeFile(scratch.file("machine.ini"), "[Software]\nQuorvenel\\SKAT\\Pfad=/opt/skat\n");
    auto list = reportList();
    const std::wstring games = wide(scratch.file("data")) + L"/SKAT/Spiellisten/";
    // Only the two game files are kept afterwards; the log, the dump and the settings export are
    // marked for deletion.
    const std::map<std::wstring, std::wstring> expected{
        {list->logPath, L"Absturz Log (x)"},        {list->dumpPath, L"Absturz Dump (x)"},
        {list->settingsPath, L"Einstellungen (x)"}, {games + L"LfdSpiel.skt", L"Aktuelles Spiel"},
        {games + L"Aktuell.skt", L"Spielliste"},
    };
    EXPECT_EQ(labels(*list), expected);
    // Values come out in the order 1, 7, Sprache, not in the file's order, and each key gets its
    // own "Windows Registry Editor Version 4.00" header.
    EXPECT_EQ(readFile(narrow(list->settingsPath)), "Windows Registry Editor Version 4.00\n\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Quorvenel\\SKAT\\Preferences]\n"
                                                    "\"1\"=\"300\"\n"
                                                    "\"7\"=\"C:\\\\a \\\"b\\\"\"\n"
                                                    "\"Sprache\"=\"Deutsch\"\n\n"
                                                    "Windows Registry Editor Version 4.00\n\n"
                                                    "[HKEY_LOCAL_MACHINE\\Software\\Quorvenel\\SKAT]\n"
                                                    "\"Pfad\"=\"/opt/skat\"\n\n");
    const std::string settings = narrow(list->settingsPath);
    list.reset();
    // The settings export is deleted with the list, but the game files stay.
    EXPECT_FALSE(fs::exists(settings)); // the export goes with the list
    EXPECT_TRUE(fs::exists(scratch.file("data/SKAT/Spiellisten/Aktuell.skt")));
}

TEST_F(Attachments, OnlyTheMachineKeyStillGivesAnExport)
{
    writeFile(scratch.file("machine.ini"), "[Software]\nQuorvenel\\SKAT\\Pfad=/opt/skat\n");
    auto list = reportList();
    // With no user settings file only the machine section is written.
    EXPECT_EQ(readFile(narrow(list->settingsPath)),
              "Windows Registry Editor Version 4.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Quorvenel\\SKAT]\n"
              "\"Pfad\"=\"/opt/skat\"\n\n");
}

TEST_F(Attachments, ReportModeTakesTheCrashedRunsFolderOnlyWhenItIsOneOfOurs)
{
    auto crashed = buildReportAttachments(false, locations);
    writeFile(narrow(crashed->logPath), "log");
    // restartEnvironment gives "SKAT_CRASH_REPORT_DIR=<folder>"; sizeof the literal is its 21
    // characters plus the terminating null, so substr(22) skips the name and the "=" exactly.
    ASSERT_EQ(
        setenv(REPORT_FOLDER_VARIABLE, crashed->restartEnvironment().substr(sizeof "SKAT_CRASH_REPORT_DIR").c_str(), 1),
        0);
    auto report = buildReportAttachments(true, locations);
    EXPECT_EQ(report->folder, crashed->folder);
    EXPECT_TRUE(report->hasCrashFiles());

    // A folder elsewhere, or a link into ours, is not taken.
    fs::create_directory(scratch.file("elsewhere"));
    // Owner-only, so only its location keeps it from being taken.
    chmod(scratch.file("elsewhere").c_str(), 0700);
    // A symlink inside the private folder to a real run folder is rejected too.
    fs::create_directory_symlink(narrow(crashed->folder), scratch.file("private/Bericht-link"));
    // An empty value also yields no folder, no crash files and no attachments at all.
    for (const std::string& named :
         {scratch.file("elsewhere"), scratch.file("private/Bericht-link"), std::string("")}) {
        setenv(REPORT_FOLDER_VARIABLE, named.c_str(), 1);
        auto other = buildReportAttachments(true, locations);
        EXPECT_TRUE(other->folder.empty()) << named;
        EXPECT_FALSE(other->hasCrashFiles());
        EXPECT_TRUE(other->attachments.empty());
    }
}

TEST_F(Attachments, EnglishLabels)
{
    crash::setEnglishTexts(true);
    auto list = buildReportAttachments(false, locations);
    EXPECT_EQ(list->attachments.at(list->logPath).label, L"Crash log");
    EXPECT_EQ(list->attachments.at(list->dumpPath).label, L"Crash dump");
    crash::setEnglishTexts(false);
}

} // namespace

// In a home whose name is not UTF-8 (a Latin-1 "ö", as an older system made
// it) the report finds the user's settings there, takes their language and
// exports them, and lists the games kept there.
TEST_F(Attachments, InAHomeWhoseNameIsNotUtf8TheUsersSettingsAndGamesAreFound)
{
    // "\xf6" alone is not valid UTF-8, so the home path can't be read as UTF-8, while the settings
    // value inside is.
    const std::string home = scratch.file("j\xf6rg");
    fs::create_directories(home + "/.config/Quorvenel");
    writeFile(
        home + "/.config/Quorvenel/SKAT.ini",
        "[Software]\nQuorvenel\\SKAT\\Preferences\\1=J\xc3\xb6rg\nQuorvenel\\SKAT\\Preferences\\Sprache=English\n");
    fs::create_directories(home + "/.local/share/SKAT/Spiellisten");
    writeFile(home + "/.local/share/SKAT/Spiellisten/Aktuell.skt", "<x/>");
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    // The values before the change, so each variable can be set back or unset afterwards.
    std::map<std::string, std::string> before;
    for (const char* name : names)
        if (const char* value = std::getenv(name))
            before[name] = value;
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");

    // Read while HOME points at the test home and the XDG variables are unset, so the locations
    // must come from HOME.
    const ReportLocations standard = ReportLocations::standard();
    locations.userSettings = standard.userSettings;
    locations.appData = standard.appData;
    // Sprache=English in that settings file must make this true.
    const bool english = crash::settingsChooseEnglish();
    auto list = reportList();
    // The environment is restored before any check, so a failing check can't leave it changed.
    for (const char* name : names)
        if (before.count(name))
            setenv(name, before[name].c_str(), 1);
        else
            unsetenv(name);

    EXPECT_TRUE(english);
    EXPECT_EQ(list->attachments.count(wide(home + "/.local/share/SKAT/Spiellisten/Aktuell.skt")), 1u);
    EXPECT_EQ(readFile(narrow(list->settingsPath)), "Windows Registry Editor Version 4.00\n\n"
                                                    "[HKEY_CURRENT_USER\\Software\\Quorvenel\\SKAT\\Preferences]\n"
                                                    "\"1\"=\"J\xc3\xb6rg\"\n"
                                                    "\"Sprache\"=\"English\"\n\n");
}
