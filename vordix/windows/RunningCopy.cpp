#include "vordix/windows/RunningCopy.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr quint32 REQUEST_MAGIC = 0x534b4154; // "SKAT"
constexpr qsizetype MAX_REQUEST_BYTES = 1 << 20;
constexpr char TAKEN = '1';
constexpr char NOT_TAKEN = '0';
// A later start looks again this often: for a copy still starting, for the
// answer of a busy one (a game being stopped), for the lock of one that ends.
constexpr auto ROUND_PAUSE = std::chrono::milliseconds(100);

QByteArray bytesOf(const std::wstring& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.data()),
                      static_cast<qsizetype>(text.size() * sizeof(wchar_t)));
}

bool textOf(const QByteArray& bytes, std::wstring& text)
{
    if (bytes.size() % static_cast<qsizetype>(sizeof(wchar_t)) != 0)
        return false;
    text.assign(reinterpret_cast<const wchar_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size()) / sizeof(wchar_t));
    return true;
}

// Whether the other end of a connected socket runs as this user: as whom a
// listener listened, as whom a later start connected.
bool sameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Whether the later start closed its end of the connection.
bool requesterGone(QLocalSocket& socket)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return true;
    char byte = 0;
    const ssize_t n = ::recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace

// The address of the running copy's socket: the file in the data folder,
// reached through the folder's descriptor where its whole path does not fit
// into an address; or the abstract name.
struct RunningCopy::SocketAddress {
    SocketAddress(const std::filesystem::path& folder, bool inFolder)
    {
        std::memset(&un, 0, sizeof un);
        un.sun_family = AF_UNIX;
        if (!inFolder) {
            const QByteArray name = serverName(folder).toUtf8();
            std::memcpy(un.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
            size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(name.size()));
            return;
        }
        path = socketFile(folder).native();
        if (path.size() >= sizeof un.sun_path) {
            folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folderFd < 0) {
                error = errno;
                return;
            }
            path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + socketFile({}).native();
        }
        std::memcpy(un.sun_path, path.c_str(), path.size());
        size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    }
    ~SocketAddress()
    {
        if (folderFd >= 0)
            ::close(folderFd);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&un); }

    sockaddr_un un{};
    socklen_t size = 0;
    std::string path; // the file's, as the system takes it
    int folderFd = -1;
    int error = 0; // why the folder cannot be reached; 0 when it can
};

RunningCopy::RunningCopy(const std::filesystem::path& folder, QObject* parent)
    : QObject(parent)
    , folder_(folder)
    , lock_(folder)
{
}

RunningCopy::~RunningCopy()
{
    for (QLocalServer* server : servers_)
        delete server;
    // The socket goes before the lock, so that no later start finds it
    // without a copy behind it; unless another put its own in its place.
    struct stat status { };
    if (socketInode_ != 0 && ::lstat(socketFile(folder_).c_str(), &status) == 0 && status.st_ino == socketInode_)
        ::unlink(socketFile(folder_).c_str());
}

QString RunningCopy::serverName(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path same = std::filesystem::weakly_canonical(folder, error);
    if (error)
        same = folder.lexically_normal();
    std::string bytes = same.native();
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    // FNV-1a over the path's bytes, as they are (not every name is UTF-8).
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return QStringLiteral("skat-%1-%2").arg(::getuid()).arg(hash, 16, 16, QLatin1Char('0'));
}

QByteArray RunningCopy::encode(const vordix::StartRequest& request)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << REQUEST_MAGIC << static_cast<qint32>(request.mode) << bytesOf(request.path)
        << static_cast<quint32>(request.missingFiles.size());
    for (const std::wstring& missing : request.missingFiles)
        out << bytesOf(missing);
    return bytes;
}

