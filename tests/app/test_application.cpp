// The application object: the menus follow the table, the help pages, the
// first-start copy of the sample files, the exercise comments and a start
// that fails on the way.

#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableTypes.h"
#include "skat/engine/TableWindows.h"
#include "skat/net/SkatServer.h"
#include "skat/shell/MenuCommands.h"
#include "skat/shell/MenuState.h"
#include "skat/shell/ShellDialogs.h"
#include "skat/shell/SkatApplication.h"
#include "skat/shell/UserFiles.h"
#include "skat/ui/WindowServerDialogs.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/app/app_start_up.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/UserNames.h"
#include "vordix/IniSettings.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/SettingsFile.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"
#include "vordix/WinFilePath.h"
#include "vordix/WorkerThreads.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/WinImplementorFactory.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace app_test;

// ---------------------------------------------------------------- menu state

TEST(MenuState, FollowsTheTable)
{
    struct Case {
        const char* what;
        MenuInputs in;
        std::vector<MenuGroup> on;
        bool analysisEnabled;
    };
    MenuInputs none;
    MenuInputs idle;
    idle.hasTable = true;
    MenuInputs busyEmpty = idle;
    busyEmpty.busy = true;
    MenuInputs sheet = idle;
    sheet.sheetRows = 3;
    sheet.sheetInProgress = true;
    MenuInputs bidding = sheet;
    bidding.busy = true;
    bidding.state = 4;
    MenuInputs firstTrick = sheet;
    firstTrick.busy = true;
    firstTrick.state = 8;
    MenuInputs laterTrick = firstTrick;
    laterTrick.tricks = 3;
    MenuInputs trickDone = firstTrick;
    trickDone.state = 9;
    trickDone.tricks = 1;
    MenuInputs freeViews = laterTrick;
    freeViews.interrupted = true;
    freeViews.pointsShown = true;
    freeViews.lastTricksShown = true;
    freeViews.openHands = true;
    MenuInputs shownOnly = laterTrick; // shown, but the game was not left
    shownOnly.pointsShown = true;
    shownOnly.lastTricksShown = true;
    MenuInputs exercise = firstTrick;
    exercise.exerciseMode = true;
    MenuInputs putAway = sheet;
    putAway.busy = true;
    putAway.state = 6;
    putAway.putAwayShown = true;

    const std::vector<Case> cases = {
        {"no table", none, {GROUP_NEW_OPEN}, false},
        {"idle, empty sheet", idle, {GROUP_NEW_OPEN}, false},
        {"busy, empty sheet", busyEmpty, {}, false},
        {"sheet in progress", sheet, {GROUP_NEW_OPEN, GROUP_CONTINUE, GROUP_SAVE_PRINT}, false},
        {"bidding", bidding, {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_FREE_VIEWS}, true},
        {"first trick", firstTrick, {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAY_DOWN, GROUP_FREE_VIEWS}, true},
        {"later trick",
         laterTrick,
         {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAST_TRICK, GROUP_LAY_DOWN, GROUP_TAKE_BACK, GROUP_FREE_VIEWS},
         true},
        {"trick done", trickDone, {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAST_TRICK, GROUP_TAKE_BACK}, true},
        {"free views checked",
         freeViews,
         {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAST_TRICK, GROUP_LAY_DOWN, GROUP_TAKE_BACK, GROUP_FREE_VIEWS,
          GROUP_POINTS_CHECKED, GROUP_OPEN_HANDS_CHECKED, GROUP_LAST_TRICKS_CHECKED},
         true},
        {"shown but not left",
         shownOnly,
         {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAST_TRICK, GROUP_LAY_DOWN, GROUP_TAKE_BACK, GROUP_FREE_VIEWS},
         true},
        {"exercise", exercise, {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_LAY_DOWN, GROUP_FREE_VIEWS}, false},
        {"put away", putAway, {GROUP_SAVE_PRINT, GROUP_STOP, GROUP_FREE_VIEWS}, true},
    };
    for (const Case& c : cases) {
        const MenuStates states = menuStatesFor(c.in);
        for (int g = 0; g < MENU_GROUP_COUNT; ++g) {
            const bool expected = std::find(c.on.begin(), c.on.end(), MenuGroup(g)) != c.on.end();
            EXPECT_EQ(states.group[static_cast<std::size_t>(g)], expected) << c.what << ", group " << g;
        }
        EXPECT_EQ(states.analysisEnabled, c.analysisEnabled) << c.what;
    }
    EXPECT_TRUE(menuStatesFor(exercise).analysisChecked);
    EXPECT_FALSE(menuStatesFor(firstTrick).analysisChecked);
    MenuInputs noDiscovery;
    noDiscovery.serviceDiscovery = false;
    // A table is joined by its typed address where discovery is missing.
    EXPECT_TRUE(menuStatesFor(noDiscovery).networkEnabled);
}

