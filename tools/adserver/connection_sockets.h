// Reaching the accepted sockets under the HTTP library, which does not hand them out: needed to
// drop a connection without any reply and to release held or idle connections when stopping.
#pragma once

#include <vector>

namespace adserver {

// The loopback connection accepted on localPort from remotePort; -1 when there is none.
int findConnection(int localPort, int remotePort);

// Ends the connection at once (both directions); whatever the server writes afterwards is lost.
void shutConnection(int fd);

// Ends every accepted connection on these local ports.
void shutConnections(const std::vector<int>& localPorts);

// The library listens with a backlog of 5, so a burst of connects (a game starting its first
// requests at once) loses SYNs and waits a second for the retry; this widens it.
void widenBacklog(int localPort);

// The client has closed or reset its side.
bool peerClosed(int fd);

}  // namespace adserver
