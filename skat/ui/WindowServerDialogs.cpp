/*
 * Answers the engine's server-dialog calls with the game window's dialogs and messages: yes/no
 * questions, notices about network play, and calls on the window callbacks held in SERVER_WINDOWS.
 * A question uses the program's own dialog when it is asked on the GUI thread and a dialog parent
 * exists, and the message sink otherwise. Work that touches windows goes through onGuiThread,
 * which runs it at once on the GUI thread and posts it from any other thread.
 * installWindowServerDialogs puts a new instance in place and returns a token; dropping the token
 * removes the instance, unless another one has been installed since.
 */
#include "skat/ui/WindowServerDialogs.h"

#include "skat/app/SkatText.h"
#include "skat/engine/Liste.h"
#include "skat/engine/TableWindows.h"
#include "skat/ui/DialogJaNein.h"
#include "skat/ui/FensterListe.h"
#include "skat/ui/FensterStiche.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/TableServerAccess.h"
#include "vordix/MessageSink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

bool onTheGuiThread()
{
    // Without an application object, no thread counts as the GUI thread.
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Over the game window the program's own yes/no dialog asks, with buttons in
// the program's language; before there is one, the message sink. While the
// session ends nothing is asked: "Nein", as the message sink answers then.
bool askYesNo(const std::wstring& text)
{
    // A session that is ending gets no dialog, and the answer is no.
    if (vordix::sessionEnding())
        return false;
    // The table dialog host is only asked on the GUI thread; on any other thread the question goes
    // straight to the message sink.
    TABLE_DIALOG_HOST* host = onTheGuiThread() ? tableDialogHost() : nullptr;
    if (VORDIX_FENSTER* parent = host ? host->dialogParent() : nullptr) {
        DIALOG_JA_NEIN question(parent);
        // A dialog without an implementor falls through to the message sink.
        if (question.implementor())
            return question.ask(text);
    }
    return vordix::showMessage(vordix::MessageKind::Question, text, vordix::MessageButtons::YesNo)
           == vordix::MessageAnswer::Yes;
}

bool askYesNo(TextKey key) { return askYesNo(skat::text(key)); }

// Runs the work on the GUI thread: at once there, else posted.
void onGuiThread(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the work runs on the
    // calling thread.
    if (!app || onTheGuiThread()) {
        work();
        return;
    }
    // The work is queued on the application object's thread and runs later from its event loop,
    // after this call has returned.
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

std::wstring networkGameLeaveQuestion()
{
    return skat::text(TextKey::Dialog_aktuelles_Spiel_loeschen) + L" "
           + skat::text(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel);
}

WINDOW_SERVER_DIALOGS::WINDOW_SERVER_DIALOGS(SERVER_WINDOWS windows) : windows_(std::move(windows)) { }

bool WINDOW_SERVER_DIALOGS::askStartNewSheet(int rows)
{
    // A sheet with LISTE::MAX_GAMES rows or more gets the full-sheet question; a shorter one gets
    // the question whether to delete the current sheet.
    return askYesNo(rows >= LISTE::MAX_GAMES ? TextKey::Dialog_48_spiel_zuende
                                             : TextKey::Dialog_aktuelle_Liste_loeschen);
}

bool WINDOW_SERVER_DIALOGS::askOpenSheet() { return askYesNo(TextKey::Dialog_andere_Liste_oeffnen); }

bool WINDOW_SERVER_DIALOGS::askLeaveGame(LeaveQuestion question)
{
    switch (question) {
    case LEAVE_REPEATED_GAME: return askYesNo(TextKey::Dialog_Wiederholung_abbrechen);
    case LEAVE_GAME: return askYesNo(TextKey::Dialog_aktuelles_Spiel_loeschen);
    case LEAVE_FOR_NETWORK: return askYesNo(TextKey::Dialog_Laufendes_Spiel_beiseitelegen);
    case LEAVE_EXERCISE: return askYesNo(TextKey::Dialog_Uebungspartie_abbrechen);
    case LEAVE_NETWORK_GAME: return askYesNo(networkGameLeaveQuestion());
    case LEAVE_TABLE_WITH_GUESTS: return askYesNo(TextKey::Dialog_Tisch_mit_Gaesten_schliessen);
    // Any question not named above asks whether to end a free game.
    default: return askYesNo(TextKey::Dialog_Freies_Spiel_abbrechen);
    }
}

int WINDOW_SERVER_DIALOGS::runFreeGameDialog(Seat proposedForehand)
{
    // Without the callback, the user is told the feature is not available yet, and -1 is returned.
    if (windows_.freeGameDialog)
        return windows_.freeGameDialog(proposedForehand);
    notAvailable(L"startFreeGame");
    return -1;
}

void WINDOW_SERVER_DIALOGS::sheetReplaced()
{
    // The sheet window is refreshed first, then the start state.
    refreshSheetWindow();
    refreshStartState();
}

void WINDOW_SERVER_DIALOGS::refreshStartState()
{
    // The installed table windows post to the GUI thread: safe from the
    // data-loading thread too.
    const auto windows = tableWindows();
    windows->updateView();
    windows->repaint();
}

void WINDOW_SERVER_DIALOGS::notAvailable(const std::wstring&)
{
    vordix::showMessage(vordix::MessageKind::Information, skat::text(TextKey::Alert_Noch_nicht_verfuegbar));
}

void WINDOW_SERVER_DIALOGS::networkNotice(NetworkNotice notice)
{
    // This default key covers any notice the switch below does not name.
    TextKey key = TextKey::Alert_Netzwerkspiel_Client_NetworkShutdown;
    switch (notice) {
    case NOTICE_ALREADY_SEATED: key = TextKey::Alert_Netzwerkspiel_Du_Nimmst_Bereits_Teil; break;
    case NOTICE_TABLE_FULL: key = TextKey::Alert_Netzwerkspiel_Tisch_Ist_Komplett; break;
    case NOTICE_TABLE_BUSY: key = TextKey::Alert_Netzwerkspiel_Tisch_Voll_Oder_Belegt; break;
    case NOTICE_TABLE_CLOSED: key = TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Server; break;
    case NOTICE_CLIENT_LEFT: key = TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Client; break;
    case NOTICE_CLIENT_CONNECTION_ENDED: key = TextKey::Alert_Netzwerkspiel_Server_NetworkShutdown; break;
    case NOTICE_HOST_CONNECTION_ENDED: key = TextKey::Alert_Netzwerkspiel_Client_NetworkShutdown; break;
    case NOTICE_HOSTING_FAILED: key = TextKey::Alert_Netzwerkspiel_Server_Laeuft_Bereits; break;
    case NOTICE_NOT_OVER_OWN_SHEET: key = TextKey::Alert_Netzwerkliste_Nicht_ueber_eigene_Liste; break;
    case NOTICE_NOT_OVER_RUNNING_GAME: key = TextKey::Alert_Liste_Nicht_ueber_laufendes_Spiel; break;
    case NOTICE_NOT_OPENED_RUNNING_GAME: key = TextKey::Alert_Liste_Laufendes_Spiel_nicht_oeffnen; break;
    case NOTICE_JOIN_TIMED_OUT: key = TextKey::Alert_Netzwerkspiel_Zu_Lange_Gewartet; break;
    // Without the guest's name: that a guest left, which ended the game.
    case NOTICE_OTHER_GUEST_LEFT:
    case NOTICE_OTHER_GUEST_LOST: key = TextKey::Alert_Netzwerkspiel_Abbruch_durch_Nutzer_am_Client; break;
    case NOTICE_NO_SKAT_HOST:
    case NOTICE_PORT_NOT_OPENED:
    // These three notices need a detail text, so they go to networkProblem with an empty one.
    // networkProblem hands every other notice back here, and each function only forwards what the
    // other one handles, so the two never call each other in a loop.
    case NOTICE_PORT_SETTING_UNUSABLE: networkProblem(notice, L""); return;
    }
    vordix::showMessage(vordix::MessageKind::Error, skat::text(key));
}

void WINDOW_SERVER_DIALOGS::networkProblem(NetworkNotice notice, const std::wstring& what)
{
    TextKey key;
    switch (notice) {
    case NOTICE_NO_SKAT_HOST: key = TextKey::Alert_Netzwerkspiel_Kein_Skattisch; break;
    case NOTICE_PORT_NOT_OPENED: key = TextKey::Alert_Netzwerkspiel_Port_Nicht_Geoeffnet; break;
    case NOTICE_PORT_SETTING_UNUSABLE: key = TextKey::Alert_Netzwerkspiel_Port_Ungueltig; break;
    default: networkNotice(notice); return;
    }
    // The detail text is filled into the message.
    vordix::showMessage(vordix::MessageKind::Error, skat::formatText(key, {what}));
}

void WINDOW_SERVER_DIALOGS::guestGone(NetworkNotice notice, const std::wstring& name)
{
    TextKey key;
    switch (notice) {
    case NOTICE_CLIENT_LEFT: key = TextKey::Alert_Netzwerkspiel_Teilnehmer_Verlassen; break;
    case NOTICE_CLIENT_CONNECTION_ENDED: key = TextKey::Alert_Netzwerkspiel_Verbindung_zu_Teilnehmer; break;
    case NOTICE_OTHER_GUEST_LEFT: key = TextKey::Alert_Netzwerkspiel_Anderer_Teilnehmer_Verlassen; break;
    case NOTICE_OTHER_GUEST_LOST: key = TextKey::Alert_Netzwerkspiel_Verbindung_zu_Anderem_Teilnehmer; break;
    default: networkNotice(notice); return;
    }
    // Without a name, the nameless notice for the same event is shown.
    if (name.empty()) {
        networkNotice(notice);
        return;
    }
    vordix::showMessage(vordix::MessageKind::Error, skat::formatText(key, {name}));
}

void WINDOW_SERVER_DIALOGS::networkSheetKept(const std::wstring& path)
{
    vordix::showMessage(vordix::MessageKind::Information,
                        skat::formatText(TextKey::Hinweis_Netzwerkliste_gespeichert, {path}));
}

void WINDOW_SERVER_DIALOGS::currentSheetKept(const std::wstring& currentName, const std::wstring& path)
{
    vordix::showMessage(vordix::MessageKind::Information,
                        skat::formatText(TextKey::Hinweis_Aktuelle_Liste_aufbewahrt, {currentName, path}));
}

void WINDOW_SERVER_DIALOGS::currentSheetNotKept(const std::wstring& currentName)
{
    vordix::showMessage(vordix::MessageKind::Warning,
                        skat::formatText(TextKey::Alert_Aktuelle_Liste_nicht_aufbewahrt, {currentName}));
}

void WINDOW_SERVER_DIALOGS::networkSeatsChanged()
{
    // Called off the GUI thread, the callback is posted to it; without the callback nothing
    // happens.
    if (windows_.networkSeatsChanged)
        onGuiThread(windows_.networkSeatsChanged);
}

// Network play needs both the host dialog and the join dialog.
bool WINDOW_SERVER_DIALOGS::hasNetworkDialogs() const { return windows_.hostDialog && windows_.joinDialog; }

// Returns false when the callback is missing, otherwise the dialog's own answer.
bool WINDOW_SERVER_DIALOGS::runHostDialog() { return windows_.hostDialog && windows_.hostDialog(); }

bool WINDOW_SERVER_DIALOGS::runJoinDialog() { return windows_.joinDialog && windows_.joinDialog(); }

bool WINDOW_SERVER_DIALOGS::endJoinDialog(int result)
{
    return windows_.endJoinDialog && windows_.endJoinDialog(result);
}

void WINDOW_SERVER_DIALOGS::refreshSheetWindow()
{
    FENSTER_LISTE* window = windows_.sheetWindow;
    // The window pointer is checked now, but whether the window is open is only checked when the
    // work runs on the GUI thread.
    if (!window)
        return;
    // The window shows a copy of the sheet taken anew (which sets the title
    // too); a closed window takes its copy when it opens.
    onGuiThread([window] {
        if (window->isOpen())
            window->showSheetOf(currentTable());
    });
}

void WINDOW_SERVER_DIALOGS::refreshTricksWindow()
{
    FENSTER_STICHE* window = windows_.tricksWindow;
    if (!window)
        return;
    onGuiThread([window] {
        // Without a current table, nothing is refreshed.
        if (SKATTISCH* table = currentTable(); table && window->isOpen())
            window->refresh(*table);
    });
}

void WINDOW_SERVER_DIALOGS::showExerciseDialog()
{
    if (windows_.exerciseDialog)
        onGuiThread(windows_.exerciseDialog);
}

namespace {

// Uninstalls the dialogs it installed, unless others were installed since.
class Installation {
public:
    explicit Installation(std::shared_ptr<WINDOW_SERVER_DIALOGS> dialogs) : dialogs_(std::move(dialogs)) { }
    ~Installation()
    {
        // Compares with the dialogs installed now, so a newer installation is left in place.
        if (serverDialogs() == dialogs_)
            installServerDialogs(nullptr);
    }

private:
    // Holds the dialogs, so they live as long as this token.
    std::shared_ptr<SERVER_DIALOGS> dialogs_;
};

} // namespace

std::shared_ptr<void> installWindowServerDialogs(SERVER_WINDOWS windows)
{
    auto dialogs = std::make_shared<WINDOW_SERVER_DIALOGS>(std::move(windows));
    installServerDialogs(dialogs);
    // Returned as a void pointer, so callers can only keep or drop the installation.
    return std::make_shared<Installation>(std::move(dialogs));
}

std::shared_ptr<WINDOW_SERVER_DIALOGS> windowServerDialogs()
{
    // Null when nothing is installed or the installed dialogs are of another type.
    return std::dynamic_pointer_cast<WINDOW_SERVER_DIALOGS>(serverDialogs());
}
