#pragma once
// One copy of the program per data folder: two copies on the same files
// would each save over the other's games. The first start takes the
// folder's lock (DataFolderLock) and listens for later starts; a later
// start for the same folder hands its command line to the running copy,
// which comes to the front and opens the file named, and ends.
//
// The running copy listens on a socket in the data folder ("Skat.socket"),
// where only those who may write the folder can put one; where no socket can
// be made there (a file system without them), on a name in the abstract
// namespace instead, which anyone may take. Either way each side checks the
// other's account: a request goes only to a listener of the same user, and
// only a request of the same user is taken.

#include "vordix/CommandLine.h"
#include "vordix/windows/DataFolderLock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QLocalServer;

class RunningCopy : public QObject {
    Q_OBJECT
public:
    // Takes the lock of the folder (made when missing).
    explicit RunningCopy(const std::filesystem::path& folder, QObject* parent = nullptr);
    ~RunningCopy() override;
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // Whether another process holds the folder.
    bool otherCopyRuns() const { return lock_.state() == DataFolderLock::State::HELD_ELSE; }
    const DataFolderLock& lock() const { return lock_; }

    // The first copy: the requests of later starts reach `onRequest` on the
    // GUI thread, from the event loop (a modal box's loop too); it says
    // whether it took the request (a copy that is ending does not: the
    // later start waits for the folder). False when no later start can
    // reach this copy (listenError() says why).
    bool listen(std::function<bool(const vordix::StartRequest&)> onRequest);
    int listenError() const { return listenError_; }

    enum class HandOver {
        TAKEN,        // the running copy has the request
        LOCK_FREE,    // it ended meanwhile: this process holds the folder now
        NOT_ANSWERED, // it did not take the request in time (hanging, stopped or ending)
        OTHER_ACCOUNT // the folder is another account's copy's (otherAccount())
    };
    // How long a later start waits for the running copy at most.
    static constexpr std::chrono::milliseconds HAND_OVER_WAIT{15000};
    // A later start: hands the request to the running copy, within `wait`.
    // A copy that is not yet listening or did not take the request is
    // asked again; one that ends meanwhile leaves the folder to this start.
    HandOver handOver(const vordix::StartRequest& request, std::chrono::milliseconds wait = HAND_OVER_WAIT);
    // After OTHER_ACCOUNT: the account whose copy holds the folder.
    uid_t otherAccount() const { return otherAccount_; }

    // The socket in the data folder.
    static std::filesystem::path socketFile(const std::filesystem::path& folder) { return folder / "Skat.socket"; }
    // The abstract name where the folder has no socket, the same for every
    // spelling of the folder (per user; no file that a killed copy would
    // leave behind, no limit of the path's length).
    static QString serverName(const std::filesystem::path& folder);

    // The request as it crosses, and back (false for a damaged one).
    static QByteArray encode(const vordix::StartRequest& request);
    static bool decode(const QByteArray& bytes, vordix::StartRequest& request);

private:
    using Clock = std::chrono::steady_clock;
    struct SocketAddress;

    void takeConnection(QLocalServer* server);
    bool listenOn(int socketFd);
    enum class Asked { TAKEN, NOT_TAKEN, LOCK_FREE, NOT_REACHED };
    // One request to whoever listens at the folder's socket or the abstract name.
    Asked ask(const QByteArray& frame, bool inFolder, Clock::time_point deadline);
    // Until the socket is ready for the event (TAKEN), the deadline passed
    // (NOT_TAKEN) or the folder came free (LOCK_FREE).
    Asked waitFor(int fd, short event, Clock::time_point deadline);

    std::filesystem::path folder_;
    DataFolderLock lock_;
    std::vector<QLocalServer*> servers_;
    // The socket file this copy made (its inode), removed at the end.
    ino_t socketInode_ = 0;
    int listenError_ = 0;
    uid_t otherAccount_ = 0;
    std::function<bool(const vordix::StartRequest&)> onRequest_;
};
