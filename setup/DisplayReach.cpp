/*
 * Checks whether the desktop named by the environment accepts a connection, Wayland first and X
 * second. Each check only opens a socket, connects and closes it again, without sending anything.
 * Local displays are reached through AF_UNIX sockets, either as a file path or as a name in the
 * abstract namespace. A remote X display is reached over TCP at every address the resolver returns
 * for its host.
 */
#include "setup/DisplayReach.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace setup {

namespace {

// A local socket; abstract: its name in the abstract namespace (the X
// server listens there too, and only there inside some sandboxes).
bool connectsLocally(const std::string& path, bool abstract = false)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name keeps sun_path[0] as the zero byte from the value-initialised address, and
    // the name follows it.
    const std::size_t offset = abstract ? 1 : 0;
    // A name that would fill sun_path completely is refused, as is an empty one.
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length counts only the bytes in use, so the zero padding after an abstract name does not
    // become part of that name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

bool connectsOverTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool connected = false;
    // Every address getaddrinfo returned is tried in turn until one connects, for example IPv6
    // first and IPv4 second.
    for (const addrinfo* a = found; a && !connected; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return connected;
}

bool waylandReachable(const std::string& name)
{
    // The name is never empty here, because displayReachable checks that. A leading '/' means an
    // absolute socket path; any other name is taken relative to $XDG_RUNTIME_DIR.
    if (name.front() == '/')
        return connectsLocally(name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && connectsLocally(std::string(runtime) + "/" + name);
}

// "[host]:display[.screen]"; an empty host or "unix" is this machine's
// socket, any other host is reached over TCP (as an SSH forwarding is).
bool xReachable(const std::string& name)
{
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = name.substr(0, colon);
    // For "localhost:10.0" the host is "localhost" and the number is "10", giving port 6010. For
    // ":0" the host is empty, so the socket is /tmp/.X11-unix/X0.
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    // Allowing at most five digits keeps std::stoi and 6000 + number within int.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 5)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        // The socket file is tried first, then the same path in the abstract namespace.
        return connectsLocally(socket) || connectsLocally(socket, true);
    }
    return connectsOverTcp(host, 6000 + std::stoi(number));
}

} // namespace

bool displayReachable()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A Wayland display that cannot be reached does not end the check: $DISPLAY is still tried.
    if (wayland && *wayland && waylandReachable(wayland))
        return true;
    const char* x = std::getenv("DISPLAY");
    return x && *x && xReachable(x);
}

} // namespace setup
