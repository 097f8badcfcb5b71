/*
 * Runs the program's life cycle. initialize goes through numbered start steps and records each one
 * in reachedStep_: texts, preferences, card images, user files and lead tables, then the windows
 * and their callbacks, the local table server, and two worker threads, one for data loading and
 * one for opening the window. executeCommand routes menu and file-open messages to the server's
 * commands, the dialogs, the table aids and the help. Afterwards followTable and afterMessage
 * rebuild the menu state from a snapshot of the table and write only the groups that changed,
 * using menuCache_. shutdown stops the game loop, saves the sheet, the running game and the
 * preferences, closes the windows and quits.
 */
#include "skat/shell/SkatApplication.h"

#include "skat/app/Bilder.h"
#include "skat/app/DocumentTextsFromTable.h"
#include "skat/app/LogicTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/AnswerCheck.h"
#include "skat/engine/Player.h"
#include "skat/engine/Skattisch.h"
#include "skat/logic/CharakterCreator.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/LeadTables.h"
#include "skat/logic/PreplayTables.h"
#include "skat/net/GameMessages.h"
#include "skat/net/SkatNetworkMessage.h"
#include "skat/net/SkatServer.h"
#include "skat/net/TableDiscovery.h"
#include "skat/shell/MenuCommands.h"
#include "skat/shell/ShellServices.h"
#include "skat/shell/UserFiles.h"
#include "skat/ui/DialogHilfestellungen.h"
#include "skat/ui/DialogSpielAbkuerzen.h"
#include "skat/ui/FensterSkatTableWindows.h"
#include "skat/ui/LocalTableServer.h"
#include "skat/ui/TableAids.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableDialogs.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/WindowServerDialogs.h"
#include "vordix/Message.h"
#include "vordix/MessageSink.h"
#include "vordix/Preference.h"
#include "vordix/Screen.h"
#include "vordix/SettingsFile.h"
#include "vordix/Stream.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"
#include "vordix/WorkerThreads.h"
#include "vordix/windows/GuiThread.h"

#include <ctime>
#include <optional>

namespace {

// The one application object. instance creates it on first use; the constructor registers each new
// object here, and the destructor clears the pointer.
SKAT_APPLICATION* g_application = nullptr;
// Kept outside the application object so that the data-loading thread can hold its own shared
// reference for as long as it runs.
std::shared_ptr<SHELL_TABLE_SERVICES> g_tableServices;

std::filesystem::path defaultResources() { return WIN_FILEPATH::toFsPath(skat::resourceFolder().path()); }

std::filesystem::path defaultUserFolder() { return WIN_FILEPATH::toFsPath(skat::userDataFolder().path()); }

// Chooses one of six texts. notReadable takes precedence over tooLarge, and an empty keptAs
// selects the "bleibt" variant, in which no copy was kept aside. Example: a file that is too large
// and was kept aside as a copy gives Alert_Einstellungen_zu_gross, with the size limit in
// megabytes.
std::wstring settingsSetAsideText(const vordix::SettingsSetAside& aside)
{
    // The size limit in whole megabytes; the integer division rounds down.
    const int megabytes = static_cast<int>(vordix::MAX_SETTINGS_FILE_SIZE / (1024 * 1024));
    if (aside.notReadable)
        return aside.keptAs.empty()
                   ? skat::formatText(TextKey::Alert_Einstellungen_nicht_lesbar_bleibt, {aside.file})
                   : skat::formatText(TextKey::Alert_Einstellungen_nicht_lesbar, {aside.file, aside.keptAs});
    if (aside.keptAs.empty())
        return aside.tooLarge ? skat::formatText(TextKey::Alert_Einstellungen_zu_gross_bleibt,
                                                 {aside.file, megabytes, skat::saveCauseText(aside.error)})
                              : skat::formatText(TextKey::Alert_Einstellungen_beschaedigt_bleibt,
                                                 {aside.file, skat::saveCauseText(aside.error)});
    if (!aside.tooLarge)
        return skat::formatText(TextKey::Alert_Einstellungen_beiseitegelegt, {aside.file, aside.keptAs});
    return skat::formatText(TextKey::Alert_Einstellungen_zu_gross, {aside.file, megabytes, aside.keptAs});
}

} // namespace

// ---------------------------------------------------------------- object

SKAT_APPLICATION& SKAT_APPLICATION::instance()
{
    // Creates an object only when none is registered; an object built elsewhere has already
    // registered itself and is returned.
    if (!g_application)
        g_application = new SKAT_APPLICATION;
    return *g_application;
}

