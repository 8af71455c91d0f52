/*
 * Sends texts and binary data as segments into another number's inbox, and sorts this number's own
 * inbox into queues by destination port. Listing decodes new files into the queues; receiving
 * marks an entry with a claim, which ends when the message is taken, and its file deleted, or
 * given back. The push functions peek at and discard from the same queues, treating the segments
 * of one text as a unit. Registering a port or looking for a push first tries for the reader lock.
 * The free functions at the end share one Messaging per process.
 */
#include "wma/wma.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "startup/shown_text.h"
#include "system/console.h"
#include "system/property_store.h"
#include "wma/deliver_pdu.h"
#include "wma/user_data_header.h"

namespace brevanic::wma {

namespace {

// The concatenation element has one byte each for total and sequence.
constexpr std::int32_t kMaxSegments = 255;

// The single columns apply when the whole message fits one SMS, the per columns to each segment
// once it has to be split.
struct PlanRow {
  std::int32_t single, per, singleWithPort, perWithPort;
};
// GSM in septets, binary in bytes, UCS-2 in characters: what one SMS holds beside the
// user-data header of its case.
constexpr PlanRow kPlan[3] = {{160, 152, 152, 145}, {140, 133, 133, 127}, {70, 66, 66, 63}};

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Segments whose centre time stamps lie further apart belong to two texts (as the class
// side's reassembly has it).
constexpr std::int64_t kSameTextMs = 10 * 60 * 1000;

}  // namespace

// The type is the row index of kPlan, so the encoding constants must keep the order GSM, binary,
// UCS-2.
SegmentPlan segmentPlan(std::int32_t length, std::int32_t port, std::int32_t type) {
  if (type < 0 || type > 2 || length < 0) return {};
  const PlanRow& row = kPlan[type];
  const std::int32_t single = port >= 0 ? row.singleWithPort : row.single;
  const std::int32_t per = port >= 0 ? row.perWithPort : row.per;
  if (length <= single) return {1, single};
  // Division rounded up: 161 septets without a port give (161 + 151) / 152 = 2 segments of up to
  // 152. Length 0 was answered above as one segment.
  return {(length + per - 1) / per, per};
}

std::vector<std::u16string> gsmSegments(std::u16string_view text, std::int32_t size) {
  // Starts with one segment so that an empty text still makes a message.
  std::vector<std::u16string> segments(1);
  std::int32_t used = 0;
  for (char16_t c : text) {
    const std::int32_t n = static_cast<std::int32_t>(gsmSeptetCount(std::u16string_view(&c, 1)));
    // A character of two septets is never split: with one septet left it opens the next segment.
    // Segments may thus end one short, and there can be more of them than segmentPlan computed.
    if (used + n > size) {
      segments.emplace_back();
      used = 0;
    }
    segments.back() += c;
    used += n;
  }
  return segments;
}

Messaging::Messaging(std::string ownNumber, std::string spoolFolder)
    : number_(std::move(ownNumber)), spool_(std::move(spoolFolder)) {}

Messaging::~Messaging() {
  // Closing the descriptor releases the reader lock.
  if (readerLock_ >= 0) ::close(readerLock_);
}

std::int32_t Messaging::advanceReference() {
  const std::int32_t reference = reference_;
  // 254 is followed by 1, which keeps the reference within the single byte buildHeader writes.
  reference_ = reference_ >= 254 ? 1 : reference_ + 1;
  return reference;
}

std::int32_t Messaging::sendText(const std::string& number, std::int32_t sourcePort,
                                 std::int32_t destinationPort, std::int32_t encoding,
                                 std::u16string_view text) {
  const bool ucs2 = encoding == kEncodingUcs2;
  std::vector<std::u16string> segments;
  if (ucs2) {
    const SegmentPlan plan =
        segmentPlan(static_cast<std::int32_t>(text.size()), destinationPort, kEncodingUcs2);
    if (plan.segments > kMaxSegments) return kSendError;
    // The test for no segments lets an empty text through once, giving one empty segment.
    for (std::size_t at = 0; at < text.size() || segments.empty(); at += plan.size)
      segments.emplace_back(text.substr(at, std::min<std::size_t>(plan.size, text.size() - at)));
  } else {
    const SegmentPlan plan = segmentPlan(static_cast<std::int32_t>(gsmSeptetCount(text)),
                                         destinationPort, kEncodingGsm);
    if (plan.segments > kMaxSegments) return kSendError;
    segments = gsmSegments(text, plan.size);
    // Counted again, because segments ended early before an escaped character can push the number
    // past what the plan allowed.
    if (static_cast<std::int32_t>(segments.size()) > kMaxSegments) return kSendError;
  }
  // Checked before the reference advances, so a send refused here uses none up.
  if (number.size() > 256 || inboxName(number).empty() || spool_.folder().empty())
    return kSendError;
  const std::int32_t reference = advanceReference();
  const std::int32_t total = static_cast<std::int32_t>(segments.size());
  DeliverMessage message;
  message.sender = number_;
  // Taken once for all segments, since sameText joins only segments whose stamps lie close
  // together.
  message.time = now();
  message.coding = ucs2 ? Coding::kUcs2 : Coding::kGsm7;
  for (std::int32_t i = 0; i < total; ++i) {
    message.header = buildHeader(destinationPort, sourcePort, reference, total, i + 1);
    message.text = segments[static_cast<std::size_t>(i)];
    if (!spool_.deliver(number, encodeDeliver(message))) return kRefused;
  }
  return kSent;
}

std::int32_t Messaging::sendBinary(const std::string& number, std::int32_t sourcePort,
                                   std::int32_t destinationPort, const std::uint8_t* data,
                                   std::int32_t length) {
  const SegmentPlan plan = segmentPlan(length, destinationPort, kEncodingBinary);
  if (plan.segments > kMaxSegments || number.size() > 256 || inboxName(number).empty() ||
      spool_.folder().empty())
    return kSendError;
  const std::int32_t reference = advanceReference();
  DeliverMessage message;
  message.sender = number_;
  message.time = now();
  message.coding = Coding::kData8;
  for (std::int32_t i = 0; i < plan.segments; ++i) {
    const std::int32_t start = i * plan.size;
    // The last segment takes the rest: 300 bytes without a port go out as 133, 133 and 34.
    const std::int32_t count = std::min(plan.size, length - start);
    message.header = buildHeader(destinationPort, sourcePort, reference, plan.segments, i + 1);
    message.data.assign(data + start, data + start + count);
    if (!spool_.deliver(number, encodeDeliver(message))) return kSendError;
  }
  return kSent;
}

bool Messaging::readsInbox() {
  // Only another process holding the lock stops reading. A lock that could not be taken leaves
  // readerLock_ as it was, so the next call tries again.
  return readerLock_ >= 0 || spool_.claimReader(number_, &readerLock_) != SmsSpool::Reader::kInUse;
}

std::int32_t Messaging::registerPort(std::int32_t port) {
  if (inboxName(number_).empty() || spool_.folder().empty()) return kNoInbox;
  // The lock is settled before the port is added, so a number in use elsewhere leaves ports_
  // unchanged.
  if (!readsInbox()) return kNumberInUse;
  if (!portListened(port)) ports_.push_back(port);
  return kPortListened;
}

void Messaging::unregisterPort(std::int32_t port) {
  ports_.erase(std::remove(ports_.begin(), ports_.end(), port), ports_.end());
  // A hold left behind would silence the port if it were registered again.
  releasePort(port);
}

// A held port stays registered, but receiveNext passes over its messages. Holds are not counted:
// one release ends them.
void Messaging::holdPort(std::int32_t port) {
  if (std::find(held_.begin(), held_.end(), port) == held_.end()) held_.push_back(port);
}

void Messaging::releasePort(std::int32_t port) {
  held_.erase(std::remove(held_.begin(), held_.end(), port), held_.end());
}

bool Messaging::portListened(std::int32_t port) const {
  return std::find(ports_.begin(), ports_.end(), port) != ports_.end();
}

// Brings the queues up to date with the folder, decoding each file once however often it is
// listed. The new set is built from the paths found this time, so seen_ forgets files that have
// left the inbox.
void Messaging::listInbox() {
  std::unordered_set<std::string> listed;
  for (std::string& path : spool_.inbox(number_)) {
    if (seen_.count(path) != 0) {
      listed.insert(std::move(path));
      continue;
    }
    const std::optional<std::vector<std::uint8_t>> pdu = SmsSpool::read(path);
    const std::optional<DeliverMessage> deliver = pdu ? decodeDeliver(*pdu) : std::nullopt;
    if (!deliver) {
      // A missing file and a malformed one both come back as nothing; only the one still there is
      // renamed.
      if (SmsSpool::exists(path)) SmsSpool::setAside(path);  // else another reader took it
      continue;
    }
    // Noted before the header is examined, so a message without a readable header or a port stays
    // in the folder but is not decoded on every listing. It must also precede the move of path
    // below.
    listed.insert(path);
    HeaderFields fields;
    if (!parseHeader(deliver->header.data(), deliver->header.size(), fields)) continue;
    if (fields.destinationPort < 0) continue;
    // The third value is the local time of listing, kept apart from the sender's stamp in timeMs;
    // pushVisible measures waiting time by it.
    Found found{std::move(path), {}, now() * 1000};
    ReceivedMessage& m = found.message;
    m.sender = deliver->sender;
    m.sourcePort = fields.sourcePort;
    m.destinationPort = fields.destinationPort;
    m.reference = fields.reference;
    m.total = fields.total;
    m.sequence = fields.sequence;
    m.timeMs = deliver->time * 1000;
    if (deliver->coding == Coding::kData8) {
      m.type = kTypeBinary;
      m.payload = deliver->data;
    } else {
      m.type = kTypeUtf16Le;
      for (char16_t c : deliver->text) {
        // Low byte first: U+20AC is stored as AC 20.
        m.payload.push_back(static_cast<std::uint8_t>(c));
        m.payload.push_back(static_cast<std::uint8_t>(c >> 8));
      }
    }
    waiting_[m.destinationPort].push_back(std::move(found));
  }
  seen_ = std::move(listed);
}

// Finds the oldest unclaimed message on the wanted ports. The first pass uses what is already
// queued, and the folder is listed again only when that gives nothing. The Place returned points
// into a queue, so it has to be used before that queue changes.
std::optional<Messaging::Place> Messaging::find(const std::function<bool(std::int32_t)>& wanted) {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) listInbox();
    std::optional<Place> oldest;
    for (auto& [port, queue] : waiting_) {
      if (!wanted(port)) continue;
      // Messages handed over are passed by (they are few: what the class side holds).
      auto at = queue.begin();
      while (at != queue.end()) {
        if (at->message.claim != 0) {
          ++at;
        } else if (!SmsSpool::exists(at->path)) {
          // The file has gone from the inbox, so the queue entry no longer stands for a message.
          at = queue.erase(at);
        } else {
          break;
        }
      }
      // All paths share the inbox folder and their names begin with the time of writing, so the
      // smaller path is the older message, across ports too.
      if (at != queue.end() && (!oldest || at->path < oldest->at->path)) oldest = Place{&queue, at};
    }
    if (oldest) return oldest;
  }
  return std::nullopt;
}

