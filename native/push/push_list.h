// The push registrations of the instance: every connection and alarm registration as a
// PushEntry in one list, kept across program runs in the registrations file
// ("pushlist.txt" in the application manager's base folder), and the choice of the next
// entry whose event has come.
//
// The file holds one line per entry that is not deleted, newest first, in the form of
// push/push_record.h. Reading skips empty lines and lines that begin with '#'; every other
// line that is not an entry's, or does not parse, or is longer than kLongestLine, or names a
// connection an earlier line registered, is skipped alone with a counted line on the console, and the reading goes on. The file is
// written whole to a new file that is renamed over it, whenever the list changed.
//
// Registrations made by the installer stay pending until its commit starts them or its
// clean-up drops them; those made through the API are started at once. Deleted entries
// stay in the list (their handles valid) until the class side ends.
//
// VM thread only: the natives of the class side, the run loop between class sides and the
// socket listeners' timed waiters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "push/push_entry.h"

namespace brevanic::push {

// The file's name in the base folder (a device path name).
constexpr char16_t kPushListFileName[] = u"pushlist.txt";

// What an entry does while it waits for its event: socket entries listen, SMS entries look
// into the messaging inbox. The list calls these; the socket listeners report back through
// PushList::connectionArrived.
class Listeners {
 public:
  virtual ~Listeners() = default;
  // Listens on the entry's port (state listening), or leaves it idle.
  virtual void startSocket(PushEntry& entry) = 0;
  // Closes the accepted connection, the listening socket and forgets the entry's waiter.
  virtual void stopSocket(PushEntry& entry) = 0;
  // Closes the accepted connection and accepts the next.
  virtual void releaseSocket(PushEntry& entry) = 0;
  // The oldest message of the instance's inbox for the port, left there: its sender and
  // what names it in the inbox (for discardText).
  virtual bool peekMessage(std::int32_t port, std::string* sender, std::string* message) = 0;
  // Drops that message, for the reason given (a counted line on the debug output).
  virtual bool discardMessage(std::int32_t port, const char* why) = 0;
  // Drops the message `message` names, with the other segments of its text, when it still
  // waits for the port (a counted line); false when it has gone (it was read).
  virtual bool discardText(std::int32_t port, const std::string& message, const char* why) = 0;
  // An open message connection of the running suite takes the port's messages itself.
  virtual bool portListened(std::int32_t port) = 0;
  // Gives up the accepted connection of a socket entry (its socket, now the caller's) and
  // accepts the next.
  virtual std::int32_t handOver(PushEntry& entry) = 0;
};

class PushList {
 public:
  // State-change bits.
  enum Change : unsigned { kRelease = 1, kStop = 2, kDelete = 4, kStart = 8 };

  enum class Registered { kDone, kBadPort, kNotPush, kInUse, kTooLong };
  enum class Unregistered { kNotRegistered, kOtherSuite, kRemoved };
  enum class Opened { kNone, kOtherSuite, kInUse, kOpened };

  // Answers of nextEvent besides a time-out in milliseconds.
  static constexpr std::int32_t kFound = -1;
  static constexpr std::int32_t kNothing = -2;
  static constexpr std::int32_t kDefaultWaitMs = 5000;

  // `hostPath` is the registrations file, empty when it cannot be placed (nothing is read
  // and nothing saved).
  PushList(std::string hostPath, Listeners& listeners)
      : path_(std::move(hostPath)), listeners_(listeners) {}
  PushList(const PushList&) = delete;
  PushList& operator=(const PushList&) = delete;
  ~PushList();