SKAT_APPLICATION::SKAT_APPLICATION() : mainWindow_(*this)
{
    g_application = this;
    // Every menu group counts as on at first, so the first applyMenuStates writes out only the
    // groups that come out off.
    menuCache_.fill(true);
}

SKAT_APPLICATION::~SKAT_APPLICATION()
{
    // The table's game loop and queue worker end before the windows they
    // report to go away.
    if (tableAccess_)
        tableAccess_->stop();
    // The server dialogs and the table server go before the services. The services are removed
    // only if installServices ran.
    serverDialogs_.reset();
    installTableServer(nullptr);
    if (servicesInstalled_) {
        installTableServices(nullptr);
        installSheetServices(nullptr);
        g_tableServices.reset();
    }
    // The global is cleared only while it still points at this object.
    if (g_application == this)
        g_application = nullptr;
}

// ---------------------------------------------------------------- start-up

bool SKAT_APPLICATION::fail(StartStep step, const std::wstring& message)
{
    // Keeps the failing step in reachedStep_, shows the message as an error, asks the platform to
    // quit and returns false, so a caller can return fail(...) directly.
    reachedStep_ = step;
    vordix::showMessage(vordix::MessageKind::Error, message);
    if (implementor())
        implementor()->quit();
    return false;
}

void SKAT_APPLICATION::installServices()
{
    g_tableServices = std::make_shared<SHELL_TABLE_SERVICES>(implementor(), random, randomMutex);
    installTableServices(g_tableServices);
    installSheetServices(std::make_shared<SHELL_SHEET_SERVICES>());
    servicesInstalled_ = true;
}

