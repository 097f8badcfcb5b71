#pragma once
// What the table server's commands ask of the windows: the questions before
// a sheet is emptied or a running game is left, the free-game dialog and the
// refreshes after the table changed. The defaults suit a program without
// windows (tests, batch play): every question is answered yes, the free-game
// dialog is closed without starting.

#include "skat/engine/CardTypes.h"

#include <memory>
#include <string>

class SERVER_DIALOGS {
public:
    virtual ~SERVER_DIALOGS();

    // Which leave-the-game question is shown (by the next-game mode).
    enum LeaveQuestion {
        LEAVE_REPEATED_GAME = 0,     // the repeat flag is set
        LEAVE_GAME = 1,              // a game of the sheet or a free game
        LEAVE_SPECIAL_GAME = 2,      // a replayed, stored, exercise or distribution game
        LEAVE_FOR_NETWORK = 3,       // the user's own game goes aside for a network table
        LEAVE_EXERCISE = 4,          // an exercise game (itself a stored game)
        LEAVE_NETWORK_GAME = 5,      // the network game under way ends for everyone
        LEAVE_TABLE_WITH_GUESTS = 6, // the hosted table closes before its game, with guests at it
    };

    // Asked before a sheet with rows is emptied; the text depends on whether
    // it holds 36 rows or more. True for yes.
    virtual bool askStartNewSheet(int rows);
    // Asked before another list is opened over a sheet with rows, which
    // stays saved as it is. True for yes.
    virtual bool askOpenSheet();
    // Asked before a running game is stopped. True for yes.
    virtual bool askLeaveGame(LeaveQuestion question);
    // The free-game dialog with the proposed forehand; the chosen forehand
    // seat, or -1 when it was closed other than by its start button.
    virtual int runFreeGameDialog(Seat proposedForehand);
    // The score-sheet window shows the table's new sheet (title, rows, views).
    virtual void sheetReplaced();
    // The main window refreshes its start state (start buttons, info text).
    virtual void refreshStartState();
    // A command that is not available yet (network games).
    virtual void notAvailable(const std::wstring& command);
    // What a network table, or a sheet's save, tells the user (each a
    // critical message box).
    enum NetworkNotice {
        NOTICE_ALREADY_SEATED,          // the host has a seat for this program already
        NOTICE_TABLE_FULL,              // every seat is taken
        NOTICE_TABLE_BUSY,              // the host closed the connection: too many wait at its table
        NOTICE_TABLE_CLOSED,            // the host closed the table
        NOTICE_CLIENT_LEFT,             // a guest left the hosted table
        NOTICE_CLIENT_CONNECTION_ENDED, // the connection to a guest ended
        NOTICE_HOST_CONNECTION_ENDED,   // the connection to the host ended
        NOTICE_HOSTING_FAILED,          // no table could be offered (the port is taken)
        NOTICE_NOT_OVER_OWN_SHEET,      // the network sheet is not saved over the user's list
        NOTICE_JOIN_TIMED_OUT,          // the host closed the connection: no seat was taken in time
        NOTICE_OTHER_GUEST_LEFT,        // the host closed the table: another guest left it
        NOTICE_OTHER_GUEST_LOST,        // the host closed the table: it lost another guest's connection
        NOTICE_NO_SKAT_HOST,            // nothing answered as a Skat table at the address: closed
        NOTICE_PORT_NOT_OPENED,         // the port could not be opened (another program has it)
        NOTICE_PORT_SETTING_UNUSABLE,   // SKAT_NETWORK_PORT names no port: no network table
        NOTICE_NOT_OVER_RUNNING_GAME,   // no sheet is saved over the running game's file
        NOTICE_NOT_OPENED_RUNNING_GAME, // the running game's file is not opened as a list
    };
    virtual void networkNotice(NetworkNotice notice);
    // A notice that names what it is about: the address where no Skat table
    // answered (NOTICE_NO_SKAT_HOST), the port that could not be opened
    // (NOTICE_PORT_NOT_OPENED), the value of SKAT_NETWORK_PORT
    // (NOTICE_PORT_SETTING_UNUSABLE). Other notices are told as they stand.
    virtual void networkProblem(NetworkNotice notice, const std::wstring& what);
    // The network game ended because of the guest of that name: at the host
    // the guest left (NOTICE_CLIENT_LEFT) or its connection ended
    // (NOTICE_CLIENT_CONNECTION_ENDED); at the other guest the host closed
    // the table for it (NOTICE_OTHER_GUEST_LEFT, NOTICE_OTHER_GUEST_LOST).
    // Without a name the notice is told as it stands.
    virtual void guestGone(NetworkNotice notice, const std::wstring& name);
    // A network table closed, and the games played at it are kept in the
    // file at that path (a message box telling where).
    virtual void networkSheetKept(const std::wstring& path);
    // A new list began while another list was in front: the games the
    // current list (its file name) held are kept in the file at that path.
    virtual void currentSheetKept(const std::wstring& currentName, const std::wstring& path);
    // They could not be kept, and no new list began.
    virtual void currentSheetNotKept(const std::wstring& currentName);
    // The seats of a network table changed (a guest joined or left, the
    // host's seating arrived): the open host or join dialog refreshes.
    virtual void networkSeatsChanged();
    // The network dialogs; a program without windows has none, and its
    // network commands say that they are not available.
    virtual bool hasNetworkDialogs() const;
    // Runs the host dialog while the table is offered: true when the user
    // started the game.
    virtual bool runHostDialog();
    // Runs the join dialog: true when it ended because the host started a
    // game at which the user sits.
    virtual bool runJoinDialog();
    // While the join dialog runs: ends it with the result (a new game
    // arrived) and returns true; false when no join dialog runs.
    virtual bool endJoinDialog(int result);
};

std::shared_ptr<SERVER_DIALOGS> serverDialogs();
// Installs the dialogs; null restores the defaults.
void installServerDialogs(std::shared_ptr<SERVER_DIALOGS> dialogs);