TEST(MenuState, CommandIdsAreTheMenuActions)
{
    registerControlIds();
    const std::vector<std::pair<const char*, int>> names = {
        {"Spi_neu", menu::NEW_SHEET},          {"Liste_weiter", menu::CONTINUE_SHEET},
        {"Spiel_abbrechen", menu::STOP_GAME},  {"Spi_ende", menu::QUIT},
        {"Frei_voreinaus", menu::ANALYSIS},    {"Frei_kartenverteilung", menu::DISTRIBUTION},
        {"Frei_undo", menu::TAKE_BACK},        {"Opt_automatischSpielen", menu::AUTO_PLAY},
        {"Hil_skatordnung", menu::HELP_RULES}, {"Ska_info", menu::ABOUT},
        {"Liste_TB_Neu", menu::TB_NEW},        {"Liste_TB_Drucken", menu::TB_PRINT},
    };
    for (const auto& [name, id] : names)
        EXPECT_EQ(ControlIds::idOf(std::string(name)), id) << name;
}

// ---------------------------------------------------------------- help pages

TEST(HelpPages, EveryPageNamesAShippedFile)
{
    const fs::path help = fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Hilfe";
    for (bool english : {false, true}) {
        for (int page = 0; page <= 8; ++page) {
            const std::wstring name = SKAT_APPLICATION::helpFileOfPage(page, english);
            ASSERT_FALSE(name.empty()) << page;
            EXPECT_TRUE(fs::exists(help / name)) << fs::path(name).string();
        }
        EXPECT_TRUE(SKAT_APPLICATION::helpFileOfPage(9, english).empty());
        EXPECT_TRUE(SKAT_APPLICATION::helpFileOfPage(-1, english).empty());
    }
    // The bid factor has no English page: English readers get the German one.
    EXPECT_EQ(SKAT_APPLICATION::helpFileOfPage(7, true), L"einfuehrung/reizfaktor.html");
    EXPECT_EQ(SKAT_APPLICATION::helpFileOfPage(5, true), L"einfuehrung/spielwerte.en.html");
    EXPECT_EQ(SKAT_APPLICATION::helpFileOfPage(8, false), L"programmhilfe/programmhilfe.html");
}

// ---------------------------------------------------------------- first start

TEST(UserFiles, CopiesWhatIsMissingAndKeepsTheUsersFiles)
{
    const fs::path dir = scratch("userfiles");
    const fs::path resources = dir / "Ressourcen";
    writeText(resources / "Spiellisten/Beispiel.skt", "sample sheet");
    writeText(resources / "Spiellisten/Turnier/Runde1.skt", "round one");
    writeText(resources / "Kartenverteilungen/Demo.krt", "demo deal");
    const fs::path user = dir / "SKAT";
    writeText(user / "Kartenverteilungen/Demo.krt", "the user's own deal");
    fs::permissions(resources / "Spiellisten/Beispiel.skt", fs::perms::owner_read, fs::perm_options::replace);

    const UserFilesReport first = installUserFiles(resources, user);
    EXPECT_EQ(first.copied, 2);
    EXPECT_EQ(first.kept, 1);
    EXPECT_EQ(first.failed, 0);
    EXPECT_EQ(readText(user / "Spiellisten/Turnier/Runde1.skt"), "round one");
    EXPECT_EQ(readText(user / "Kartenverteilungen/Demo.krt"), "the user's own deal");
    // A copy of a read-only sample can be changed by the user.
    EXPECT_NE(fs::status(user / "Spiellisten/Beispiel.skt").permissions() & fs::perms::owner_write, fs::perms::none);

    writeText(user / "Spiellisten/Beispiel.skt", "changed by the user");
    const UserFilesReport second = installUserFiles(resources, user);
    EXPECT_EQ(second.copied, 0);
    EXPECT_EQ(second.kept, 3);
    EXPECT_EQ(readText(user / "Spiellisten/Beispiel.skt"), "changed by the user");

    // Without sample folders nothing happens.
    const UserFilesReport none = installUserFiles(dir / "missing", user);
    EXPECT_EQ(none.copied + none.kept + none.failed, 0);
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- exercises

TEST(ExerciseComments, StandBeforeTheirGames)
{
    const std::string xml = "<?xml version=\"1.0\"?><Spielliste><Namen/><Spiele>"
                            "<!-- Erste Übung: Karo mit vier Buben --><Spiel/>"
                            "<Spiel/>"
                            "<!--\n  Dritte: Null  \n--><!-- the last comment counts --><Spiel/>"
                            "</Spiele></Spielliste>";
    const std::vector<std::wstring> comments = readGameComments(xml);
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0], L"Erste Übung: Karo mit vier Buben");
    EXPECT_EQ(comments[1], L"");
    EXPECT_EQ(comments[2], L"the last comment counts");
    EXPECT_TRUE(readGameComments("<broken").empty());
    EXPECT_TRUE(readGameComments("<Spielliste/>").empty());
}