bool SKAT_APPLICATION::initialize()
{
    // An empty folder means none was given; the defaults come from the skat folder helpers.
    if (resourceFolder.empty())
        resourceFolder = defaultResources();
    if (userFolder.empty())
        userFolder = defaultUserFolder();

    // 1. The texts and the computer player's bidding tables.
    reachedStep_ = STEP_TEXTS;
    // A text file that cannot be read was reported; the built-in texts stand in.
    SKAT_TEXT::instance();
    skat::installEngineTextsFromTable();
    skat::installDocumentTextsFromTable();
    skat::installLogicTextsFromTable();
    VL_TABELLEN::instance();
    registerComputerLogic();

    // 2. The stored preferences.
    reachedStep_ = STEP_PREFERENCES;
    USER_PREFS& prefs = USER_PREFS::instance();
    prefs.load();
    // A damaged or too large settings file, or one the user may not read,
    // was kept aside when it was first read (or left, and not written over).
    if (const std::optional<vordix::SettingsSetAside> aside = vordix::takeSettingsSetAside())
        vordix::showMessage(vordix::MessageKind::Warning, settingsSetAsideText(*aside));
    // Applied after load, so the stored play style and memory reach the computer players.
    setComputerPlayStyle(prefs.settings().playStyle);
    setComputerMemory(prefs.settings().memory);
    if (implementor())
        implementor()->reserved(0, 0); // theme colours: no use on this platform

    // 3. The card sets and their images.
    reachedStep_ = STEP_CARD_SETS;
    BILDER::instance().initialize();

    // 4. A first start gives the user the sample files.
    reachedStep_ = STEP_USER_FILES;
    // The sample files are copied from the resource folder into the user folder only when the
    // preferences mark a fresh install.
    if (prefs.settings().freshInstall)
        installUserFiles(resourceFolder, userFolder);

    // 5. The computer player's lead tables.
    reachedStep_ = STEP_LEAD_TABLES;
    // Of these steps, only the lead tables can end the start: fail quits the application and
    // initialize returns false.
    if (!leadTables.loadFromPreferences(prefs, resourceFolder / "Spiellogik"))
        return fail(STEP_LEAD_TABLES, skat::text(TextKey::Alert_SKAT_konnte_nicht_starten));
    // The seed is the current time in whole seconds, so two starts within the same second draw the
    // same sequence.
    random.setSeed(static_cast<std::uint32_t>(std::time(nullptr)));

    // 6. The windows' platform parts.
    reachedStep_ = STEP_WINDOWS;
    installServices();
    mainWindow_.create();
    installTableWindowsFor(mainWindow_);
    tricksWindow.create();
    exerciseCourse.create();
    sheetWindow.create();
    // The sheet window's toolbar commands go through executeCommand, just like menu commands.
    sheetWindow.setCommandSink([this](VORDIX_MESSAGE& message) { executeCommand(message); });
    sheetWindow.setPrinter([](const LISTE& sheet) { return sheetServices()->exportPdf(sheet); });
    {
        VORDIX_FOLDER deals;
        deals.setPath(WIN_FILEPATH::fromFsPath(userFolder / "Kartenverteilungen"));
        // The deal editor starts with Demo.krt in the user's Kartenverteilungen folder.
        dealEditor.setDealFile(VORDIX_FILE(deals, L"Demo.krt"));
    }
    dealEditor.create();
    // One callback serves the tricks window, the exercise course and the history window: it loads
    // the deal into the editor and opens the editor.
    const auto editDeal = [this](const KARTENVERTEILUNG& deal) {
        dealEditor.setDistribution(deal);
        dealEditor.open();
    };
    tricksWindow.setDealEditor(editDeal);
    exerciseCourse.setDealEditor(editDeal);
    sheetWindow.historyWindow().setDealEditor(editDeal);
    aboutDialog.setHelpOpener([this](HelpPage page) { showHelp(page); });
    // The first action (play) replays the exercise; the second (course) loads the exercise and
    // then shows the course window.
    exerciseDialog.setActions([this](LISTE& list, int index) { exerciseCourse.showExerciseForReplay(list, index); },
                              [this](LISTE& list, int index) {
                                  exerciseCourse.showExercise(list, index);
                                  exerciseCourse.show();
                              });
    SERVER_WINDOWS windows;
    windows.sheetWindow = &sheetWindow;
    windows.tricksWindow = &tricksWindow;
    windows.editDeal = editDeal;
    windows.exerciseDialog = [this] { runExerciseDialog(); };
    // The seat argument is not used; the seat chosen in the dialog is returned as an int.
    windows.freeGameDialog = [this](Seat) { return static_cast<int>(runFreeGameDialog()); };
    // Both network dialogs exist before the callbacks below are handed out, and the callbacks
    // dereference them when called.
    hostDialog = std::make_unique<DIALOG_NETZ_SPIEL_EINLEITEN>(&mainWindow_, SKAT_SERVER::instance());
    joinDialog = std::make_unique<DIALOG_NETZ_SPIEL_TEILNEHMEN>(&mainWindow_, SKAT_SERVER::instance());
    windows.hostDialog = [this] { return hostDialog->run(); };
    windows.joinDialog = [this] { return joinDialog->run(); };
    // Each seating change refreshes both network dialogs and the seats' hands and pictures, and
    // starts a hosted game once its seats are complete.
    windows.networkSeatsChanged = [this] {
        hostDialog->updateSeats();
        joinDialog->fillSeatLines();
        // The seats' hands and pictures follow the seating.
        mainWindow_.views().attachSeats();
        mainWindow_.seatPicturesChanged();
        startHostedGameWhenComplete(SKAT_SERVER::instance(), networkStart);
    };
    windows.endJoinDialog = [this](int) { return joinDialog->endForGame(); };
    serverDialogs_ = installWindowServerDialogs(windows);

    // 7. The current sheet and the running game; a game stopped in the
    // middle resumes at once.
    reachedStep_ = STEP_RUNNING_GAME;
    SKAT_SERVER& server = SKAT_SERVER::instance();
    // Game messages from other programs are handled on the GUI thread.
    server.setMessagePosting([this](PostedMessage message) { postMessage(message); });
    // Hosted tables are advertised over DNS-SD where its library is installed.
    installTableAdvertising();
    // Kept in tableAccess_ so the destructor can stop it. loadRunningGame resumes a game that was
    // interrupted; the sheet window is then refreshed, which does nothing while that window is
    // closed.
    tableAccess_ = std::make_shared<LOCAL_TABLE_SERVER>(server);
    installTableServer(tableAccess_);
    tableAccess_->loadRunningGame();
    refreshSheetWindow();

    // 8. High scores and the game history for the computer players' profiles.
    reachedStep_ = STEP_DATA_LOADING;
    // The loading runs on a worker thread; the start does not wait for it.
    startDataLoading();

    // 9. The exercise list of the language, the help folder.
    reachedStep_ = STEP_EXERCISES;
    // Without a platform implementor, the German exercise list is used.
    const bool english = implementor() && implementor()->isEnglish();
    VORDIX_FOLDER exercises;
    exercises.setPath(WIN_FILEPATH::fromFsPath(resourceFolder / "Uebungspartien"));
    exerciseDialog.loadGames(VORDIX_FILE(exercises, english ? L"uebungsliste.en.skt" : L"uebungsliste.de.skt"));
    // An exercise resumed above speaks this start's language, however it
    // was saved.
    if (SKATTISCH_SERVER* table = server.serverTable())
        table->changeState([this](TableState& state) {
            // The record's texts are replaced only when takeExerciseTexts matches the running game
            // against the freshly loaded list and the record has texts.
            if (state.modus.takeExerciseTexts(exerciseDialog.list()) && state.record.hasTexts())
                state.record.texts() = state.modus.storedGame().record.texts();
        });
    helpFolder.setPath(WIN_FILEPATH::fromFsPath(resourceFolder / "Hilfe"));

    // 10. The screen: too low a screen ends the start; a small one plays
    // in full screen.
    reachedStep_ = STEP_SCREEN;
    // Example: a screen height of 700 switches to full screen; 500 shows the message and quits; a
    // height of 0 (unknown) changes nothing.
    placeForScreen();

    // 11. The main window opens once the event loop runs.
    reachedStep_ = STEP_WINDOW_OPENER;
    // The opener runs on a worker thread. A pending network start (kind other than NONE) is passed
    // back to the GUI thread after the window is shown.
    vordix::WorkerThreads::start("window opener", [this](std::stop_token) {
        mainWindow_.show();
        if (networkStart.kind != NetworkStart::NONE)
            runOnGuiThread([this] { runNetworkStart(SKAT_SERVER::instance(), networkStart); });
    });
    // Reached only on success; after a failure, reachedStep_ keeps the step that failed.
    reachedStep_ = STEP_DONE;
    return true;
}

