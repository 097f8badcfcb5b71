/*
 * Gives SERVER_DIALOGS answers for a program without windows and keeps one process-wide instance
 * behind a mutex. serverDialogs hands out a shared copy, so a caller keeps its dialogs alive even
 * while another thread installs new ones.
 */
#include "skat/net/ServerDialogs.h"

#include <mutex>

SERVER_DIALOGS::~SERVER_DIALOGS() = default;

bool SERVER_DIALOGS::askStartNewSheet(int) { return true; }
bool SERVER_DIALOGS::askOpenSheet() { return true; }
bool SERVER_DIALOGS::askLeaveGame(LeaveQuestion) { return true; }
// -1 means the dialog was closed without its start button, so no free game starts.
int SERVER_DIALOGS::runFreeGameDialog(Seat) { return -1; }
void SERVER_DIALOGS::sheetReplaced() { }
void SERVER_DIALOGS::refreshStartState() { }
void SERVER_DIALOGS::notAvailable(const std::wstring&) { }
bool SERVER_DIALOGS::endJoinDialog(int) { return false; }
void SERVER_DIALOGS::networkNotice(NetworkNotice) { }
// The name is dropped and the plain notice is told, so overriding networkNotice alone covers these
// too.
void SERVER_DIALOGS::guestGone(NetworkNotice notice, const std::wstring&) { networkNotice(notice); }
void SERVER_DIALOGS::networkProblem(NetworkNotice notice, const std::wstring&) { networkNotice(notice); }
void SERVER_DIALOGS::networkSheetKept(const std::wstring&) { }
void SERVER_DIALOGS::currentSheetKept(const std::wstring&, const std::wstring&) { }
void SERVER_DIALOGS::currentSheetNotKept(const std::wstring&) { }
// False makes the network commands say they are not available.
bool SERVER_DIALOGS::hasNetworkDialogs() const { return false; }
bool SERVER_DIALOGS::runHostDialog() { return false; }
bool SERVER_DIALOGS::runJoinDialog() { return false; }
void SERVER_DIALOGS::networkSeatsChanged() { }

namespace {

std::mutex dialogsMutex;

std::shared_ptr<SERVER_DIALOGS>& installedDialogs()
{
    static std::shared_ptr<SERVER_DIALOGS> dialogs = std::make_shared<SERVER_DIALOGS>();
    return dialogs;
}

} // namespace

std::shared_ptr<SERVER_DIALOGS> serverDialogs()
{
    std::lock_guard lock(dialogsMutex);
    return installedDialogs();
}

void installServerDialogs(std::shared_ptr<SERVER_DIALOGS> dialogs)
{
    std::lock_guard lock(dialogsMutex);
    // Null installs fresh defaults, so serverDialogs never returns null.
    installedDialogs() = dialogs ? std::move(dialogs) : std::make_shared<SERVER_DIALOGS>();
}