// ---------------------------------------------------------------- start-up

namespace {

// The windows the menu's commands open, by their titles; a modal one holds
// the command until it is closed.
struct MenuWindow {
    int command;
    const char* title;
    bool modal;
};

MenuWindow menuWindow(int command)
{
    static constexpr MenuWindow windows[] = {
        // clang-format off
        {menu::ABOUT, "Über Skat", false},
        {menu::HELP_PROGRAM, "SKAT Hilfe", false},
        {menu::STATISTICS, "Statistik", true},
        {menu::FREE_GAME, "Übungstisch - Freies Spiel starten", true},
        {menu::EXERCISES, "Übungspartien", false},
        {menu::DEAL_EDITOR, "Karteneditor", false},
        {menu::SHOW_SHEET, "Spielliste", false},
        {menu::BID_VALUES, "Spielwerte", false},
        // clang-format on
    };
    for (const MenuWindow& w : windows)
        if (w.command == command)
            return w;
    ADD_FAILURE() << "no window for command " << command;
    return {command, "", false};
}

} // namespace

TEST_F(StartUp, MissingLeadTablesEndTheStartCleanly)
{
    // A program whose logic files are gone: a resource folder with samples only.
    const fs::path resources = dir / "Ressourcen";
    writeText(resources / "Spiellisten/Beispiel.skt", "sample");
    const fs::path user = dir / "data/SKAT";
    writeText(user / "Spiellisten/Aktuell.skt", "the user's sheet");
    writeText(user / "Spiellisten/LfdSpiel.skt", "the user's running game");
    {
        TestApplication app;
        app.useFolders(resources, user);
        EXPECT_FALSE(app.initialize());
        EXPECT_EQ(app.reachedStep(), SKAT_APPLICATION::STEP_LEAD_TABLES);
        ASSERT_FALSE(sink->texts.empty());
        EXPECT_EQ(sink->kinds.back(), vordix::MessageKind::Error);
        // No thread was started and no table was set up.
        EXPECT_EQ(vordix::WorkerThreads::count(), 0u);
        EXPECT_FALSE(SKAT_SERVER::instance().isBusy());
        EXPECT_FALSE(app.mainWindow().isOpen());
    }
    // The user's files are as they were; the samples of a first start came before.
    EXPECT_EQ(readText(user / "Spiellisten/Aktuell.skt"), "the user's sheet");
    EXPECT_EQ(readText(user / "Spiellisten/LfdSpiel.skt"), "the user's running game");
    EXPECT_EQ(readText(user / "Spiellisten/Beispiel.skt"), "sample");
}

TEST_F(StartUp, AStaleSettingsStampCopiesNothing)
{
    const fs::path resources = dir / "Ressourcen";
    writeText(resources / "Spiellisten/Beispiel.skt", "sample");
    const fs::path user = dir / "data/SKAT";
    // The first-start mark is set, the stamp is of an older version (too short to be current).
    writeText(dir / "config/Quorvenel/SKAT.ini",
              "[Software]\nQuorvenel\\SKAT\\Preferences\\19=A\nQuorvenel\\SKAT\\Preferences\\20=A\n");
    {
        TestApplication app;
        app.useFolders(resources, user);
        EXPECT_FALSE(app.initialize());
        EXPECT_TRUE(USER_PREFS::instance().settings().firstStart);
        EXPECT_FALSE(USER_PREFS::instance().settings().freshInstall);
    }
    EXPECT_FALSE(fs::exists(user / "Spiellisten/Beispiel.skt"));
}

// ---------------------------------------------------------------- whole program

namespace {

// Whether the process handles the signal: it does once its event loop is about to run.
bool handles(qint64 pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// One run of the program (the built one unless another is given) in the
// scratch home, ended as a session end ends it (by the signal, once ready is
// true); its exit code, or below 0 when it did not start, ended before it was
// ready, did not take the signal in time or did not end.
// Starts the program in the scratch home (its data, settings and runtime
// folders under it); false when it did not start.
bool startProgram(QProcess& skat, const fs::path& home, const QStringList& arguments = {},
                  const fs::path& program = fs::path(SKAT_BINARY_DIR) / "skat/windows/Skat")
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "runtime").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    skat.setProcessEnvironment(env);
    skat.setProcessChannelMode(QProcess::MergedChannels);
    skat.start(QString::fromStdString(program.string()), arguments);
    return skat.waitForStarted(30000);
}