bool RunningCopy::decode(const QByteArray& bytes, vordix::StartRequest& request)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 mode = 0;
    QByteArray path;
    quint32 missingCount = 0;
    in >> magic >> mode >> path >> missingCount;
    if (in.status() != QDataStream::Ok || magic != REQUEST_MAGIC || !textOf(path, request.path))
        return false;
    if (mode != vordix::StartRequest::Nothing && mode != vordix::StartRequest::Open
        && mode != vordix::StartRequest::Batch)
        return false;
    request.mode = mode;
    request.missingFiles.clear();
    for (quint32 i = 0; i < missingCount && in.status() == QDataStream::Ok; ++i) {
        QByteArray missing;
        in >> missing;
        std::wstring name;
        if (in.status() != QDataStream::Ok || !textOf(missing, name))
            return false;
        request.missingFiles.push_back(std::move(name));
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

bool RunningCopy::listen(std::function<bool(const vordix::StartRequest&)> onRequest)
{
    onRequest_ = std::move(onRequest);
    if (!servers_.empty())
        return true;
    if (lock_.state() != DataFolderLock::State::HELD)
        return false;
    SocketAddress inFolder(folder_, true);
    // One left by a copy that was killed: this copy holds the folder now.
    struct stat status { };
    if (::lstat(inFolder.path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        ::unlink(inFolder.path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && inFolder.error == 0 && ::bind(fd, inFolder.address(), inFolder.size) == 0) {
        ::chmod(inFolder.path.c_str(), 0600);
        if (::lstat(inFolder.path.c_str(), &status) == 0)
            socketInode_ = status.st_ino;
        if (listenOn(fd))
            return true;
    }
    listenError_ = inFolder.error != 0 ? inFolder.error : errno;
    if (fd >= 0)
        ::close(fd);
    // Where the folder holds no socket: the abstract name, if nobody took it.
    const SocketAddress abstract(folder_, false);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, abstract.address(), abstract.size) == 0 && listenOn(fd))
        return true;
    if (fd >= 0)
        ::close(fd);
    return false;
}

bool RunningCopy::listenOn(int socketFd)
{
    if (::listen(socketFd, 16) != 0)
        return false;
    auto* server = new QLocalServer(this);
    if (!server->listen(socketFd)) {
        delete server;
        errno = EINVAL;
        return false;
    }
    servers_.push_back(server);
    connect(server, &QLocalServer::newConnection, this, [this, server] { takeConnection(server); });
    // Once the program ends, a later start waits for the folder instead.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server, &QLocalServer::close);
    return true;
}

void RunningCopy::takeConnection(QLocalServer* server)
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            if (received->size() < 4)
                return;
            QDataStream sizeOf(*received);
            quint32 size = 0;
            sizeOf >> size;
            if (size > static_cast<quint32>(MAX_REQUEST_BYTES)) {
                socket->abort();
                return;
            }
            if (received->size() < 4 + static_cast<qsizetype>(size))
                return;
            vordix::StartRequest request;
            const bool whole = decode(received->mid(4, size), request);
            received->clear();
            if (!whole) {
                socket->abort();
                return;
            }
            // A later start that gave up waiting (this copy was stopped or
            // busy) has told the user that nothing starts: its request is void.
            if (requesterGone(*socket)) {
                socket->abort();
                return;
            }
            const bool taken = onRequest_ && onRequest_(request);
            socket->write(taken ? &TAKEN : &NOT_TAKEN, 1);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

RunningCopy::HandOver RunningCopy::handOver(const vordix::StartRequest& request, std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    const QByteArray payload = encode(request);
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << static_cast<quint32>(payload.size());
    frame += payload;
    otherAccount_ = 0;
    for (;;) {
        // The running copy may have ended meanwhile.
        if (lock_.retry() != DataFolderLock::State::HELD_ELSE)
            return HandOver::LOCK_FREE;
        if (const std::optional<uid_t> holder = lock_.holder(); holder && *holder != ::geteuid()) {
            otherAccount_ = *holder;
            return HandOver::OTHER_ACCOUNT;
        }
        bool asked = false;
        for (const bool inFolder : {true, false}) {
            if (asked)
                break;
            switch (ask(frame, inFolder, deadline)) {
            case Asked::TAKEN: return HandOver::TAKEN;
            case Asked::LOCK_FREE: return HandOver::LOCK_FREE;
            case Asked::NOT_TAKEN: asked = true; break;
            case Asked::NOT_REACHED: break;
            }
        }
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        // Not listening yet (still starting), or not taking requests (ending).
        std::this_thread::sleep_for(std::min<Clock::duration>(ROUND_PAUSE, deadline - now));
    }
    return HandOver::NOT_ANSWERED;
}

RunningCopy::Asked RunningCopy::ask(const QByteArray& frame, bool inFolder, Clock::time_point deadline)
{
    const SocketAddress address(folder_, inFolder);
    if (address.error != 0)
        return Asked::NOT_REACHED;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Asked::NOT_REACHED;
    const auto closing = [fd](Asked asked) {
        ::close(fd);
        return asked;
    };
    // A full queue of a copy that takes nothing counts as not listening.
    if (::connect(fd, address.address(), address.size) != 0)
        return closing(Asked::NOT_REACHED);
    // Whoever listens here gets the request only if it is the user's own:
    // another account may have taken the name before the copy listened.
    if (!sameUser(fd))
        return closing(Asked::NOT_REACHED);

    // Small enough for the socket's buffer: sent at once unless the copy hangs.
    qsizetype sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(fd, frame.constData() + sent, static_cast<size_t>(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return closing(Asked::NOT_TAKEN);
        if (const Asked waited = waitFor(fd, POLLOUT, deadline); waited != Asked::TAKEN)
            return closing(waited);
    }
    if (const Asked waited = waitFor(fd, POLLIN, deadline); waited != Asked::TAKEN)
        return closing(waited);
    char answer = 0;
    return closing(::recv(fd, &answer, 1, 0) == 1 && answer == TAKEN ? Asked::TAKEN : Asked::NOT_TAKEN);
}

RunningCopy::Asked RunningCopy::waitFor(int fd, short event, Clock::time_point deadline)
{
    // In short rounds: a copy that dies while it is asked leaves the folder free.
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            return Asked::NOT_TAKEN;
        const auto round = std::min<Clock::duration>(ROUND_PAUSE, deadline - now);
        pollfd wanted{fd, event, 0};
        const int ready =
            ::poll(&wanted, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(round).count()));
        if (ready > 0)
            return Asked::TAKEN; // ready, or closed: the caller reads which
        if (ready < 0 && errno != EINTR)
            return Asked::NOT_TAKEN;
        if (lock_.retry() != DataFolderLock::State::HELD_ELSE)
            return Asked::LOCK_FREE;
    }
}
