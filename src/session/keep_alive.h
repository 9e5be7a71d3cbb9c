#pragma once

class QAbstractSocket;

namespace pex {

// Switches on TCP keep-alive for a connected socket with short timings: the
// first probe after 20 seconds of silence, then every 10 seconds, and the
// connection given up after 4 unanswered probes (on Windows, which always
// sends 10, every 4 seconds), so that a peer that vanished (a dropped network,
// a sleep and resume) is noticed within about a minute.
// Does nothing for a socket that is not connected.
void EnableShortKeepAlive(QAbstractSocket& socket);

}  // namespace pex