int runProgramOnce(const fs::path& home, int signal = SIGTERM, const std::function<bool()>& ready = {},
                   const fs::path& program = fs::path(SKAT_BINARY_DIR) / "skat/windows/Skat")
{
    QProcess skat;
    if (!startProgram(skat, home, {}, program))
        return -1;
    const qint64 pid = skat.processId();
    bool ended = false;
    if (!within(60000, [&] {
            ended = skat.waitForFinished(0);
            return ended || (handles(pid, signal) && (!ready || ready()));
        }))
        return -2;
    if (ended)
        return -5;
    ::kill(static_cast<pid_t>(pid), signal);
    if (!skat.waitForFinished(60000))
        return -3;
    return skat.exitStatus() == QProcess::NormalExit ? skat.exitCode() : -4;
}

} // namespace

namespace {

// What happens to a file name in a folder: opens of the file and files
// renamed to its name (the way a save replaces it).
class FolderWatch {
public:
    FolderWatch(const fs::path& folder, std::string name) : fd_(::inotify_init1(IN_NONBLOCK)), name_(std::move(name))
    {
        ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(fd_); }
    // Events since the last call: {opens, replacements}.
    std::pair<int, int> events()
    {
        int opens = 0, replaced = 0;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        ssize_t n = 0;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name_ == event->name) {
                    opens += (event->mask & IN_OPEN) != 0;
                    replaced += (event->mask & IN_MOVED_TO) != 0;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return {opens, replaced};
    }

private:
    int fd_;
    std::string name_;
};

} // namespace

// Two starts for one home (two clicks on the menu entry): the second hands
// its command line to the first and ends without a table of its own, which
// would save over the first one's games. A copy that was killed keeps no
// later start out.
TEST_F(StartUp, ASecondStartForTheSameHomeEndsAndAKilledFirstKeepsNoStartOut)
{
    const fs::path home = dir / "Jürgen Müller";
    QProcess first;
    ASSERT_TRUE(startProgram(first, home));
    ASSERT_TRUE(within(60000, [&] { return handles(first.processId(), SIGTERM); })) << first.readAll().toStdString();

    for (const QStringList& arguments :
         {QStringList{},
          QStringList{"--OPEN", QString::fromStdString((home / "data/SKAT/Spiellisten/Aktuell.skt").string())}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess second;
        ASSERT_TRUE(startProgram(second, home, arguments));
        bool tableOpened = false;
        ASSERT_TRUE(within(120000, [&] {
            tableOpened = tableOpened || handles(second.processId(), SIGTERM);
            // No event loop runs here: only a wait lets QProcess see the end.
            return second.waitForFinished(0) || second.state() == QProcess::NotRunning;
        })) << "the second start runs on";
        EXPECT_FALSE(tableOpened) << "the second start came as far as its own table";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(runProgramOnce(home), 0) << "the next start after the killed one";
}

TEST_F(StartUp, ARunReadsTheSettingsFileOnceWhateverItsSize)
{
    // A first run makes the user's settings; 60,000 values of no use grow
    // them to some 6 MB. The next run (its start, the crash report's
    // preparation, its end) reads the file once and writes nothing back.
    ASSERT_EQ(runProgramOnce(dir), 0);
    const fs::path file = dir / "config/Quorvenel/SKAT.ini";
    std::string settings = readText(file);
    ASSERT_NE(settings.find("[Software]\n"), std::string::npos);
    for (int i = 0; i < 60000; ++i)
        settings += "Quorvenel\\SKAT\\Preferences\\Alt" + std::to_string(i) + "=" + std::string(80, 'x') + "\n";
    writeText(file, settings);
    FolderWatch watch(file.parent_path(), "SKAT.ini");
    ASSERT_EQ(runProgramOnce(dir), 0);
    EXPECT_EQ(watch.events(), std::make_pair(1, 0)) << "{opens, replacements}";
    EXPECT_EQ(readText(file), settings);
}

namespace {

// A start that ends at the computer player's tables, after the settings: its
// first message is the settings file's, a warning, told once; then the
// check of what the preferences hold.
void expectToldFirstAtStart(const fs::path& home, const testsupport::RecordingMessageSink& sink,
                            const std::wstring& told, const std::function<void(const USER_PREFS&)>& check)
{
    const fs::path resources = home / "Ressourcen";
    writeText(resources / "Spiellisten/Beispiel.skt", "sample");
    TestApplication app;
    app.useFolders(resources, home / "data/SKAT");
    EXPECT_FALSE(app.initialize());
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts[0], told);
    EXPECT_EQ(sink.kinds[0], vordix::MessageKind::Warning);
    EXPECT_EQ(std::count(sink.texts.begin(), sink.texts.end(), told), 1);
    check(USER_PREFS::instance());
}

} // namespace

TEST_F(StartUp, ADamagedSettingsFileIsSetAsideAndToldOnce)
{
    const fs::path file = dir / "config/Quorvenel/SKAT.ini";
    const std::string damaged = "[Software]\nQuorvenel\\SKAT\\Preferences\\26=B\n\x01\x02 kaputt\n[offen\n";
    writeText(file, damaged);
    const std::wstring told = skat::formatText(TextKey::Alert_Einstellungen_beiseitegelegt,
                                               {vordix::wideFromPath(file), vordix::wideFromPath(file) + L".unlesbar"});
    expectToldFirstAtStart(dir, *sink, told, [](const USER_PREFS& prefs) {
        EXPECT_EQ(prefs.settings().playStyle, 2) << "what could be read stays";
        EXPECT_EQ(prefs.settings().tableTheme, USER_PREFS::THEME_PUB) << "the rest is at its default";
    });
    // The damaged file as it was, and in its place what could be read of it:
    // the next start has nothing to tell.
    EXPECT_EQ(readText(fs::path(file) += ".unlesbar"), damaged);
    EXPECT_FALSE(vordix::IniSettings(readText(file)).damaged());
    EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt);
}