void SKAT_APPLICATION::startDataLoading()
{
    SKAT_SERVER& server = SKAT_SERVER::instance();
    // Each sheet the history loads teaches the profile store. The feeder is set before the loading
    // thread starts, so every loaded sheet reaches it.
    server.history().setProfileFeeder([](const LISTE& sheet) { profileStore().learnFromSheet(sheet); });
    // The copy keeps the services alive while the thread runs, even if the application resets the
    // global.
    std::shared_ptr<SHELL_TABLE_SERVICES> services = g_tableServices;
    vordix::WorkerThreads::start("data loading", [services, &server](std::stop_token) {
        if (services)
            services->loadHighScores();
        server.history().loadData();
        // The store is marked loaded with whatever the history reports, which may be false.
        profileStore().setLoaded(server.history().dataLoaded());
    });
}

void SKAT_APPLICATION::placeForScreen()
{
    VORDIX_SCREEN_imp* screen = VORDIX_SCREEN::instance().implementor();
    if (!screen)
        return;
    const RECTANGLE size = screen->getScreenSize();
    // A height of zero or below counts as unknown and triggers neither quitting nor full screen.
    if (size.height > 0 && size.height < 600) {
        vordix::showMessage(vordix::MessageKind::Information, skat::text(TextKey::Alert_Monitor_zu_klein));
        if (implementor())
            implementor()->quit();
    }
    USER_PREFS& prefs = USER_PREFS::instance();
    // Full screen is forced and stored for heights up to 768; on a larger screen the stored
    // preference alone decides.
    if (size.height > 0 && size.height <= 768)
        prefs.setFullScreen(true);
    if (prefs.settings().fullScreen) {
        VORDIX_SCREEN::instance().enterFullScreen(&mainWindow_);
        mainWindow_.fullScreenChanged(true);
        // The sheet window is placed again to fit the full-screen main window.
        sheetWindow.placeWindow();
    }
}

// ---------------------------------------------------------------- shutdown

void SKAT_APPLICATION::shutdown()
{
    // The closing flag is set first, so the game loop reads applicationClosing as true before it
    // is stopped.
    shutDown_ = true;
    if (g_tableServices)
        g_tableServices->setClosing();
    SKAT_SERVER& server = SKAT_SERVER::instance();
    // A hosted or joined table ends (the others are told); what is saved is
    // the user's own table.
    server.prepareLocalTable();
    SKATTISCH_SERVER* table = server.serverTable();
    // The loop is stopped and the queue drained before saving, so the state that is saved no
    // longer changes.
    if (table && table->isLoopRunning())
        table->stopGameLoop();
    server.queue().waitUntilIdle();
    if (table) {
        // The sheet is written only when its state reports changes; the running-game file is
        // written in every case.
        if (table->readState([](const TableState& state) { return state.sheet.isModified(); }))
            table->sheet().save();
        // Always: the running game names the sheet in play, which the next
        // start opens again (a list saved under a new name since its last save).
        table->saveRunningGameFile();
    }
    // Windows close only after the saving, and the images are unloaded and the preferences saved
    // before the platform quits.
    mainWindow_.close();
    tricksWindow.close();
    exerciseCourse.close();
    sheetWindow.close();
    dealEditor.close();
    BILDER::instance().unloadAll();
    USER_PREFS::instance().save();
    if (implementor())
        implementor()->quit();
}

