// What a class side leaves in the socket layer when it ends: the sockets its connections
// still held, and the waits and lookups of its threads, whose wait blocks went with its
// heap. ARM tree (the socket natives).
#pragma once

namespace brevanic::net {

// Closes the class side's sockets and forgets its waiters and lookups, so that nothing is
// woken into the heap of the next class side. VM thread, after a class side ended.
void endClassSide();

}  // namespace brevanic::net
