// The wireless messaging layer of the process: sending text and binary messages as SMS
// through the spool, the SMS ports the class side listens on, and the messages read for
// them. VM thread, unless said otherwise.
//
// Only messages for a port that a connection listens on are handed to the class side; every
// other message (one without a port, or for a port nobody listens on yet) stays there, so
// a connection opened later, or a suite that push launches for it, still receives it. A
// message handed over stays in the inbox too, claimed, until the class side takes it (a
// suite received it, or its connection dropped it with a counted line) or gives it back
// (its connection closed, or its class side ended): what a closed connection held is
// received again, in order, by the next one to listen on the port.
//
// Settings: the instance's own number (property "com.vorx.sms.number") names its inbox and
// the sender of what it sends; the spool folder ("com.vorx.sms.spool", on the host) is
// shared by the instances that message each other.
//
// The payload types, encodings and send results below are the class side's too: the build
// writes com.vorx.net.sms.SmsCodes from the `k...` lines of this header.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "wma/sms_spool.h"

namespace brevanic::wma {

inline constexpr const char* kNumberProperty = "com.vorx.sms.number";
inline constexpr const char* kSpoolProperty = "com.vorx.sms.spool";

// Payload types towards the class side.
inline constexpr std::int32_t kTypeBinary = 1;
inline constexpr std::int32_t kTypeUtf16Le = 2;
// Encodings the class side sends with.
inline constexpr std::int32_t kEncodingGsm = 0;
inline constexpr std::int32_t kEncodingBinary = 1;
inline constexpr std::int32_t kEncodingUcs2 = 2;

struct SegmentPlan {
  std::int32_t segments = 0;
  std::int32_t size = 0;  // units of one segment
};
// The number of segments for `length` units (septets for GSM, bytes for binary, characters
// for UCS-2) to a port (0 or more) or to none (-1).
SegmentPlan segmentPlan(std::int32_t length, std::int32_t port, std::int32_t type);

// Cuts a GSM text into segments of at most `size` septets, never between an escape and
// its character.
std::vector<std::u16string> gsmSegments(std::u16string_view text, std::int32_t size);

// One message read from the inbox for a listened port, as the class side gets it: the
// payload is UTF-16LE text (type 2) or the data (type 1); reference, total and sequence
// come from its concatenation element (-1, 1, 1 without); `claim` names it while it is
// handed over (never 0).
struct ReceivedMessage {
  std::string sender;
  std::int32_t type = kTypeBinary;
  std::vector<std::uint8_t> payload;
  std::int32_t sourcePort = -1;
  std::int32_t destinationPort = -1;
  std::int32_t reference = -1;
  std::int32_t total = 1;
  std::int32_t sequence = 1;
  std::int64_t timeMs = -1;
  std::int32_t claim = 0;
};

// Answers of a port's registration.
inline constexpr std::int32_t kNoInbox = 0;      // no own number, or no spool
inline constexpr std::int32_t kPortListened = 1;
inline constexpr std::int32_t kNumberInUse = 2;  // another instance reads the number's inbox

// Send results.
inline constexpr std::int32_t kSent = 1;
inline constexpr std::int32_t kRefused = 0;   // a segment could not be written
inline constexpr std::int32_t kSendError = -1;  // too long, bad number, no spool

class Messaging {
 public:
  Messaging(std::string ownNumber, std::string spoolFolder);
  ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  const std::string& ownNumber() const { return number_; }

  std::int32_t sendText(const std::string& number, std::int32_t sourcePort,
                        std::int32_t destinationPort, std::int32_t encoding,
                        std::u16string_view text);
  std::int32_t sendBinary(const std::string& number, std::int32_t sourcePort,
                          std::int32_t destinationPort, const std::uint8_t* data,
                          std::int32_t length);

  // A connection of the class side listens on the port from now on (kPortListened); the
  // first registration makes this process the inbox's one reader, for as long as it runs
  // (kNumberInUse while another instance reads it). kNoInbox without an own number or spool.
  std::int32_t registerPort(std::int32_t port);
  void unregisterPort(std::int32_t port);
  bool portListened(std::int32_t port) const;
  bool listening() const { return !ports_.empty(); }
  // The port's connection has no room: its messages stay in the inbox until it is released
  // (or listened afresh).
  void holdPort(std::int32_t port);
  void releasePort(std::int32_t port);