// The program started by a user whose home folder carries the user's name,
// and installed in a folder that does: it reads its resources, copies its
// samples (the deal editor's "Demo.krt"), takes up the sheet and the running
// game, and quits as a session end quits it.
TEST_F(StartUp, AUsersNameInTheHomeAndInTheInstallFolder)
{
    const fs::path built = fs::path(SKAT_BINARY_DIR) / "skat/windows";
    for (const std::wstring& name : testsupport::USER_NAMES) {
        const std::string utf8 = vordix::toUtf8(name);
        SCOPED_TRACE(utf8);
        const fs::path home = dir / utf8;
        ASSERT_EQ(runProgramOnce(home), 0) << "in a home named so";
        EXPECT_TRUE(fs::exists(home / "data/SKAT/Kartenverteilungen/Demo.krt"));
        EXPECT_TRUE(fs::exists(home / "config/Quorvenel/SKAT.ini"));

        // The program finds its resources beside itself.
        const fs::path installed = dir / "Programme" / utf8;
        fs::create_directories(installed);
        std::error_code linked;
        fs::create_hard_link(built / "Skat", installed / "Skat", linked);
        if (linked)
            fs::copy_file(built / "Skat", installed / "Skat");
        fs::create_directory_symlink(built / "Ressourcen", installed / "Ressourcen");
        ASSERT_EQ(runProgramOnce(dir / "Gast", SIGTERM, {}, installed / "Skat"), 0) << "installed in a folder named so";
        EXPECT_TRUE(fs::exists(dir / "Gast/data/SKAT/Kartenverteilungen/Demo.krt"));
        fs::remove_all(dir / "Gast");
    }
}

TEST_F(StartUp, ASettingsFileTooLargeIsSetAsideUnreadAndToldOnce)
{
    const fs::path file = dir / "config/Quorvenel/SKAT.ini";
    writeText(file, "[Software]\nQuorvenel\\SKAT\\Preferences\\26=B\n");
    const std::uintmax_t size = 100u * 1024 * 1024;
    fs::resize_file(file, size);
    const std::wstring told =
        skat::formatText(TextKey::Alert_Einstellungen_zu_gross,
                         {vordix::wideFromPath(file), static_cast<int>(vordix::MAX_SETTINGS_FILE_SIZE >> 20),
                          vordix::wideFromPath(file) + L".unlesbar"});
    expectToldFirstAtStart(dir, *sink, told, [](const USER_PREFS& prefs) {
        EXPECT_EQ(prefs.settings().playStyle, 1) << "nothing of it was read";
    });
    // The file as it was, and in its place the few settings of this start.
    EXPECT_EQ(fs::file_size(fs::path(file) += ".unlesbar"), size);
    EXPECT_LT(fs::file_size(file), 4096u);
    EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt);
}

// A settings file the user may not read (root's, from a run under sudo) is
// not replaced by the defaults: it is set aside unread, and the start says
// so in the program's language.
TEST_F(StartUp, ASettingsFileTheUserMayNotReadIsSetAsideUnreadAndToldOnce)
{
    const fs::path file = dir / "config/Quorvenel/SKAT.ini";
    const std::string theirs = "[Software]\nQuorvenel\\SKAT\\Preferences\\26=B\n";
    writeText(file, theirs);
    testsupport::giveToUser(dir);
    testsupport::closeToUser(file);
    const fs::path kept = fs::path(file) += ".unlesbar";
    const std::wstring told = skat::formatText(TextKey::Alert_Einstellungen_nicht_lesbar,
                                               {vordix::wideFromPath(file), vordix::wideFromPath(kept)});
    {
        const testsupport::AsOtherUser user;
        expectToldFirstAtStart(dir, *sink, told, [](const USER_PREFS& prefs) {
            EXPECT_EQ(prefs.settings().playStyle, 1) << "nothing of it was read";
        });
    }
    testsupport::openAgain(kept);
    EXPECT_EQ(readText(kept), theirs);
    EXPECT_EQ(vordix::takeSettingsSetAside(), std::nullopt);
}

