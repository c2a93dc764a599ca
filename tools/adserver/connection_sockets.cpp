/*
 * Finds the process's own IPv4 sockets through /proc/self/fd and identifies each by its local and
 * remote port, so they can be shut down or adjusted without the HTTP library. Every search is a
 * fresh walk with a callback, and nothing is remembered between calls. Descriptors are shut down
 * but not closed, so their owner still has to close them.
 */
#include "connection_sockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

namespace adserver {
namespace {

// Accepted sockets have a peer; listening sockets have none (remotePort 0).
bool endpoints(int fd, int& localPort, int& remotePort) {
    sockaddr_in local{}, remote{};
    socklen_t localLen = sizeof local, remoteLen = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
        local.sin_family != AF_INET)
        return false;
    localPort = ntohs(local.sin_port);
    remotePort = getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLen) == 0
                     ? ntohs(remote.sin_port)
                     : 0;
    return true;
}

// Visits every IPv4 socket of the process until visit returns false.
template <class Visit>
void forEachSocket(Visit visit) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    // Reading the directory opens a descriptor that is listed as well, so it is skipped.
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", where strtol stops at the dot.
        if (*end != '\0' || fd == own) continue;
        int localPort = 0, remotePort = 0;
        if (endpoints(int(fd), localPort, remotePort) && !visit(int(fd), localPort, remotePort))
            break;
    }
    closedir(dir);
}

}  // namespace

int findConnection(int localPort, int remotePort) {
    int found = -1;
    forEachSocket([&](int fd, int l, int r) {
        if (r != 0 && l == localPort && r == remotePort) found = fd;
        return found < 0;
    });
    return found;
}

void shutConnection(int fd) {
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

void shutConnections(const std::vector<int>& localPorts) {
    forEachSocket([&](int fd, int l, int r) {
        if (r != 0 && std::find(localPorts.begin(), localPorts.end(), l) != localPorts.end())
            shutdown(fd, SHUT_RDWR);
        return true;
    });
}

void widenBacklog(int localPort) {
    forEachSocket([&](int fd, int l, int r) {
        // A second listen on a listening socket only updates its backlog.
        if (r == 0 && l == localPort) listen(fd, SOMAXCONN);
        return true;
    });
}

bool peerClosed(int fd) {
    // A timeout of 0 makes this a check without waiting. POLLHUP and POLLERR are reported without
    // being requested.
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

}  // namespace adserver