std::optional<Messaging::Place> Messaging::claimed(std::int32_t claim) {
  // The claim leads to its port, so only that port's queue is searched.
  const auto known = claims_.find(claim);
  if (known == claims_.end()) return std::nullopt;
  Waiting& queue = waiting_[known->second];
  for (auto at = queue.begin(); at != queue.end(); ++at)
    if (at->message.claim == claim) return Place{&queue, at};
  return std::nullopt;
}

// Hands out a copy and leaves the entry queued under its claim, with the file still in the inbox,
// until take or giveBack settles it.
std::optional<ReceivedMessage> Messaging::receiveNext() {
  if (ports_.empty()) return std::nullopt;
  const std::optional<Place> place = find([this](std::int32_t port) {
    return portListened(port) && std::find(held_.begin(), held_.end(), port) == held_.end();
  });
  if (!place) return std::nullopt;
  do {
    // Claims run from 1 to INT32_MAX and start over; 0 is left out because it marks an unclaimed
    // entry. After a wrap, numbers still in use are skipped.
    lastClaim_ = lastClaim_ == INT32_MAX ? 1 : lastClaim_ + 1;
  } while (claims_.count(lastClaim_) != 0);
  ReceivedMessage& message = place->at->message;
  message.claim = lastClaim_;
  claims_[message.claim] = message.destinationPort;
  return message;
}

