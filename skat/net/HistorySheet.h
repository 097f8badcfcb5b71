#pragma once
// The history sheet of every finished game, kept by the table server: the
// computer players learn from it and the statistics dialog reads it. At
// start-up it is read on a thread of its own together with the shipped
// history, both fed to the profiles. One data lock guards the sheet and its
// files; each call takes it, so the first user after start-up waits until
// the loading finished.

#include "skat/engine/Liste.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class HISTORY_SHEET {
public:
    HISTORY_SHEET();
    // Joins the loading thread.
    ~HISTORY_SHEET();
    HISTORY_SHEET(const HISTORY_SHEET&) = delete;
    HISTORY_SHEET& operator=(const HISTORY_SHEET&) = delete;

    void withStatisticsSheet(const std::function<void(LISTE&)>& use);
    void addToStatisticsSheet(const SPIELSTRUCT& record, const SPIELKARTEN& cards);
    bool saveStatisticsSheet();
    void resetStatisticsSheet();
    bool dataLoaded() const { return dataLoaded_.load(); }
    // Files of the user's and of the shipped history; empty ones are
    // skipped. The defaults are "SKAT/Spiellogik/Historie.skt" in the
    // user's application-data folder and "Ressourcen/Spiellogik/Historie.skt"
    // in the program's folder.
    void setHistoryFiles(const VORDIX_FILE& user, const VORDIX_FILE& shipped);
    // Fed with every history sheet that was read (the computer players'
    // profiles); called under the data lock, so it must not wait for the GUI.
    void setProfileFeeder(std::function<void(const LISTE&)> feeder);
    // Loads both history sheets on a thread of its own (once, at start-up).
    void startDataLoading();
    void loadData();
    void joinDataLoading();

private:
    void loadHistories();
    bool loadHistory(LISTE& sheet, const VORDIX_FILE& file);

    LISTE historySheet_;
    std::recursive_mutex serverDataLock_;
    std::atomic<bool> dataLoaded_{false};
    VORDIX_FILE userHistory_;
    VORDIX_FILE shippedHistory_;
    bool historyFilesSet_ = false;
    std::function<void(const LISTE&)> profileFeeder_;
    std::thread dataLoadingThread_;
};
