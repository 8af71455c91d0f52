// The services around the class side, as the run loop calls them on the VM thread:
//
//   before the first start   startUiThread, loadPushList(listen = true), initialise3d
//   before every start       startPush
//   after every end          closeConnections, revivePush, shutdownMessaging
//   after the last end       shutdownPush, stopUiThread, shutdownMedia, terminate3d
//
// The loop relies on nothing they do; each does nothing unless a subclass gives it a body.
#pragma once

namespace brevanic::runloop {

class Services {
 public:
  virtual ~Services() = default;

  virtual void startUiThread() {}
  // Reads the push registrations; with `listen`, listens on each of them.
  virtual void loadPushList(bool /*listen*/) {}
  virtual void initialise3d() {}

  // Starts every push registration: they listen while a class side runs.
  virtual void startPush() {}

  // Closes the connections the class side that ended left open and forgets the waits of
  // its threads.
  virtual void closeConnections() {}
  // Re-arms the push registrations that outlive a class side and drops the others.
  virtual void revivePush() {}
  // Drops what the messaging layer held for the class side that ended.
  virtual void shutdownMessaging() {}

  // Saves and closes the push registrations.
  virtual void shutdownPush() {}
  virtual void stopUiThread() {}
  // Releases every media player.
  virtual void shutdownMedia() {}
  virtual void terminate3d() {}
};

}  // namespace brevanic::runloop