void Messaging::take(std::int32_t claim) {
  // Looked up before the erase, because claimed needs the entry in claims_.
  const std::optional<Place> place = claimed(claim);
  claims_.erase(claim);
  if (!place) return;
  SmsSpool::take(place->at->path);  // false: another reader took it meanwhile
  place->queue->erase(place->at);
}

void Messaging::giveBack(std::int32_t claim) {
  const std::optional<Place> place = claimed(claim);
  claims_.erase(claim);
  // The entry never left its position in the queue, so it comes before later messages of its port
  // again.
  if (place) place->at->message.claim = 0;
}

// Drops registrations, holds and claims but keeps the queues. They must stay, because seen_ would
// keep listInbox from loading the same files again.
void Messaging::endClassSide() {
  ports_.clear();
  held_.clear();
  for (auto& [port, queue] : waiting_)
    for (Found& found : queue) found.message.claim = 0;
  claims_.clear();
}

// Tells whether m can be a segment of the given text. The range check on the sequence lets callers
// use sequence - 1 as an index into as many slots as the text has segments.
bool Messaging::sameText(const ReceivedMessage& text, const ReceivedMessage& m) {
  return text.reference >= 0 && text.total > 1 && m.sender == text.sender &&
         m.sourcePort == text.sourcePort && m.reference == text.reference &&
         m.total == text.total && m.sequence >= 1 && m.sequence <= text.total &&
         std::abs(m.timeMs - text.timeMs) <= kSameTextMs;
}