  // Registers a connection: through the API a connection registered already (by anyone)
  // is kInUse; from the installer only a registration of the installed version (replaced)
  // of the same suite may be there, and when its MIDlet and filter are unchanged it is
  // confirmed and kept. The new entry is pending. A filter, MIDlet class or storage name
  // longer than kLongestField is kTooLong.
  Registered registerConnection(std::string_view connection, std::string_view filter,
                                std::string_view midlet, std::string_view storageName,
                                std::string_view flags, bool fromApi);
  // Sets, moves (time not 0) or removes (time 0) the alarm of the suite's MIDlet (flags
  // "0000"); answers its previous time, 0 when there was none. A MIDlet class or storage
  // name longer than kLongestField makes no alarm.
  std::int64_t registerAlarm(std::int64_t time, std::string_view midlet,
                             std::string_view storageName);
  Unregistered unregister(std::string_view connection, std::string_view storageName);
  // replaced: the suite's entries belong to the installed version of an update; else they
  // are removed. Saves when changed.
  void flagSuite(std::string_view storageName, bool replaced);
  // Settles the suite's pending entries: API mode starts (activate) or deletes them; install
  // mode with activate deletes the replaced ones and starts the new ones, without it deletes
  // the new ones. Saves when changed.
  void commit(std::string_view storageName, bool activate, bool apiMode);
  // The field of the connection registered by that suite.
  std::optional<std::string> getField(std::string_view connection, std::string_view storageName,
                                      int field) const;
  // The storage name of the suite that registered the connection.
  std::optional<std::string> ownerOf(std::string_view connection) const;
  const PushEntry* entry(std::int32_t handle) const;
  // Connection entries (and alarms with withAlarms) of the suite; with available only those
  // whose input waits.
  std::vector<std::int32_t> listHandles(bool available, bool withAlarms,
                                        std::string_view storageName) const;
  // Every entry, deleted ones not yet freed included.
  std::vector<std::int32_t> listAll() const;
  // Whether a push registration holds this SMS port.
  bool smsPortRegistered(std::int32_t port) const;

  // The run loop: read the file once (with listen, start every entry); start every entry
  // before each class side; after each, free what is deleted or still pending, start the
  // rest and save; at the end save and free everything.
  //
  // An SMS entry launched in a class side is held through the next one, which runs its
  // MIDlet; after that one the entry is free again, so every text that comes while the
  // runtime runs launches the MIDlet in turn. The text its launch was for, when the MIDlet
  // left it unread, is dropped then (counted): it never launches again by itself.
  void load(bool listen);
  // The lines the last load skipped.
  int skippedLines() const { return skipped_; }
  void startAll();
  void reviveEntries();
  void shutdown();

  // Dispatch. nextEvent answers kFound with *out set, kNothing, or how long to wait; only
  // free entries come, so an entry handed to the dispatcher (its question standing, its
  // launch under way) holds back no other entry's input.
  std::int32_t nextEvent(PushEntry** out, bool immediate, std::int64_t nowMs);
  // The dispatcher's waiter: woken by a listener's input, a registration or a save.
  void setDispatcherWaiter(std::function<void()> wake) { waiter_ = std::move(wake); }
  void wakeWaiter();
  void launched(std::int32_t handle);
  void release(std::int32_t handle);

  // The running suite's own connection takes the registration of `connection` as its
  // reader: its input is the suite's, and the dispatcher leaves it alone. kNone when nothing
  // of that connection is registered, kOtherSuite when another suite registered it, kInUse
  // when a connection has it already.
  Opened openForReader(std::string_view connection, std::string_view storageName,
                       std::int32_t* handle);
  // A socket entry's reader takes the accepted connection: its socket, after which the entry
  // accepts the next; -1 when none waits yet (`wake` then runs once one matches, or the
  // reader lets go); kAcceptClosed when the entry is gone or has no reader.
  std::int32_t takeAccepted(std::int32_t handle, std::function<void()> wake);
  // The reader's connection closed: it lets go of the entry, and a waiting take is woken.
  void detachReader(std::int32_t handle);

  // A socket listener's connection matched the entry's filter: it waits for the MIDlet.
  void connectionArrived(PushEntry& entry);

  void changeState(PushEntry& entry, unsigned bits);

 private:
  PushEntry* findConnection(std::string_view connection) const;
  // The alarm of that MIDlet of that suite: a MIDlet has one.
  PushEntry* findAlarm(std::string_view midlet, std::string_view storageName) const;
  PushEntry* byHandle(std::int32_t handle) const;
  PushEntry& linkNew(Fields fields);
  void skipLine(int number, const char* why);
  void wakeReader(PushEntry& entry);
  void pollSms();
  void saveWhenDirty();
  void save();
  void freeDeletedAndPending();

  std::string path_;
  Listeners& listeners_;
  std::vector<std::unique_ptr<PushEntry>> entries_;  // newest first
  std::int32_t nextHandle_ = 1;
  bool dirty_ = false;
  int skipped_ = 0;
  std::function<void()> waiter_;
};

}  // namespace brevanic::push
