#pragma once
// One copy of the program per data folder: two copies on the same files
// would each save over the other's games. The first start takes the
// folder's lock (an OS lock on "Skat.lock", which ends with the process
// however it ends, a kill included) and listens for later starts; a later
// start for the same folder hands its command line to the running copy,
// which comes to the front and opens the file named, and ends.

#include "vordix/CommandLine.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QLocalServer;

class RunningCopy : public QObject {
    Q_OBJECT
public:
    // Takes the lock of the folder (made when missing). A folder that cannot
    // be locked at all (one the user may not write) does not count as held
    // by another copy: the start goes on and says what it cannot do there.
    explicit RunningCopy(const std::filesystem::path& folder, QObject* parent = nullptr);
    ~RunningCopy() override;
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Whether another process holds the folder.
    bool otherCopyRuns() const { return otherCopyRuns_; }

    // The first copy: the requests of later starts reach `onRequest` on the
    // GUI thread, from the event loop; it says whether it took the request
    // (a copy that is ending does not: the later start waits for the folder).
    void listen(std::function<bool(const vordix::StartRequest&)> onRequest);

    enum class HandOver {
        TAKEN,     // the running copy has the request
        NOT_TAKEN, // it did not take it in time (still starting, hanging or ending)
        LOCK_FREE  // it ended meanwhile: this process holds the folder now
    };
    // A later start: hands the request to the running copy. A copy that is
    // not yet listening (still starting) or did not take it (ending) is
    // asked again for some rounds.
    HandOver handOver(const vordix::StartRequest& request);

    // The name the running copy listens under, the same for every spelling
    // of the folder (per user, in the abstract socket namespace: no file
    // that a killed copy would leave behind, no limit of the path's length).
    static QString serverName(const std::filesystem::path& folder);

    // The request as it crosses, and back (false for a damaged one).
    static QByteArray encode(const vordix::StartRequest& request);
    static bool decode(const QByteArray& bytes, vordix::StartRequest& request);

private:
    bool lock();
    void takeConnection();

    std::filesystem::path folder_;
    int lockFd_ = -1;
    bool otherCopyRuns_ = false;
    QLocalServer* server_ = nullptr;
    std::function<bool(const vordix::StartRequest&)> onRequest_;
};