// Counts different sequence numbers, not messages: of three segments, 1, 2 and 2 fill two slots
// and the text is incomplete. Segments under a claim count too.
bool Messaging::textComplete(const Waiting& queue, const ReceivedMessage& text) {
  if (text.reference < 0 || text.total <= 1) return true;
  std::vector<bool> slots(static_cast<std::size_t>(text.total), false);
  std::int32_t filled = 0;
  for (const Found& found : queue) {
    const ReceivedMessage& m = found.message;
    // sameText has to be tested first, as it vouches for the index that follows.
    if (!sameText(text, m) || slots[static_cast<std::size_t>(m.sequence - 1)]) continue;
    slots[static_cast<std::size_t>(m.sequence - 1)] = true;
    ++filled;
  }
  return filled == text.total;
}

// Finds the first unclaimed message on the port whose text is all there, clearing vanished files
// and expired segments on the way. As in find, the folder is listed only for a second pass.
std::optional<Messaging::Place> Messaging::pushVisible(std::int32_t port) {
  if (!readsInbox()) return std::nullopt;
  for (int pass = 0; pass < 2; ++pass) {
    // The segments that complete a text may have come since the last listing.
    if (pass == 1) listInbox();
    Waiting& queue = waiting_[port];
    for (auto at = queue.begin(); at != queue.end();) {
      if (at->message.claim != 0) {
        ++at;
      } else if (!SmsSpool::exists(at->path)) {
        at = queue.erase(at);
      } else if (textComplete(queue, at->message)) {
        return Place{&queue, at};
      } else if (now() * 1000 - at->listedMs > kSameTextMs) {
        // Its other segments did not come within the time that joins segments into one text
        // (counted from its coming here, whatever stamp its sender gave): it would wait, and
        // be looked at, forever.
        const std::string sender = at->message.sender;
        // Another reader may have removed the file first; only a removal made here is counted as a
        // drop.
        const bool taken = SmsSpool::take(at->path);
        at = queue.erase(at);
        if (taken) countDrop(port, sender, "before any connection: its text never came whole");
      } else {
        ++at;
      }
    }
  }
  return std::nullopt;
}