// ---------------------------------------------------------------- commands

void SKAT_APPLICATION::showBidCalculator()
{
    // Nothing opens without table dialogs; the calculator starts with the cards of the user's hand
    // as shown.
    if (TABLE_DIALOGS* dialogs = mainWindow_.tableDialogs())
        dialogs->openCalculator(mainWindow_.views().ownHand().shownHand().cardSet());
}

bool SKAT_APPLICATION::hideWindowInFront()
{
    // A history before the window it was opened from.
    for (VORDIX_FENSTER* window : std::initializer_list<VORDIX_FENSTER*>{&sheetWindow.historyWindow(), &tricksWindow,
                                                                         &exerciseCourse, &dealEditor, &sheetWindow}) {
        // One call hides one window: the first in the list above that is open and visible. It
        // returns false when there is none.
        if (window->isOpen() && window->implementor() && window->implementor()->isVisible()) {
            window->implementor()->hide();
            return true;
        }
    }
    return false;
}

void SKAT_APPLICATION::runSettingsDialog()
{
    // Built once on first use, with links back to the main window; later calls open the same
    // dialog again.
    if (!settingsDialog) {
        SettingsLinks links;
        links.table = [this] { return mainWindow_.gameTable(); };
        links.seating = [this] {
            const FENSTER_SKAT_CONTROLLER* controller = mainWindow_.windowController();
            return controller ? controller->seating() : Seating(mainWindow_.gameTable(), -1);
        };
        links.applied = [this] {
            mainWindow_.preferencesChanged();
            refreshSheetWindow();
        };
        links.pictureChanged = [this] { mainWindow_.seatPicturesChanged(); };
        settingsDialog = std::make_unique<DIALOG_EINSTELLUNGEN>(std::move(links));
    }
    settingsDialog->open();
}

void SKAT_APPLICATION::runExerciseDialog()
{
    if (exerciseDialog.implementor())
        exerciseDialog.implementor()->show();
}

void SKAT_APPLICATION::runStatisticsDialog()
{
    // The high-score list and its lock are borrowed once, when the dialog is built; lendHighScores
    // loads the list first if it is not loaded yet.
    if (!statisticsDialog) {
        STATISTICS_SOURCES sources;
        if (g_tableServices)
            g_tableServices->lendHighScores(sources.highScores, sources.highScoreMutex);
        sources.history = &SKAT_SERVER::instance().history();
        statisticsDialog = std::make_unique<DIALOG_SPIELERSTATISTIK>(&mainWindow_, sources);
    }
    statisticsDialog->run();
}

Seat SKAT_APPLICATION::runFreeGameDialog()
{
    if (!freeGameDialog)
        freeGameDialog = std::make_unique<DIALOG_FREIES_SPIEL>(&mainWindow_);
    return freeGameDialog->run();
}

void SKAT_APPLICATION::showAssistanceDialog()
{
    if (!assistanceDialog)
        assistanceDialog = std::make_unique<DIALOG_HILFESTELLUNGEN>(&mainWindow_);
    assistanceDialog->open();
}

void SKAT_APPLICATION::followTable()
{
    if (assistanceDialog)
        assistanceDialog->follow();
    // The table's own steps reach the window without a message of the
    // window: the menu follows them here, so that a shortcut (Ctrl+Z after
    // the trick just taken) finds its entry enabled as the table now allows.
    afterMessage();
}

void SKAT_APPLICATION::showShorteningDialog()
{
    if (!shorteningDialog)
        shorteningDialog = std::make_unique<DIALOG_SPIEL_ABKUERZEN>(&mainWindow_);
    shorteningDialog->open();
}

