/*
 * Keeps the table server's history sheet of finished games behind one recursive data lock that
 * every accessor here takes, and reads it once on a thread of its own started by startDataLoading.
 * The loading reads the user's history into the sheet and the shipped history into a separate
 * list, handing each list that was read to the profile feeder. If the user's file cannot be read,
 * the sheet starts empty, bound to that file and marked modified. dataLoaded_ turns true only when
 * the shipped history was read, and only then are the dialogs' start state refreshed.
 */
#include "skat/net/HistorySheet.h"

#include "skat/engine/SheetServices.h"
#include "skat/net/ServerDialogs.h"
#include "vordix/Folder.h"
#include "vordix/MessageSink.h"
#include "vordix/ThreadHooks.h"

HISTORY_SHEET::HISTORY_SHEET()
{
    historySheet_.reset();
    historySheet_.setHoldsStatistics(true);
}

// The loading thread captures this, so it is joined before the members it uses go away.
HISTORY_SHEET::~HISTORY_SHEET() { joinDataLoading(); }

void HISTORY_SHEET::withStatisticsSheet(const std::function<void(LISTE&)>& use)
{
    std::lock_guard lock(serverDataLock_);
    // The callback runs under the lock; the mutex is recursive, so it may call back into this
    // object.
    use(historySheet_);
}

void HISTORY_SHEET::addToStatisticsSheet(const SPIELSTRUCT& record, const SPIELKARTEN& cards)
{
    std::lock_guard lock(serverDataLock_);
    historySheet_.addGame(record, cards, false);
}

bool HISTORY_SHEET::saveStatisticsSheet()
{
    std::lock_guard lock(serverDataLock_);
    // A sheet not bound to a file is not saved and reports false.
    if (historySheet_.file().name().empty())
        return false;
    return historySheet_.save();
}

void HISTORY_SHEET::resetStatisticsSheet()
{
    std::lock_guard lock(serverDataLock_);
    // The file binding survives the reset, and marking the emptied sheet modified makes the next
    // save overwrite the file with it.
    const VORDIX_FILE file = historySheet_.file();
    historySheet_.reset();
    historySheet_.setFile(file);
    historySheet_.setModified(true);
}

void HISTORY_SHEET::setHistoryFiles(const VORDIX_FILE& user, const VORDIX_FILE& shipped)
{
    std::lock_guard lock(serverDataLock_);
    userHistory_ = user;
    shippedHistory_ = shipped;
    historyFilesSet_ = true;
}

void HISTORY_SHEET::setProfileFeeder(std::function<void(const LISTE&)> feeder)
{
    std::lock_guard lock(serverDataLock_);
    profileFeeder_ = std::move(feeder);
}

void HISTORY_SHEET::startDataLoading()
{
    // Returns while any thread object is held, finished or not; once joinDataLoading has run, a
    // further call loads again.
    if (dataLoadingThread_.joinable())
        return;
    dataLoadingThread_ = std::thread([this] {
        const vordix::ThreadScope scope;
        loadData();
    });
}

void HISTORY_SHEET::joinDataLoading()
{
    if (dataLoadingThread_.joinable())
        dataLoadingThread_.join();
}

bool HISTORY_SHEET::loadHistory(LISTE& sheet, const VORDIX_FILE& file)
{
    if (file.name().empty())
        return false;
    // A file that cannot be read is kept aside at the next save, never overwritten.
    return sheet.open(file) == DOCUMENT_OK;
}

void HISTORY_SHEET::loadData()
{
    {
        // What reading a history file has to tell the user is shown after
        // the data lock is released: the GUI thread may be waiting for it.
        const vordix::HeldMessages held;
        loadHistories();
    }
    // Outside the data lock: the windows may wait for a reader of the sheet.
    if (dataLoaded_)
        serverDialogs()->refreshStartState();
}

void HISTORY_SHEET::loadHistories()
{
    std::lock_guard lock(serverDataLock_);
    // Default paths are built only when setHistoryFiles was not called before the loading.
    if (!historyFilesSet_) {
        VORDIX_FOLDER user;
        user.setStandardFolder(FOLDER_APPDATA);
        user.createSubfolder(sheetServices()->programFolderName());
        user.createSubfolder(L"Spiellogik");
        userHistory_ = VORDIX_FILE(user, L"Historie.skt");
        VORDIX_FOLDER shipped;
        shipped.setStandardFolder(FOLDER_PROGRAM);
        shipped.setPath(shipped.path() + L"Ressourcen/Spiellogik/");
        shippedHistory_ = VORDIX_FILE(shipped, L"Historie.skt");
    }
    if (loadHistory(historySheet_, userHistory_)) {
        if (profileFeeder_)
            profileFeeder_(historySheet_);
    } else {
        historySheet_.reset();
        historySheet_.setFile(userHistory_);
        historySheet_.setModified(true); // the next save creates the file
    }
    // The shipped history only feeds the profiles; it is never merged into the sheet.
    LISTE shipped;
    if (loadHistory(shipped, shippedHistory_)) {
        if (profileFeeder_)
            profileFeeder_(shipped);
        dataLoaded_ = true;
    }
}