  // Hands over the oldest message not handed over yet for a listened port that is not held;
  // it stays in the inbox, claimed, until `take` or `giveBack`. The inbox is listed and its
  // files read once, not at every message: a message costs the same however many wait.
  std::optional<ReceivedMessage> receiveNext();
  // The claimed message leaves the inbox (received, or dropped by its connection).
  void take(std::int32_t claim);
  // The claimed message is not handed over any more: the next receiveNext for its port
  // (or the push registry) finds it again in its place.
  void giveBack(std::int32_t claim);

  // The push side's view of a port nobody listens on: the oldest waiting message whose
  // text is complete (every segment of a text of several is in the inbox; an incomplete one
  // waits for the rest and launches nothing, and a segment still incomplete ten minutes after
  // this process first listed it is dropped, counted), its sender and its name in the inbox (the
  // message stays), and dropping that text for the reason given, with a counted line on
  // the debug output. Messages handed over are not seen, nor any while another instance
  // reads the inbox (looking makes this process its reader).
  bool peekMessage(std::int32_t port, std::string* sender, std::string* message = nullptr);
  bool discardMessage(std::int32_t port, const char* why);
  // Drops the message peekMessage named, handed over or not, with the segments of the same
  // text waiting beside it (sender, source port, reference and total alike, stamps at most
  // ten minutes apart, the first such segment for each other slot); one counted line that
  // gives the reason as it stands. False when it is no longer in the inbox.
  bool discardText(std::int32_t port, const std::string& message, const char* why);

  // Every listener goes with the class side that ended, and what it had claimed comes back.
  void endClassSide();

 private:
  struct Found {
    std::string path;
    ReceivedMessage message;  // message.claim: 0 while not handed over
    std::int64_t listedMs = 0;  // this process's clock when it first listed the file
  };
  using Waiting = std::deque<Found>;
  struct Place {
    Waiting* queue;
    Waiting::iterator at;
  };
  // The oldest message not handed over of those for a port `wanted` accepts, from the
  // messages known, else after listing the inbox again; none when there is none. Messages
  // whose file went meanwhile (another reader) are dropped on the way.
  std::optional<Place> find(const std::function<bool(std::int32_t)>& wanted);
  // The oldest message not handed over whose text is complete, of those for the port.
  std::optional<Place> pushVisible(std::int32_t port);
  // Whether m is a segment of the text `text` is one of (texts of one segment have none).
  static bool sameText(const ReceivedMessage& text, const ReceivedMessage& m);
  // Whether a segment for every slot of the text waits in the queue.
  static bool textComplete(const Waiting& queue, const ReceivedMessage& text);
  // The claimed message's place; none when it is not known (any more).
  std::optional<Place> claimed(std::int32_t claim);
  // Reads the files of the inbox not seen at the last listing into the queues; files that
  // hold no SMS-DELIVER are set aside, messages without a port are left alone.
  void listInbox();
  std::int32_t advanceReference();
  // Whether this process reads its inbox: it holds the reader's lock, or none can be had.
  bool readsInbox();
  // The counted line of a dropped message.
  void countDrop(std::int32_t port, const std::string& sender, const std::string& why);

  std::string number_;
  SmsSpool spool_;
  std::vector<std::int32_t> ports_;
  std::vector<std::int32_t> held_;
  std::int32_t reference_ = 1;
  int readerLock_ = -1;
  std::int32_t lastClaim_ = 0;
  std::int32_t discarded_ = 0;
  // The claims handed over, with the port of each.
  std::unordered_map<std::int32_t, std::int32_t> claims_;
  // The inbox's messages by destination port, oldest first, as listed so far.
  std::map<std::int32_t, Waiting> waiting_;
  // The files of the last listing: only files not among them are read at the next.
  std::unordered_set<std::string> seen_;
};

// The process's messaging layer, made from the properties at first use.
Messaging& processMessaging();

// The push registry's seam (VM thread): a message waits for the port (its sender in
// `sender`), drop it (counted), and whether a connection of the class side listens on the port (it
// takes its messages itself).
bool peekMessage(std::int32_t port, std::string* sender, std::string* message);
bool discardMessage(std::int32_t port, const char* why);
bool discardText(std::int32_t port, const std::string& message, const char* why);
bool portListened(std::int32_t port);

}  // namespace brevanic::wma