void SKAT_APPLICATION::toggleAid(bool TableAids::*aid)
{
    // An aid goes off at once; it goes on only in a game that is, or may
    // become, a free game.
    const bool shown = shownAids(mainWindow_).*aid;
    SKATTISCH* table = nullptr;
    // Turning an aid off needs no table; turning it on needs guard to pass.
    if (!shown && !guard(table))
        return;
    TableAids aids = wantedAids(mainWindow_);
    // The member pointer picks which of the aids is flipped, so the four aid commands share this
    // method.
    aids.*aid = !shown;
    applyAids(mainWindow_, aids);
    // The last aid taken back before the next deal takes back the free game
    // it was asked for.
    if (SKATTISCH* current = currentTable(); shown && current && shownAids(mainWindow_) == TableAids{})
        current->requests().takeNextGameFree();
}

bool SKAT_APPLICATION::guard(SKATTISCH*& table)
{
    table = currentTable();
    if (!table)
        return false;
    if (table->isNetworkGame()) {
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        return false;
    }
    // With no game at the table there is nothing to help with or to make free.
    if (!gameForAids(*table))
        return false;
    // On the user's own server table, the user is asked to confirm the interruption before the
    // answer is given.
    if (auto* server = dynamic_cast<SKATTISCH_SERVER*>(table))
        server->confirmInterruption();
    // A booked game stays as it is; the aid goes on for the next, free game.
    return TableSnapshot(*table).modus().freeGame() || table->requests().nextGameFreeRequested();
}

void SKAT_APPLICATION::takeBack()
{
    SKATTISCH* table = currentTable();
    if (!table)
        return;
    if (table->isNetworkGame()) {
        vordix::showMessage(vordix::MessageKind::Information,
                            skat::text(TextKey::Alert_Netzwerkspiel_Keine_Hilfestellungen));
        return;
    }
    // The check runs twice, before the confirmation and after it, because the confirmation lets
    // the game move on.
    if (!takeBackPossible(*table))
        return;
    if (auto* server = dynamic_cast<SKATTISCH_SERVER*>(table))
        server->confirmInterruption();
    // The game went on while the question was open: look again.
    if (!TableSnapshot(*table).modus().freeGame() || !takeBackPossible(*table))
        return;
    table->requests().requestTakeBack();
    // The awaited human gives up the open request; the game flow then takes back.
    if (isAwaited(REQUEST_PLAY_CARD))
        HUMAN_PLAYER::answerCard(NO_CARD);
    else if (isAwaited(REQUEST_CONFIRM_TRICK))
        HUMAN_PLAYER::answerConfirm();
}

void SKAT_APPLICATION::showSheetWindow()
{
    refreshSheetWindow();
    sheetWindow.show();
}

void SKAT_APPLICATION::refreshSheetWindow()
{
    SKATTISCH* table = currentTable();
    // While the sheet window is closed nothing happens; showSheetWindow therefore refreshes first
    // and then shows the window.
    if (!sheetWindow.isOpen())
        return;
    // Showing the sheet in an open window sets its title and redraws it.
    sheetWindow.showSheetOf(table);
}