TEST_F(StartUp, TheFirstStartCopiesTheSamplesAndTheSecondNothing)
{
    const fs::path samples = dir / "data/SKAT";
    ASSERT_EQ(runProgramOnce(dir), 0);
    // Preferences were saved, the samples copied.
    EXPECT_TRUE(fs::exists(dir / "config/Quorvenel/SKAT.ini"));
    for (const char* file : {"Spiellisten/Beispielliste.skt", "Kartenverteilungen/Demo.krt"})
        EXPECT_TRUE(fs::exists(samples / file)) << file;

    writeText(samples / "Spiellisten/Beispielliste.skt", "the user's own list");
    fs::remove(samples / "Kartenverteilungen/Demo.krt");
    ASSERT_EQ(runProgramOnce(dir), 0);
    EXPECT_EQ(readText(samples / "Spiellisten/Beispielliste.skt"), "the user's own list");
    EXPECT_FALSE(fs::exists(samples / "Kartenverteilungen/Demo.krt"));
}

// Ended from outside in the middle of a game (the session ends, the
// system shuts down), the program asks nothing: it saves and ends at once,
// and the game stays saved where it stood, to resume at the next start.
TEST_F(StartUp, ATerminationSignalMidGameEndsWithoutAQuestionAndKeepsTheGame)
{
    const fs::path sheets = dir / "data/SKAT/Spiellisten";
    VORDIX_FOLDER folder;
    folder.setPath(WIN_FILEPATH::fromFsPath(sheets));
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::create_directories(sheets);
        fs::remove(dir / "config/Quorvenel/SKAT.ini");
        // A game in its bidding, as the table saved it.
        SavedRunningGame bidding;
        bidding.cards.reset();
        bidding.cards.pile.setVh(SEAT_1);
        bidding.cards.deal();
        bidding.stateIndex = STATE_REIZEN;
        LAUFENDES_SPIEL_DOKUMENT saved;
        saved.setGame(bidding);
        saved.setFile(VORDIX_FILE(folder, L"LfdSpiel.skt"));
        ASSERT_TRUE(saved.save());
        // The game loop saves the game again as it takes it up: it runs.
        FolderWatch watch(sheets, "LfdSpiel.skt");
        bool resumed = false;
        ASSERT_EQ(runProgramOnce(dir, signal, [&] { return resumed = resumed || watch.events().second > 0; }), 0);
        LAUFENDES_SPIEL_DOKUMENT kept;
        ASSERT_EQ(kept.open(VORDIX_FILE(folder, L"LfdSpiel.skt")), 0);
        EXPECT_EQ(kept.game().stateIndex, STATE_REIZEN);
        EXPECT_TRUE(kept.game().cards.isConsistent());
        EXPECT_TRUE(fs::exists(dir / "config/Quorvenel/SKAT.ini")) << "the settings are saved";
    }
}

