/*
 * Wraps POSIX IPv4 TCP sockets for the IPC layer. Each descriptor is owned by a shared
 * CSocketHandle that closes it on destruction, so a socket lives as long as any holder does.
 * Connecting runs non-blocking under a poll timeout, then switches back to blocking. As a result
 * the receiving thread's recv blocks, while sendAll sends non-blocking and waits for room only
 * within a bound. Other helpers read the local port and peer address, peek for unread input and
 * list the host's IPv4 addresses. Accept, poll and send are retried when a signal interrupts them.
 */
#include "vordix/ipc/Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VORDIX_IPC {

namespace {

// A negative descriptor from a failed socket or accept becomes null, which the helpers here check.
SocketHandle adopt(int fd) { return fd < 0 ? nullptr : std::make_shared<CSocketHandle>(fd); }

void tuneConnection(int fd)
{
    // Frames are small and answered at once; don't hold them back.
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool setBlocking(int fd, bool blocking)
{
    // Flags are read first so that only O_NONBLOCK changes.
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Waits up to timeoutMs for the events asked for in p; a signal does not end
// the wait. As poll(): > 0 ready, 0 timed out, < 0 failed.
int pollRetrying(pollfd& p, int timeoutMs)
{
    int ready;
    do {
        // Each retry after a signal starts the full timeout again.
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

} // namespace

CSocketHandle::~CSocketHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CSocketHandle::shutdown()
{
    // Shutdown wakes a thread blocked in recv, which then returns 0. The descriptor stays open, so
    // its number is not reused while other holders keep the handle.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

SocketHandle openListeningSocket(uint16_t port)
{
    SocketHandle s = adopt(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s)
        return nullptr;
    int on = 1;
    // Lets a restarted server bind the port again while old connections still linger in TIME_WAIT.
    setsockopt(s->fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Listens on all interfaces. With port 0 the system picks a port, which localPort reads back.
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    // Returning null drops the last holder, which closes the socket.
    if (::bind(s->fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return nullptr;
    // A queue long enough that, while peers that come back at once keep the
    // accepting thread busy, a newcomer waits its turn instead of having its
    // connection attempt dropped (and retried only seconds later).
    if (::listen(s->fd(), LISTEN_BACKLOG) != 0)
        return nullptr;
    return s;
}

uint16_t localPort(const SocketHandle& socket)
{
    if (!socket)
        return 0;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(socket->fd(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

std::string peerAddress(const SocketHandle& socket)
{
    if (!socket)
        return {};
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    char dotted[INET_ADDRSTRLEN] = {};
    // An unconnected or non-IPv4 socket gives the empty string.
    if (getpeername(socket->fd(), reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET
        || !inet_ntop(AF_INET, &addr.sin_addr, dotted, sizeof dotted))
        return {};
    return dotted;
}

bool hasUnreadInput(const SocketHandle& socket)
{
    if (!socket)
        return false;
    char byte = 0;
    // MSG_PEEK leaves the byte queued for the receiving thread, and MSG_DONTWAIT returns at once.
    // A closed peer (0) or an error gives false.
    return ::recv(socket->fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

std::vector<std::string> localAddresses()
{
    std::vector<std::string> addresses;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return addresses;
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
        // Skips entries without an address, non-IPv4 entries, interfaces that are down, and
        // loopback.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP)
            || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char dotted[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // An address listed on several entries is kept once.
        if (inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted)
            && std::find(addresses.begin(), addresses.end(), dotted) == addresses.end())
            addresses.emplace_back(dotted);
    }
    freeifaddrs(all);
    return addresses;
}

SocketHandle acceptConnection(const SocketHandle& listening)
{
    if (!listening)
        return nullptr;
    int fd;
    do {
        // accept4 sets close-on-exec in the same call that creates the descriptor.
        fd = ::accept4(listening->fd(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        tuneConnection(fd);
    return adopt(fd);
}

SocketHandle connectSocket(uint32_t address, uint16_t port, int timeoutMs)
{
    SocketHandle s = adopt(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Non-blocking, so connect returns EINPROGRESS and the wait can be bounded by timeoutMs.
    if (!s || !setBlocking(s->fd(), false))
        return nullptr;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(address);
    addr.sin_port = htons(port);
    if (::connect(s->fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS)
            return nullptr;
        pollfd p{s->fd(), POLLOUT, 0};
        if (pollRetrying(p, timeoutMs) <= 0)
            return nullptr; // timed out or failed
        int error = 0;
        socklen_t len = sizeof error;
        // A writable socket only means the attempt finished; SO_ERROR tells whether it failed, for
        // example with ECONNREFUSED.
        if (getsockopt(s->fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return nullptr;
    }
    // Back to blocking, as the receiving thread's recv expects.
    if (!setBlocking(s->fd(), true))
        return nullptr;
    tuneConnection(s->fd());
    return s;
}

bool parseIPv4(const std::string& text, uint32_t& address)
{
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    address = ntohl(a.s_addr);
    return true;
}

SocketHandle resolveHostAddress(const std::string& host, uint16_t port, int timeoutMs)
{
    uint32_t address;
    // Dotted text connects directly, without a name lookup.
    if (parseIPv4(host, address))
        return connectSocket(address, port, timeoutMs);
    if (host.empty())
        return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return nullptr;
    // Only the first IPv4 result is tried.
    address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return connectSocket(address, port, timeoutMs);
}

bool sendAll(const SocketHandle& socket, const uint8_t* data, size_t length, int timeoutMs)
{
    if (!socket)
        return false;
    while (length > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE. MSG_DONTWAIT
        // keeps the blocking socket from blocking here.
        const ssize_t sent = ::send(socket->fd(), data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            // A partial send advances the pointer: with 100 bytes and 60 sent, the next call sends
            // the last 40.
            length -= size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The peer's window is full: wait for room, but not forever.
            pollfd p{socket->fd(), POLLOUT, 0};
            // Timing out without room, a poll failure, or an error or hangup on the socket all end
            // the send with false.
            if (pollRetrying(p, timeoutMs) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return false;
            continue;
        }
        // A send of 0 bytes or any other error ends the send.
        return false;
    }
    return true;
}

} // namespace VORDIX_IPC