bool SKAT_APPLICATION::executeCommand(const VORDIX_MESSAGE& message)
{
    SKAT_SERVER& server = SKAT_SERVER::instance();
    // A file-open message opens that list. Any message that is neither a file nor a command is
    // accepted and ignored.
    if (message.kind == MESSAGE_OPEN_FILE) {
        server.commands().openList(message.file);
        refreshSheetWindow();
        return true;
    }
    if (message.kind != MESSAGE_COMMAND)
        return true;
    SKATTISCH* table = currentTable();
    switch (message.commandId) {
    case menu::NEW_SHEET: server.commands().startNewSheet(); break;
    case menu::OPEN_SHEET:
        server.commands().openList(VORDIX_FILE());
        refreshSheetWindow();
        break;
    case menu::CONTINUE_SHEET: server.commands().startNewGameOfList(); break;
    case menu::EXERCISES: runExerciseDialog(); break;
    case menu::FREE_GAME: server.commands().startFreeGame(); break;
    case menu::DEAL_EDITOR: dealEditor.open(); break;
    case menu::SETTINGS: runSettingsDialog(); break;
    case menu::STATISTICS: runStatisticsDialog(); break;
    case menu::BID_VALUES: showBidCalculator(); break;
    case menu::HOST_NETWORK: server.commands().hostNetworkGame(); break;
    case menu::JOIN_NETWORK: server.commands().joinNetworkGame(); break;
    case menu::STOP_GAME: server.stopRunningGame(); break;
    case menu::SAVE_SHEET:
        // Only the user's own server table can be saved here; a joined network table gets an
        // information message instead.
        if (server.serverTable()) {
            server.saveSheetWithDialog();
            refreshSheetWindow();
        } else {
            vordix::showMessage(vordix::MessageKind::Information,
                                skat::text(TextKey::Alert_Netzwerkspiel_Nur_Einladender_Kann));
        }
        break;
    case menu::PRINT_SHEET:
        if (table) {
            LISTE sheet;
            // The export works on a copy of the table's sheet.
            copySheetOf(*table, sheet);
            sheetServices()->exportPdf(sheet);
        }
        break;
    case menu::SHOW_SHEET: showSheetWindow(); break;
    case menu::QUIT: shutdown(); break;
    case menu::LAST_TRICK: mainWindow_.views().toggleLastTrick(); break;
    case menu::ANALYSIS: toggleAid(&TableAids::suggestions); break;
    case menu::POINTS: toggleAid(&TableAids::points); break;
    case menu::LAST_TRICKS: toggleAid(&TableAids::history); break;
    case menu::OPEN_HANDS: toggleAid(&TableAids::otherHands); break;
    case menu::DISTRIBUTION:
        if (guard(table)) {
            dealEditor.setDistribution(TableSnapshot(*table).cards().dealAsDealt);
            dealEditor.open();
        }
        break;
    case menu::UNDO_KEY:
    case menu::TAKE_BACK: takeBack(); break;
    case menu::LAY_DOWN:
    case menu::AUTO_PLAY:
        if (table) {
            const FENSTER_SKAT_CONTROLLER* c = mainWindow().windowController();
            // The Kontra and Re calls pending in the controller's input are passed on, or none
            // when there is no controller.
            const PendingCalls calls = c ? PendingCalls{c->input().kontraCalled, c->input().reCalled} : PendingCalls{};
            shortenGame(*table, message.commandId == menu::LAY_DOWN, calls);
        }
        break;
    // Accepted, but with no action here.
    case menu::COMPUTER_LOGIC: break;
    case menu::HELP_PROGRAM: showHelp(HelpPage::Program); break;
    case menu::HELP_INTRODUCTION: showHelp(HelpPage::Introduction); break;
    case menu::HELP_RULES: showHelp(HelpPage::Rules); break;
    case menu::ABOUT:
        if (aboutDialog.implementor())
            aboutDialog.implementor()->show();
        break;
    default: break;
    }
    // An aid turned on or off, a game started or left: the panels follow.
    if (message.commandId != menu::QUIT)
        followTable();
    return true;
}

// ---------------------------------------------------------------- help

void SKAT_APPLICATION::showHelp(HelpPage page)
{
    // In the language of the texts on screen, not one chosen for the next start.
    const bool english = skat::textsAreEnglish();
    const std::wstring name = helpFileOf(page, english);
    // An empty name means this page has no help file in this language, and nothing opens.
    if (name.empty())
        return;
    if (!helpDialog) {
        helpDialog = std::make_unique<DIALOG_HELP>();
        // The dialog is built once; its topic buttons come back here, so they also follow the
        // current language.
        helpDialog->setHelpOpener([this](HelpPage next) { showHelp(next); });
    }
    helpDialog->showFile(VORDIX_FILE(helpFolder, name), topicOf(page), helpSectionOf(page));
}

// ---------------------------------------------------------------- messages

void SKAT_APPLICATION::dispatchMessage(const PostedMessage& posted)
{
    auto services = tableServices();
    services->setSuppressTableCallbacks(false);
    SKAT_NETWORKMESSAGE message(0);
    // The table server takes what it may from the connection and acts on it.
    if (!SKAT_SERVER::instance().handlePosted(posted, message))
        return;
    if (message.kind == CHAT_MESSAGE) {
        // A chat line shows in the balloon of the sender's screen position.
        mainWindow_.texts().balloons().showSeatText((message.seat + 1) % 3, message.getChatText());
    }
    services->setSuppressTableCallbacks(false);
    afterMessage();
}

// ---------------------------------------------------------------- menu state