bool Messaging::peekMessage(std::int32_t port, std::string* sender, std::string* message) {
  const std::optional<Place> place = pushVisible(port);
  if (!place) return false;
  if (sender != nullptr) *sender = place->at->message.sender;
  // The file path serves as the message's name, by which discardText finds it again.
  if (message != nullptr) *message = place->at->path;
  return true;
}

bool Messaging::discardMessage(std::int32_t port, const char* why) {
  const std::optional<Place> place = pushVisible(port);
  if (!place) return false;
  // Copied, because discardText erases the entry that place points to.
  const std::string message = place->at->path;
  return discardText(port, message, (std::string("before any connection: ") + why).c_str());
}

// Removes the named message together with the other segments of its text, claimed or not. It
// answers true only if the named file itself was deleted here.
bool Messaging::discardText(std::int32_t port, const std::string& message, const char* why) {
  const auto queue = waiting_.find(port);
  if (queue == waiting_.end()) return false;
  Waiting& found = queue->second;
  const auto named = std::find_if(found.begin(), found.end(),
                                  [&message](const Found& f) { return f.path == message; });
  if (named == found.end()) return false;
  // A copy, since the loop erases the named entry and goes on comparing others with it.
  const ReceivedMessage text = named->message;
  // One segment for each other slot of the text, the first in inbox order that fits it (a
  // later text that uses the reference again keeps its own).
  std::vector<bool> slots(static_cast<std::size_t>(std::max(text.total, 1)), false);
  // A sequence outside 1 to total maps to slot 0, so that even an odd named message has a valid
  // index.
  const auto slot = [&text](const ReceivedMessage& m) -> std::size_t {
    return static_cast<std::size_t>(m.sequence >= 1 && m.sequence <= text.total ? m.sequence - 1
                                                                                : 0);
  };
  // The named message fills its own slot first, so a second copy of the same segment stays in the
  // queue.
  slots[slot(text)] = true;
  bool dropped = false;
  for (auto at = found.begin(); at != found.end();) {
    const ReceivedMessage& m = at->message;
    bool same = at->path == message;
    if (!same && sameText(text, m) && !slots[slot(m)]) {
      slots[slot(m)] = true;
      same = true;
    }
    if (!same) {
      ++at;
      continue;
    }
    // Ending the claim here makes a later take or giveBack of it find nothing.
    if (m.claim != 0) claims_.erase(m.claim);
    // The deletion stands first in the condition so that it runs for every matching segment, not
    // just the named one.
    if (SmsSpool::take(at->path) && at->path == message) dropped = true;
    at = found.erase(at);
  }
  // One text counts as one drop, however many segments it had.
  if (dropped) countDrop(port, text.sender, why);
  return dropped;
}

void Messaging::countDrop(std::int32_t port, const std::string& sender, const std::string& why) {
  // A lettered sender may hold line feeds and escapes: shown on the line, never obeyed.
  const std::string line = "SMS port " + std::to_string(port) + ": dropped a message from " +
                           startup::shownText(sender) + " " + why + "; " + std::to_string(++discarded_) +
                           " dropped so far";
  system::OPL_os_consoleLine(std::string_view(line));
}

Messaging& processMessaging() {
  // Built on the first call and kept from then on, so both properties are read once and later
  // changes have no effect. A null property becomes an empty string, because a std::string must
  // not be made from null.
  static Messaging messaging([] {
    const char* number = system::OPL_os_getProperty(kNumberProperty);
    return std::string(number != nullptr ? number : "");
  }(), [] {
    const char* spool = system::OPL_os_getProperty(kSpoolProperty);
    return std::string(spool != nullptr ? spool : "");
  }());
  return messaging;
}

bool peekMessage(std::int32_t port, std::string* sender, std::string* message) {
  return processMessaging().peekMessage(port, sender, message);
}
bool discardMessage(std::int32_t port, const char* why) {
  return processMessaging().discardMessage(port, why);
}
bool discardText(std::int32_t port, const std::string& message, const char* why) {
  return processMessaging().discardText(port, message, why);
}
bool portListened(std::int32_t port) { return processMessaging().portListened(port); }

}  // namespace brevanic::wma