// The menu follows the table's own steps, not only the user's input: once
// the first trick of a free game is taken (the user's card played with the
// mouse, the rest by the computers) the take-back entry, which Ctrl+Z
// triggers, is offered at once, with no key or click in between that would
// refresh the menu; the first press takes the move back.
TEST_F(StartUp, TheTakeBackEntryIsOfferedAsSoonAsATrickIsTaken)
{
    TestApplication app;
    ASSERT_TRUE(startWithoutGame(app));
    SKATTISCH_SERVER* table = SKAT_SERVER::instance().serverTable();
    ASSERT_NE(table, nullptr);
    auto* frame = dynamic_cast<QWidget*>(app.mainWindow().implementor().get());
    ASSERT_NE(frame, nullptr);
    QAction* undo = frame->findChild<QAction*>("Frei_undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    app.afterMessage(); // as after the user's last click
    EXPECT_FALSE(undo->isEnabled()) << "no game";
    // The table as the game loop leaves it after the first trick, and its
    // step reaching the window (the queue worker's part of it).
    table->changeState([&](TableState& state) {
        state.cards.pile.setVh(SEAT_1);
        STICH trick;
        for (CardId id : {CardId(11), CardId(21), CardId(31)})
            trick.addCard(id);
        state.cards.pile.addToParty(PARTY_DECLARER, trick, SEAT_1, SEAT_1);
        state.modus.setFreeGame(true);
        table->setCurrentIndex(STATE_KARTE_AUSSPIELEN);
    });
    tableWindows()->refreshMainWindow(*table);
    QCoreApplication::processEvents();
    EXPECT_TRUE(undo->isEnabled()) << "offered once the trick is taken";
    undo->trigger();
    EXPECT_TRUE(table->requests().takeBackRequested()) << "the first press takes back";
    table->requests().clearTakeBack();
    table->changeState([&](TableState& state) {
        state.cards = SPIELKARTEN();
        table->setCurrentIndex(STATE_NONE);
    });
    app.shutdown();
}

TEST(SampleFiles, ExerciseListsHoldADozenCommentedGames)
{
    const fs::path folder = fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien";
    for (const char* name : {"uebungsliste.de.skt", "uebungsliste.en.skt"}) {
        LISTE list;
        VORDIX_FOLDER where;
        where.setPath(WIN_FILEPATH::fromFsPath(folder));
        ASSERT_EQ(list.open(VORDIX_FILE(where, vordix::fromUtf8(name))), 0) << name;
        EXPECT_EQ(list.rowCount(), 12) << name;
        const std::vector<std::wstring> comments = readGameComments(readText(folder / name));
        ASSERT_EQ(comments.size(), 12u) << name;
        for (int i = 0; i < list.rowCount(); ++i) {
            EXPECT_FALSE(comments[static_cast<std::size_t>(i)].empty()) << name << " " << i;
            EXPECT_TRUE(list.rowAt(i).deal.isValid()) << name << " " << i;
        }
    }
}

TEST_F(StartUp, AWholeStartShowsTheTableAndQuitSavesTheRunningGame)
{
    const fs::path user = dir / "data/SKAT";
    TestApplication app;
    app.useFolders({}, user);
    ASSERT_TRUE(app.initialize());
    EXPECT_EQ(app.reachedStep(), SKAT_APPLICATION::STEP_DONE);
    EXPECT_TRUE(fs::exists(user / "Spiellisten/Beispielliste.skt"));
    // The window opener shows the main window once the GUI thread runs.
    ASSERT_TRUE(within(20000, [&] {
        QCoreApplication::processEvents();
        return app.mainWindow().implementor() && app.mainWindow().implementor()->isVisible();
    }));
    EXPECT_NE(windowServerDialogs(), nullptr);
    MenuInputs idle = app.menuInputs();
    EXPECT_TRUE(idle.hasTable);
    EXPECT_EQ(idle.state, 0);

    VORDIX_MESSAGE start(MESSAGE_COMMAND);
    start.commandId = menu::NEW_SHEET;
    app.executeCommand(start);
    ASSERT_TRUE(within(20000, [&] {
        QCoreApplication::processEvents();
        return app.menuInputs().state >= STATE_REIZEN;
    }));
    const MenuStates playing = menuStatesFor(app.menuInputs());
    EXPECT_TRUE(playing.group[GROUP_STOP]);
    EXPECT_FALSE(playing.group[GROUP_NEW_OPEN]);

    app.shutdown();
    EXPECT_TRUE(app.isShutDown());
    EXPECT_FALSE(SKAT_SERVER::instance().isBusy());
    // The game stays saved where it stood and resumes at the next start.
    const std::string running = readText(user / "Spiellisten/LfdSpiel.skt");
    EXPECT_NE(running.find("ZUSTANDINDEX"), std::string::npos);
    EXPECT_EQ(running.find("ZUSTANDINDEX=\"0\""), std::string::npos);
}

// The menu's commands of the aids and information open their windows; none
// of them answers that it is not available yet. Modal dialogs are closed as
// they come (the free game then starts nothing).
TEST_F(StartUp, TheAidsAndInformationCommandsOpenTheirWindows)
{
    TestApplication app;
    ASSERT_TRUE(startWithoutGame(app));
    sink->clear();
    std::vector<QString> modal;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            modal.push_back(open->windowTitle());
            open->close();
        }
    });
    closer.start(20);
    const auto shown = [](const char* title) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title))
                return true;
        return false;
    };
    for (int opened :
         {menu::ABOUT, menu::HELP_PROGRAM, menu::STATISTICS, menu::FREE_GAME, menu::EXERCISES, menu::DEAL_EDITOR}) {
        const MenuWindow c = menuWindow(opened);
        SCOPED_TRACE(c.title);
        modal.clear();
        VORDIX_MESSAGE command(MESSAGE_COMMAND);
        command.commandId = c.command;
        app.executeCommand(command);
        QCoreApplication::processEvents();
        if (c.modal)
            EXPECT_EQ(modal, std::vector<QString>{QString::fromUtf8(c.title)});
        else
            EXPECT_TRUE(shown(c.title));
    }
    EXPECT_FALSE(SKAT_SERVER::instance().isBusy()) << "the closed free-game dialog started nothing";
    // The commands that need a game say nothing without one; none says "not yet".
    for (int command : {menu::ANALYSIS, menu::POINTS, menu::LAST_TRICKS, menu::OPEN_HANDS, menu::TAKE_BACK,
                        menu::LAY_DOWN, menu::AUTO_PLAY, menu::HELP_INTRODUCTION, menu::HELP_RULES}) {
        VORDIX_MESSAGE message(MESSAGE_COMMAND);
        message.commandId = command;
        app.executeCommand(message);
    }
    closer.stop();
    for (const std::wstring& text : sink->texts)
        EXPECT_NE(text, skat::text(TextKey::Alert_Noch_nicht_verfuegbar));
    app.shutdown();
}