MenuInputs SKAT_APPLICATION::menuInputs()
{
    // Fields that come from the table keep their defaults when there is no table or controller.
    MenuInputs in;
    FENSTER_SKAT_CONTROLLER* controller = mainWindow_.windowController();
    SKAT_SERVER& server = SKAT_SERVER::instance();
    in.busy = server.isBusy();
    SKATTISCH* table = currentTable();
    in.hasTable = table != nullptr;
    if (table) {
        const TableSnapshot shown(*table);
        in.sheetRows = shown.sheet().rowCount();
        auto* own = dynamic_cast<SKATTISCH_SERVER*>(table);
        // A sheet counts as in progress when the next game of the list may start, or when the
        // user's own server table has a game to resume.
        in.sheetInProgress = table->mayStartNextOfList() || (own && own->hasGameToResume());
        in.state = shown.currentIndex();
        in.tricks = shown.cards().pile.trickCount();
        in.interrupted = shown.modus().freeGame();
        in.exerciseMode = shown.modus().exerciseFlag();
    }
    if (controller) {
        in.putAwayShown = controller->input().mode == INPUT_PUT_AWAY;
        in.openHands = controller->allHandsOpen();
        in.analysisShown = controller->isAnalysisShown();
    }
    in.pointsShown = mainWindow_.views().pileController().pointsLabels();
    in.lastTricksShown = controller && controller->courseWanted();
    // Without a platform implementor, service discovery counts as available.
    in.serviceDiscovery = !implementor() || implementor()->isServiceDiscoveryAvailable();
    return in;
}

void SKAT_APPLICATION::applyMenuStates(const MenuStates& states)
{
    struct Group {
        MenuGroup group;
        std::vector<int> items;
        std::vector<int> toolbar;
        bool check;
    };
    // Built once. Each group lists its menu items and toolbar actions; groups with check true set
    // check marks instead of enabling or disabling.
    static const std::vector<Group> groups = {
        {GROUP_NEW_OPEN, {menu::NEW_SHEET, menu::OPEN_SHEET}, {menu::TB_NEW, menu::TB_OPEN}, false},
        {GROUP_CONTINUE, {menu::CONTINUE_SHEET}, {menu::TB_CONTINUE}, false},
        {GROUP_SAVE_PRINT, {menu::SAVE_SHEET, menu::PRINT_SHEET}, {menu::TB_SAVE, menu::TB_PRINT}, false},
        {GROUP_STOP, {menu::STOP_GAME}, {}, false},
        {GROUP_LAST_TRICK, {menu::LAST_TRICK}, {}, false},
        {GROUP_LAY_DOWN, {menu::LAY_DOWN, menu::AUTO_PLAY}, {}, false},
        {GROUP_TAKE_BACK, {menu::TAKE_BACK}, {}, false},
        {GROUP_FREE_VIEWS, {menu::POINTS, menu::LAST_TRICKS, menu::OPEN_HANDS, menu::DISTRIBUTION}, {}, false},
        {GROUP_POINTS_CHECKED, {menu::POINTS}, {}, true},
        {GROUP_OPEN_HANDS_CHECKED, {menu::OPEN_HANDS}, {}, true},
        {GROUP_LAST_TRICKS_CHECKED, {menu::LAST_TRICKS}, {}, true},
    };
    const auto on = [](bool value) { return value ? VORDIX_HAUPTFENSTER::MENU_ON : VORDIX_HAUPTFENSTER::MENU_OFF; };
    const bool sheetOpen = sheetWindow.isOpen() && sheetWindow.implementor();
    for (const Group& g : groups) {
        const bool value = states.group[g.group];
        // A group whose value equals the cached one is skipped, so each call writes only the
        // changes.
        if (menuCache_[g.group] == value)
            continue;
        for (int item : g.items) {
            if (g.check)
                mainWindow_.checkMenuItem(item, on(value));
            else
                mainWindow_.enableMenuItem(item, on(value));
        }
        if (!g.toolbar.empty()) {
            if (sheetOpen)
                for (int action : g.toolbar)
                    sheetWindow.implementor()->enableAction(action, value);
            if (!sheetOpen)
                continue; // the toolbar follows once the window exists
        }
        menuCache_[g.group] = value;
    }
    // The analysis entry is written on every call, not cached. The network entries are only ever
    // turned off here, never on.
    mainWindow_.enableMenuItem(menu::ANALYSIS, on(states.analysisEnabled));
    mainWindow_.checkMenuItem(menu::ANALYSIS, on(states.analysisChecked));
    if (!states.networkEnabled) {
        mainWindow_.enableMenuItem(menu::HOST_NETWORK, VORDIX_HAUPTFENSTER::MENU_OFF);
        mainWindow_.enableMenuItem(menu::JOIN_NETWORK, VORDIX_HAUPTFENSTER::MENU_OFF);
    }
}

void SKAT_APPLICATION::afterMessage()
{
    // Skipped while the main window has no controller, is not open or has no implementor, as
    // during start-up and after shutdown has closed it.
    if (!mainWindow_.windowController() || !mainWindow_.isOpen() || !mainWindow_.mainImplementor())
        return;
    applyMenuStates(menuStatesFor(menuInputs()));
}
