#include "vordix/windows/RunningCopy.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint32 REQUEST_MAGIC = 0x534b4154; // "SKAT"
constexpr qsizetype MAX_REQUEST_BYTES = 1 << 20;
constexpr char TAKEN = '1';
constexpr char NOT_TAKEN = '0';
// A copy that is starting listens once its start is done: it is asked again
// this many times, a tenth of a second apart.
constexpr int CONNECT_ROUNDS = 150;
constexpr int CONNECT_PAUSE_MS = 100;
// A copy that listens but is busy (a game being stopped) answers when its
// event loop comes round again.
constexpr int ANSWER_WAIT_MS = 30000;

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

// Only the same user's programs may hand over a file.
bool fromThisUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::getuid();
}

} // namespace

RunningCopy::RunningCopy(const std::filesystem::path& folder, QObject* parent) : QObject(parent), folder_(folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    otherCopyRuns_ = !lock();
}

RunningCopy::~RunningCopy()
{
    delete server_;
    if (lockFd_ >= 0)
        ::close(lockFd_); // the lock goes with it
}

bool RunningCopy::lock()
{
    if (lockFd_ < 0)
        lockFd_ = ::open((folder_ / "Skat.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        return true; // not lockable here: nothing tells of another copy
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    return errno != EWOULDBLOCK;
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

void RunningCopy::listen(std::function<bool(const vordix::StartRequest&)> onRequest)
{
    onRequest_ = std::move(onRequest);
    if (server_ || otherCopyRuns_)
        return;
    server_ = new QLocalServer;
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(server_, &QLocalServer::newConnection, this, &RunningCopy::takeConnection);
    // Once the program ends, a later start waits for the folder instead.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server_, &QLocalServer::close);
    // Without it later starts are told that Skat runs; nothing else is lost.
    server_->listen(serverName(folder_));
}

void RunningCopy::takeConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!fromThisUser(*socket)) {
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
            const bool taken = onRequest_ && onRequest_(request);
            socket->write(taken ? &TAKEN : &NOT_TAKEN, 1);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

RunningCopy::HandOver RunningCopy::handOver(const vordix::StartRequest& request)
{
    const QByteArray payload = encode(request);
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << static_cast<quint32>(payload.size());
    frame += payload;
    for (int round = 0; round < CONNECT_ROUNDS; ++round) {
        if (round > 0) {
            QThread::msleep(CONNECT_PAUSE_MS);
            // The running copy may have ended meanwhile.
            if (lock()) {
                otherCopyRuns_ = false;
                return HandOver::LOCK_FREE;
            }
        }
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(serverName(folder_));
        if (!socket.waitForConnected(CONNECT_PAUSE_MS * 10))
            continue; // not listening yet
        socket.write(frame);
        if (!socket.waitForBytesWritten(ANSWER_WAIT_MS))
            return HandOver::NOT_TAKEN;
        char answer = 0;
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(ANSWER_WAIT_MS);
        if (socket.read(&answer, 1) != 1)
            return HandOver::NOT_TAKEN; // no answer in time
        if (answer == TAKEN)
            return HandOver::TAKEN;
    }
    return HandOver::NOT_TAKEN;
}
