/*
 * Keeps the push registrations in memory, newest first, mirrors them in a text file and picks the
 * one to be handled next. A new connection is pending until commit starts or deletes it; nextEvent
 * then offers entries whose dispatch is kFree, and launched or release records the outcome.
 * Deleting only marks an entry kDeleted, so loops over entries_ and pointers into it survive;
 * reviveEntries erases the marked ones later. Changes set dirty_, and saveWhenDirty writes them
 * out. The waiter and each reader leave a callback that runs once at most.
 */
#include "push/push_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "platform/descriptor_io.h"
#include "platform/regular_file.h"
#include "system/console.h"

namespace brevanic::push {

namespace {

// The largest int32: nextEvent returns its wait in that type, so an alarm this far off or farther
// is left out of the wait.
constexpr std::int64_t kLongestWait = 2147483647;
// Bounds the refused messages one entry throws away in a single pollSms, so a full inbox cannot
// hold up the poll; the rest are looked at on later polls.
constexpr int kDiscardsPerPoll = 20;
constexpr std::size_t kReadChunk = 4096;
constexpr std::string_view kNoFlags = "0000";

bool tooLong(std::string_view field) {
  return field.size() > static_cast<std::size_t>(kLongestField);
}

}  // namespace

PushList::~PushList() = default;

// A deleted entry has kind kDeleted and is not found, so its connection can be registered again
// before the entry is erased. While an update has two entries for one connection, the newer is
// found, being nearer the front.
PushEntry* PushList::findConnection(std::string_view connection) const {
  for (const auto& entry : entries_) {
    if ((entry->kind == kSocket || entry->kind == kSms) &&
        entry->fieldEquals(kConnection, connection))
      return entry.get();
  }
  return nullptr;
}

PushEntry* PushList::findAlarm(std::string_view midlet, std::string_view storageName) const {
  for (const auto& entry : entries_) {
    if (entry->kind == kAlarm && entry->fieldEquals(kMidlet, midlet) &&
        entry->fieldEquals(kStorageName, storageName))
      return entry.get();
  }
  return nullptr;
}

PushEntry* PushList::byHandle(std::int32_t handle) const {
  for (const auto& entry : entries_)
    if (entry->handle == handle) return entry.get();
  return nullptr;
}

const PushEntry* PushList::entry(std::int32_t handle) const { return byHandle(handle); }

// The entry is held by pointer, so the returned reference stays good when later entries are
// inserted before it.
PushEntry& PushList::linkNew(Fields fields) {
  auto entry = std::make_unique<PushEntry>();
  entry->handle = nextHandle_++;
  entry->fields = std::move(fields);
  entries_.insert(entries_.begin(), std::move(entry));
  return *entries_.front();
}

PushList::Registered PushList::registerConnection(std::string_view connection,
                                                  std::string_view filter,
                                                  std::string_view midlet,
                                                  std::string_view storageName,
                                                  std::string_view flags, bool fromApi) {
  if (PushEntry* existing = findConnection(connection)) {
    // A connection already held can be registered again only by an install, for the same suite,
    // and while the old entry is marked kReplaced.
    if (fromApi || !existing->fieldEquals(kStorageName, storageName) ||
        existing->registration != kReplaced)
      return Registered::kInUse;
    // The same class and filter keep the old entry, with its socket and state, and commit merely
    // settles it. Otherwise a second entry is added below, and the old one stays kReplaced until
    // commit decides between them.
    if (existing->fieldEquals(kMidlet, midlet) && existing->fieldEquals(kFilter, filter)) {
      existing->registration = kConfirmed;
      return Registered::kDone;
    }
  }
  if (tooLong(connection) || tooLong(filter) || tooLong(midlet) || tooLong(storageName) ||
      tooLong(flags))
    return Registered::kTooLong;
  auto entry = std::make_unique<PushEntry>();
  entry->fields = {std::string(connection), std::string(filter), std::string(midlet),
                   std::string(storageName), std::string(flags)};
  // Parsed before a handle is given and before it joins the list, so refused text leaves the list,
  // the handle counter and dirty_ untouched.
  switch (parseEntry(*entry)) {
    case ParseResult::kBadPort: return Registered::kBadPort;
    case ParseResult::kNotPush: return Registered::kNotPush;
    case ParseResult::kEntry: break;
  }
  // Alarms come in through registerAlarm, which keeps one for each class and suite.
  if (entry->kind == kAlarm) return Registered::kNotPush;
  entry->handle = nextHandle_++;
  entry->registration = fromApi ? kPendingApi : kPendingInstall;
  entries_.insert(entries_.begin(), std::move(entry));
  dirty_ = true;
  return Registered::kDone;
}

// Returns the time the alarm had before, or 0 when there was none or a name is too long. A `time`
// of 0 cancels: with an alarm at 5000, passing 0 marks it deleted and returns 5000, and passing 0
// again returns 0.
std::int64_t PushList::registerAlarm(std::int64_t time, std::string_view midlet,
                                    std::string_view storageName) {
  if (tooLong(midlet) || tooLong(storageName)) return 0;
  std::int64_t previous = 0;
  PushEntry* const entry = findAlarm(midlet, storageName);
  if (entry != nullptr) {
    previous = entry->alarmTime;
    if (time != 0) {
      entry->fields[kFilter] = alarmDigits(time);
      // Parsing again sets the new alarmTime and also puts dispatch back to kFree, so nextEvent
      // can offer the alarm once more.
      parseEntry(*entry);
    } else {
      entry->kind = kDeleted;
    }
    dirty_ = true;
  } else if (time != 0) {
    PushEntry& added = linkNew({std::string(kAlarmConnection), alarmDigits(time),
                                std::string(midlet), std::string(storageName),
                                std::string(kNoFlags)});
    parseEntry(added);
    dirty_ = true;
  }
  // The nearest alarm may have changed, so a wait computed from the old one must be cut short.
  wakeWaiter();
  return previous;
}

PushList::Unregistered PushList::unregister(std::string_view connection,
                                            std::string_view storageName) {
  PushEntry* entry = findConnection(connection);
  if (entry == nullptr) return Unregistered::kNotRegistered;
  if (!entry->fieldEquals(kStorageName, storageName)) return Unregistered::kOtherSuite;
  // Must come before changeState, which drops the callback without running it. A reader that then
  // asks takeAccepted again gets kAcceptClosed, because the entry's kind is kDeleted.
  wakeReader(*entry);
  changeState(*entry, kRelease | kStop | kDelete);
  return Unregistered::kRemoved;
}

// With `replaced` the suite's entries keep working, marked for commit to keep or remove; without
// it they are stopped and deleted at once. Alarms are marked too, so an activated update removes
// them unless registerAlarm settled them in between.
void PushList::flagSuite(std::string_view storageName, bool replaced) {
  for (const auto& entry : entries_) {
    if (!entry->fieldEquals(kStorageName, storageName)) continue;
    if (replaced)
      entry->registration = kReplaced;
    else
      changeState(*entry, kRelease | kStop | kDelete);
  }
  saveWhenDirty();
}

// Ends what registerConnection or flagSuite began for one suite. An activated install deletes the
// entries still kReplaced and starts the new ones; a cancelled install deletes the new ones, and
// the replaced ones simply become settled again. In API mode there is no old set to weigh: each
// unsettled entry is started or deleted.
void PushList::commit(std::string_view storageName, bool activate, bool apiMode) {
  for (const auto& entry : entries_) {
    if (entry->registration == kSettled || !entry->fieldEquals(kStorageName, storageName))
      continue;
    if (apiMode) {
      changeState(*entry, activate ? kStart : kDelete);
    } else if (activate) {
      if (entry->registration == kReplaced) changeState(*entry, kRelease | kStop | kDelete);
      if (entry->registration == kPendingInstall) changeState(*entry, kStart);
    } else if (entry->registration == kPendingInstall) {
      changeState(*entry, kRelease | kStop | kDelete);
    }
    entry->registration = kSettled;
  }
  saveWhenDirty();
}

std::optional<std::string> PushList::getField(std::string_view connection,
                                              std::string_view storageName, int field) const {
  const PushEntry* entry = findConnection(connection);
  // An unknown connection and another suite's connection give the same answer, so the caller
  // cannot tell them apart.
  if (entry == nullptr || !entry->fieldEquals(kStorageName, storageName)) return std::nullopt;
  return std::string(entry->field(field));
}

std::optional<std::string> PushList::ownerOf(std::string_view connection) const {
  const PushEntry* entry = findConnection(connection);
  if (entry == nullptr) return std::nullopt;
  return std::string(entry->field(kStorageName));
}

std::vector<std::int32_t> PushList::listHandles(bool available, bool withAlarms,
                                                std::string_view storageName) const {
  std::vector<std::int32_t> handles;
  for (const auto& entry : entries_) {
    const bool kindListed =
        entry->kind == kSocket || entry->kind == kSms || (withAlarms && entry->kind == kAlarm);
    if (!kindListed || !entry->fieldEquals(kStorageName, storageName)) continue;
    // An alarm is kListening once parsed, so asking for available entries leaves alarms out even
    // when `withAlarms` is set.
    if (available && entry->state != kInputWaiting) continue;
    handles.push_back(entry->handle);
  }
  return handles;
}

// Entries marked kDeleted but not yet erased are listed as well.
std::vector<std::int32_t> PushList::listAll() const {
  std::vector<std::int32_t> handles;
  for (const auto& entry : entries_) handles.push_back(entry->handle);
  return handles;
}

bool PushList::smsPortRegistered(std::int32_t port) const {
  for (const auto& entry : entries_)
    if (entry->kind == kSms && entry->port == port && entry->registration != kPendingInstall &&
        entry->registration != kPendingApi)
      return true;
  return false;
}

// The bits are applied in the fixed order release, stop, start, delete, whatever the caller
// combined. For an alarm only kDelete has an effect. For a connection any call, even one with
// kStart alone, detaches the reader, so a caller that wants a reader sets it afterwards.
void PushList::changeState(PushEntry& entry, unsigned bits) {
  if (entry.kind == kSocket || entry.kind == kSms) {
    // A waiting reader's wake-up belongs to the class side it was made in: dropped unrun.
    entry.reader = false;
    entry.readerWake = nullptr;
    if ((bits & kRelease) != 0 && entry.state == kInputWaiting) {
      // A message stays in the inbox for the next launch or connection: only a refused
      // launch drops it (`release`).
      if (entry.kind == kSocket) {
        listeners_.releaseSocket(entry);
      } else {
        entry.state = kListening;
      }
    }
    if ((bits & kStop) != 0 && entry.state != kIdle) {
      if (entry.kind == kSocket) listeners_.stopSocket(entry);
      entry.state = kIdle;
    }
    if ((bits & kStart) != 0) {
      if (entry.state == kIdle) {
        if (entry.kind == kSocket)
          listeners_.startSocket(entry);
        else
          entry.state = kListening;
      } else if (entry.state == kPaused) {
        entry.state = kListening;
      }
    }
  }
  if ((bits & kDelete) != 0) {
    // Covers kDelete without kStop, as commit uses it; after kStop the state is already kIdle and
    // the socket is not stopped twice.
    if (entry.kind == kSocket && entry.state != kIdle) listeners_.stopSocket(entry);
    entry.state = kIdle;
    entry.kind = kDeleted;
    dirty_ = true;
  }
}

void PushList::connectionArrived(PushEntry& entry) {
  // Set before the callbacks run, since a woken reader may call takeAccepted at once and that
  // looks for this state.
  entry.state = kInputWaiting;
  wakeReader(entry);
  wakeWaiter();
}

void PushList::wakeReader(PushEntry& entry) {
  if (!entry.readerWake) return;
  // Moved out and cleared before the call, because the callback may store a new one through
  // takeAccepted, which clearing afterwards would lose.
  std::function<void()> wake = std::move(entry.readerWake);
  entry.readerWake = nullptr;
  wake();
}

PushList::Opened PushList::openForReader(std::string_view connection,
                                         std::string_view storageName, std::int32_t* handle) {
  PushEntry* entry = findConnection(connection);
  if (entry == nullptr) return Opened::kNone;
  if (storageName.empty() || !entry->fieldEquals(kStorageName, storageName))
    return Opened::kOtherSuite;
  if (entry->reader) return Opened::kInUse;
  // Starts an idle entry but leaves a waiting connection or message in place for the reader. It
  // also clears `reader`, which is why that is set only below.
  changeState(*entry, kStart);
  // The suite now reads its own input, so the launch is over: reviveEntries will not treat the
  // entry as still held.
  if (entry->dispatch == kHeld || entry->dispatch == kLaunched) entry->dispatch = kDispatched;
  entry->reader = true;
  *handle = entry->handle;
  return Opened::kOpened;
}

// Three outcomes: kAcceptClosed when the entry is gone or has no reader, the result of handOver
// when a connection waits, or -1 after storing `wake` for the next arrival. A callback stored
// earlier is replaced without being run.
std::int32_t PushList::takeAccepted(std::int32_t handle, std::function<void()> wake) {
  PushEntry* entry = byHandle(handle);
  if (entry == nullptr || entry->kind != kSocket || !entry->reader) return kAcceptClosed;
  if (entry->state == kInputWaiting && entry->accepted >= 0) return listeners_.handOver(*entry);
  entry->readerWake = std::move(wake);
  return -1;
}

void PushList::detachReader(std::int32_t handle) {
  PushEntry* entry = byHandle(handle);
  if (entry == nullptr || !entry->reader) return;
  // Cleared before the wake-up, so a reader that calls takeAccepted again is told kAcceptClosed
  // instead of waiting anew.
  entry->reader = false;
  wakeReader(*entry);
}

void PushList::wakeWaiter() {
  if (!waiter_) return;
  std::function<void()> wake = std::move(waiter_);
  waiter_ = nullptr;
  wake();
}

void PushList::pollSms() {
  for (const auto& entry : entries_) {
    // The comparison relies on the numeric order of the states: kIdle (0) and kPaused (3) are
    // passed over, kListening (5) and kInputWaiting (6) are polled.
    if (entry->kind != kSms || entry->state < kListening || entry->reader) continue;
    if (listeners_.portListened(entry->port)) {
      // The suite's own connection reads the port's messages.
      if (entry->dispatch == kHeld) entry->dispatch = kDispatched;
      continue;
    }
    std::string sender;
    std::string message;
    bool waiting = false;
    for (int i = 0; i < kDiscardsPerPoll && listeners_.peekMessage(entry->port, &sender, &message);
         ++i) {
      if (matchSender(entry->field(kFilter), sender)) {
        waiting = true;
        break;
      }
      listeners_.discardMessage(entry->port, "the push filter refuses its sender");
    }
    // Worked out afresh on each poll, so an entry whose message has left the inbox goes back to
    // kListening.
    entry->state = waiting ? kInputWaiting : kListening;
    // What a launch is for is fixed once the entry is handed to the dispatcher.
    if (entry->dispatch == kFree) entry->waitingMessage = waiting ? message : std::string();
  }
}

// Looks for waiting connections first, then for due alarms, and otherwise returns the milliseconds
// to wait. It does not mark the entry it returns: until the entry's state or dispatch changes, the
// next call finds it again.
std::int32_t PushList::nextEvent(PushEntry** out, bool immediate, std::int64_t nowMs) {
  if (entries_.empty() || immediate) return kNothing;
  pollSms();
  for (const auto& entry : entries_) {
    if ((entry->kind == kSocket || entry->kind == kSms) && entry->state == kInputWaiting &&
        !entry->reader && entry->dispatch == kFree) {
      *out = entry.get();
      return kFound;
    }
  }
  for (const auto& entry : entries_) {
    if (entry->kind == kAlarm && entry->dispatch == kFree && entry->alarmTime <= nowMs) {
      *out = entry.get();
      return kFound;
    }
  }
  std::int64_t nearest = -1;
  for (const auto& entry : entries_) {
    if (entry->kind != kAlarm || entry->dispatch != kFree) continue;
    // With nowMs 1000 and alarms at 5000 and 4000, nearest ends as 4000 and the wait is 3000. Due
    // alarms that are free were returned above, so the ones compared here lie ahead.
    if (entry->alarmTime < nowMs + kLongestWait && (nearest < 0 || entry->alarmTime < nearest))
      nearest = entry->alarmTime;
  }
  if (nearest < 0) return kDefaultWaitMs;
  return static_cast<std::int32_t>(std::max<std::int64_t>(nearest - nowMs, 1));
}

void PushList::launched(std::int32_t handle) {
  PushEntry* entry = byHandle(handle);
  if (entry == nullptr) return;
  if (entry->kind == kAlarm) {
    // An alarm rings once, so its launch uses up the registration.
    entry->kind = kDeleted;
    dirty_ = true;
  } else {
    entry->dispatch = kLaunched;
    // Copied because waitingMessage may change on later polls; reviveEntries needs the text the
    // launch was for.
    entry->launchMessage = entry->waitingMessage;
  }
}

void PushList::release(std::int32_t handle) {
  PushEntry* entry = byHandle(handle);
  if (entry == nullptr) return;
  // A refused connection becomes free to be offered again with its next input, while a refused
  // alarm is dropped, not retried.
  entry->dispatch = kFree;
  if (entry->kind == kAlarm) {
    entry->kind = kDeleted;
    dirty_ = true;
  } else {
    // Tested before changeState, which would turn kInputWaiting into kListening and leave the
    // refused message to cause the same launch again.
    if (entry->kind == kSms && entry->state == kInputWaiting)
      listeners_.discardText(entry->port, entry->waitingMessage,
                             "its push launch was refused");
    changeState(*entry, kRelease);
  }
}

void PushList::skipLine(int number, const char* why) {
  ++skipped_;
  const std::string line = "push list: line " + std::to_string(number) + " skipped (" + why +
                           "); " + std::to_string(skipped_) + " skipped";
  system::OPL_os_consoleLine(std::string_view(line));
}

// Rebuilds the list from the file. A file that cannot be opened gives an empty list, and a bad
// line is reported and skipped without stopping the rest. Skipped lines do not set dirty_, so they
// stay in the file until the next save writes it without them.
void PushList::load(bool listen) {
  entries_.clear();
  dirty_ = false;
  skipped_ = 0;
  if (!path_.empty()) {
    const int in = platform::open_regular_file(path_.c_str(), O_RDONLY);
    std::string line;
    bool overLong = false;  // the line so far is longer than any entry's: not kept
    int number = 0;
    char chunk[kReadChunk];
    const auto endLine = [&] {
      ++number;
      std::string_view text = line;
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      if (overLong) {
        skipLine(number, "too long");
      } else if (!text.empty() && text[0] != '#') {
        std::optional<Fields> fields = decodeLine(text);
        auto entry = std::make_unique<PushEntry>();
        if (fields) entry->fields = std::move(*fields);
        if (!fields || parseEntry(*entry) != ParseResult::kEntry) {
          skipLine(number, "not a registration");
        } else if ((entry->kind == kSocket || entry->kind == kSms) &&
                   findConnection(entry->field(kConnection)) != nullptr) {
          // One connection, one registration: a second would launch for the same input.
          skipLine(number, "its connection is registered on an earlier line");
        } else if (entry->kind == kAlarm &&
                   findAlarm(entry->field(kMidlet), entry->field(kStorageName)) != nullptr) {
          // One alarm per MIDlet, as registerAlarm keeps it: a second would launch it twice.
          skipLine(number, "its MIDlet's alarm is set on an earlier line");
        } else {
          // The counter is not reset by a load, so a handle from before it does not name one of
          // the new entries.
          entry->handle = nextHandle_++;
          entries_.insert(entries_.begin(), std::move(entry));
        }
      }
      line.clear();
      overLong = false;
    };
    // Streamed a chunk at a time, not read whole: the list is outside input, and one line
    // past the longest entry is all it ever holds in memory.
    for (ssize_t n; in >= 0 && (n = platform::read_some(in, chunk, sizeof chunk)) > 0;) {
      const std::string_view data(chunk, static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (std::size_t end; start < data.size(); start = end + 1) {
        // A chunk "ab\ncd" ends the line "ab" and leaves "cd" in `line`, where the next chunk
        // continues it.
        end = data.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? data.size() : end;
        if (!overLong) {
          line.append(data.substr(start, stop - start));
          if (line.size() > kLongestLine) {
            // The rest of the line is then read past without being stored, up to its line end,
            // where endLine reports it and clears the mark.
            overLong = true;
            line.clear();
          }
        }
        if (end == std::string_view::npos) break;
        endLine();
      }
    }
    if (in >= 0) ::close(in);
    // An unterminated last line is one whose writing did not end.
    if (overLong || !line.empty()) {
      ++number;
      skipLine(number, "no line end");
    }
  }
  if (listen) startAll();
}

void PushList::startAll() {
  for (const auto& entry : entries_) changeState(*entry, kStart);
  waiter_ = nullptr;
}

// Erasing here stops no socket, so reviveEntries puts pending entries through changeState first.
// It must not run inside a loop over entries_.
void PushList::freeDeletedAndPending() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<PushEntry>& entry) {
                                  return entry->kind == kDeleted ||
                                         entry->registration == kPendingInstall ||
                                         entry->registration == kPendingApi;
                                }),
                 entries_.end());
}

