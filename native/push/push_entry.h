// One push registration, connection or alarm, and its five fields: the connection
// ("socket://:port", "sms://:port", "alarm://"), the allowed-sender filter (an alarm's time
// as 16 lowercase hexadecimal digits), the MIDlet class, the storage name of the suite and
// the flags (four hexadecimal digits; bit 0: the suite was signed when it registered). The
// fields are kept apart, as given: what one holds never reaches another (the file's form is
// push/push_record.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "push/push_protocol.h"
#include "push/push_record.h"

namespace brevanic::push {

enum Kind : std::uint8_t { kDeleted = 0, kAlarm = 1, kSocket = 2, kSms = 4 };

// Listener states.
enum State : std::uint8_t {
  kIdle = 0,
  kPaused = 3,
  kListening = 5,    // an alarm: armed
  kInputWaiting = 6, // an accepted connection, or a message, waits for the MIDlet
};

// Registration status.
enum Registration : std::uint8_t {
  kSettled = 0,
  kReplaced = 1,    // the installed version's, while an update is installed
  kPendingInstall = 2,
  kConfirmed = 3,   // unchanged by the update
  kPendingApi = 4,
};

// Dispatch status.
enum Dispatch : std::uint8_t {
  kFree = 0,
  kDispatched = 1,  // handed to the dispatcher, or its input to the running suite
  kHeld = 2,        // launched in an earlier class side: its input waits for the suite
  kLaunched = 3,    // launched in this class side
};

enum Field : int {
  kConnection = kFieldConnection,
  kFilter = kFieldFilter,
  kMidlet = kFieldMidlet,
  kStorageName = kFieldStorageName,
  kFlags = kFieldFlags,
};

struct SocketWatch;

struct PushEntry {
  std::int32_t handle = 0;  // how class code names the entry; never 0
  State state = kIdle;
  Registration registration = kSettled;
  Dispatch dispatch = kFree;
  Kind kind = kDeleted;
  std::uint16_t flags = 0;
  std::int32_t port = 0;
  std::int64_t alarmTime = 0;
  bool reader = false;  // the running suite's connection has taken the entry
  std::function<void()> readerWake;  // the reader waits for the next accepted connection
  std::int32_t listener = -1;  // socket entries: the listening socket
  std::int32_t accepted = -1;  // socket entries: the connection that waits for the MIDlet
  std::string waitingMessage;  // SMS entries: the inbox message their input is
  std::string launchMessage;   // SMS entries: the message a launch was for, until it ended
  std::unique_ptr<SocketWatch> watch;  // socket entries while they listen
  Fields fields;

  PushEntry();
  ~PushEntry();
  PushEntry(const PushEntry&) = delete;
  PushEntry& operator=(const PushEntry&) = delete;

  // The field n; empty for a number that names none.
  std::string_view field(int n) const {
    return n >= 0 && n < kFieldCount ? std::string_view(fields[static_cast<std::size_t>(n)])
                                     : std::string_view();
  }
  bool fieldEquals(int n, std::string_view value) const { return field(n) == value; }
};

// What parsing an entry's fields made of it.
enum class ParseResult { kEntry, kBadPort, kNotPush };

// Fills the entry's kind, port or time and flags from its fields; states start idle (an
// alarm armed). The connection is "socket://:" or "sms://:" and the port's decimal digits
// alone, without a leading zero, and any other port text, 0 or above 65535 is kBadPort; an alarm's is "alarm://" with 16
// hexadecimal digits as its filter; the flags are four hexadecimal digits. Anything else is
// kNotPush.
ParseResult parseEntry(PushEntry& entry);

// An alarm's time as its filter field: 16 lowercase hexadecimal digits.
std::string alarmDigits(std::int64_t time);

// The connection field of an alarm.
inline constexpr std::string_view kAlarmConnection = "alarm://";

// The socket filter against an IPv4 address (host order) written "a.b.c.d": "*" alone
// matches all; '*' skips up to the first character equal to the filter's next one (no
// backtracking), '?' matches one character.
bool matchAddress(std::string_view filter, std::uint32_t address);

// The SMS filter against a sender number: '*' matches any run (with backtracking), '?' one
// character.
bool matchSender(std::string_view filter, std::string_view sender);

}  // namespace brevanic::push