// In full screen an Escape that reaches the table (as after "Nachspielen"
// in a history window, whose click leaves the keys to the table) closes the
// program's window standing in front first, one a press; only then does it
// leave full screen.
TEST_F(StartUp, EscapeOnTheTableClosesTheWindowsInFrontBeforeLeavingFullScreen)
{
    TestApplication app;
    ASSERT_TRUE(startWithoutGame(app));
    app.mainWindow().fullScreenChanged(true);
    USER_PREFS::instance().setFullScreen(true);
    const auto shown = [](const char* title) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8(title)))
                return true;
        return false;
    };
    const char* sheet = menuWindow(menu::SHOW_SHEET).title;
    const char* editor = menuWindow(menu::DEAL_EDITOR).title;
    for (int opened : {menu::SHOW_SHEET, menu::DEAL_EDITOR}) {
        VORDIX_MESSAGE command(MESSAGE_COMMAND);
        command.commandId = opened;
        app.executeCommand(command);
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown(sheet));
    ASSERT_TRUE(shown(editor));
    const auto escape = [&] {
        VORDIX_MESSAGE key(MESSAGE_KEY);
        key.keyCode = 27;
        app.mainWindow().onMessage(key);
        QCoreApplication::processEvents();
    };
    escape();
    EXPECT_EQ(shown(sheet) + shown(editor), 1) << "one window closed";
    EXPECT_TRUE(USER_PREFS::instance().settings().fullScreen);
    escape();
    EXPECT_FALSE(shown(sheet) || shown(editor));
    EXPECT_TRUE(USER_PREFS::instance().settings().fullScreen);
    escape();
    EXPECT_FALSE(USER_PREFS::instance().settings().fullScreen) << "no window in front: full screen ends";
    app.shutdown();
}

// Escape closes every dialog and tool window of the menu as its frame's
// close button would, whichever of its controls has the focus: the key
// goes to the control a user would have clicked last (the window itself
// when it has none).
TEST_F(StartUp, EscapeClosesEveryDialogAndToolWindowAsItsFrameWould)
{
    TestApplication app;
    ASSERT_TRUE(startWithoutGame(app));
    const auto window = [](const char* title) -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(QString::fromUtf8(title)))
                return w;
        return nullptr;
    };
    // Every control of the window that takes the focus, and the window.
    const auto targets = [](QWidget* w) {
        std::vector<QWidget*> found{w};
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->window() == w && child->isVisibleTo(w) && child->focusPolicy() != Qt::NoFocus)
                found.push_back(child);
        return found;
    };
    for (int opened : {menu::ABOUT, menu::STATISTICS, menu::EXERCISES, menu::DEAL_EDITOR, menu::SHOW_SHEET,
                       menu::HELP_PROGRAM, menu::BID_VALUES}) {
        const MenuWindow c = menuWindow(opened);
        SCOPED_TRACE(c.title);
        std::size_t shownTargets = 0;
        for (std::size_t i = 0; i == 0 || i < shownTargets; ++i) {
            bool closedByEscape = false;
            QString targetName;
            const auto escape = [&] {
                QWidget* w = window(c.title);
                if (!w)
                    return;
                const std::vector<QWidget*> all = targets(w);
                shownTargets = all.size();
                QWidget* target = all[std::min(i, all.size() - 1)];
                targetName = target->metaObject()->className() + QStringLiteral(" ") + target->objectName();
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Escape);
                closedByEscape = !w->isVisible();
                if (!closedByEscape)
                    w->close();
            };
            if (c.modal)
                QTimer::singleShot(50, escape);
            VORDIX_MESSAGE command(MESSAGE_COMMAND);
            command.commandId = c.command;
            app.executeCommand(command);
            QCoreApplication::processEvents();
            if (!c.modal)
                escape();
            ASSERT_GT(shownTargets, 0u) << "the window was not shown";
            EXPECT_TRUE(closedByEscape) << "Escape on " << targetName.toStdString();
        }
    }
    app.shutdown();
}