// Carries the list from one class side to the next. A launched entry becomes kHeld at the first
// pass, so its input waits for the suite; at the next pass a socket still kHeld is released and a
// message entry loses its launch message, and both are kFree again.
void PushList::reviveEntries() {
  for (const auto& entry : entries_) {
    if (entry->kind == kDeleted || entry->registration == kPendingInstall ||
        entry->registration == kPendingApi) {
      if (entry->kind != kDeleted) changeState(*entry, kRelease | kStop | kDelete);
      continue;
    }
    // Marks left by an update that was never committed are dropped, and the entry counts as
    // installed.
    entry->registration = kSettled;
    if (entry->kind == kSocket && entry->dispatch == kHeld) {
      // The suite's own class side has run without taking the accepted connection: it is
      // closed and the entry listens again rather than holding it for good.
      changeState(*entry, kRelease);
      entry->dispatch = kFree;
    }
    if (entry->kind == kSms && entry->dispatch != kLaunched) {
      // The class side that ran the launched MIDlet has ended (or none was launched).
      if (!entry->launchMessage.empty())
        listeners_.discardText(entry->port, entry->launchMessage,
                               "after its push launch: the MIDlet launched for it ended "
                               "without reading it");
      entry->launchMessage.clear();
      entry->dispatch = kFree;
    }
    changeState(*entry, kStart);
    entry->dispatch = entry->dispatch == kLaunched || entry->dispatch == kHeld ? kHeld : kFree;
  }
  freeDeletedAndPending();
  waiter_ = nullptr;
  saveWhenDirty();
}

void PushList::shutdown() {
  // Saved while the entries are still there; releasing and stopping do not mark them deleted, so
  // the registrations stay in the file for the next start.
  saveWhenDirty();
  for (const auto& entry : entries_) changeState(*entry, kRelease | kStop);
  entries_.clear();
}

void PushList::saveWhenDirty() {
  if (dirty_) save();
}

void PushList::save() {
  dirty_ = false;
  if (path_.empty()) return;
  const std::string newPath = path_ + ".new";
  std::string text;
  for (const auto& entry : entries_)
    if (entry->kind != kDeleted) text += encodeLine(entry->fields);
  if (!platform::write_private_file(newPath, text)) {
    std::remove(newPath.c_str());
    return;
  }
  // The new list is written beside the old file and renamed over it, so a failed write leaves the
  // old list whole and a reader never meets half a file.
  if (std::rename(newPath.c_str(), path_.c_str()) != 0) {
    std::remove(newPath.c_str());
    return;
  }
  wakeWaiter();
}

}  // namespace brevanic::push
