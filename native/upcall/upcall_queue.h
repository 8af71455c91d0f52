// Upcall queues: how native code outside class code (the UI thread, media threads, platform
// callbacks) hands events with data to the class side.
//
// A queue is a ring of 32-bit words. Posting writes one `UpcallEvent` -- argument count,
// sender, event id, sub-code, then per argument a header word and its payload -- and
// publishes it whole, or drops it whole when it does not fit. Argument forms:
//
//   int         header -2,          payload the int          (class side: int[1])
//   int array   header -1 - n,      payload n ints           (class side: int[n])
//   string      header n + 1,       payload n UTF-16 units, two per word, the first in the
//                                   low half, the last word padded (class side: String)
//
// A write never takes the last free word, so a full ring is never mistaken for an empty one:
// an event of n words needs n + 1 free words.
//
// A queue that keeps its overflow (keepOverflow(), the native forms' queue, which carries
// the keys) loses nothing when the ring is full: the event waits in an overflow list, in
// order, and every event posted after it waits behind it; the reader moves them into the
// ring as it frees room. An event posted with a coalescing key replaces the last waiting
// one when that has the same key (a pen drag, a paint request: only the latest counts).
// The overflow holds at most kOverflowLimit events; past it a post fails.
//
// Posts may come from any OS thread: each queue has a lock that serialises its posters. The
// VM thread is the only reader. A poster publishes the end of the event with a release
// store, the reader publishes the words it has consumed the same way.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "upcall/upcall_events.h"

namespace brevanic::upcall {

// Capacity in words and priority of the system's queues, one per event id.
struct QueueShape {
  int32_t capacity;
  int32_t priority;
};
constexpr QueueShape kApplicationManagerQueue{1032, 0};
constexpr QueueShape kStorageCardQueue{1031, 0};
constexpr QueueShape kMediaQueue{48, 10};
// The native forms' queue carries every key and pen event of a canvas: 16384 words hold some
// 1300 of them, and it keeps its overflow, so a burst of typing while the class side is busy
// is never dropped.
constexpr QueueShape kNativeFormsQueue{16384, 0};

// The sender of the platform layer's own events.
constexpr int32_t kPlatformSender = -1;

// One argument of a post, by signature letter.
struct UpcallArgument {
  enum class Kind : char { integer = 'i', integers = 'I', units = 's', bytes = 'a' };

  static UpcallArgument integer(int32_t value) {
    UpcallArgument argument(Kind::integer);
    argument.value = value;
    return argument;
  }
  static UpcallArgument integers(std::span<const int32_t> values) {
    UpcallArgument argument(Kind::integers);
    argument.values = values;
    return argument;
  }
  static UpcallArgument units(std::u16string_view text) {
    UpcallArgument argument(Kind::units);
    argument.text = text;
    return argument;
  }
  // The bytes up to the terminating zero, each widened to one UTF-16 unit.
  static UpcallArgument bytes(const char* text) {
    UpcallArgument argument(Kind::bytes);
    argument.byteText = text;
    return argument;
  }

  explicit UpcallArgument(Kind kind) : kind(kind) {}

  Kind kind;
  int32_t value = 0;
  std::span<const int32_t> values;
  std::u16string_view text;
  const char* byteText = nullptr;
};

class UpcallEventReader;

class UpcallQueue {
 public:
  // A ring of `capacity` words (2 or more); `wakeup`, when given, is set by every post.
  UpcallQueue(int32_t capacity, int32_t priority, platform::Event* wakeup);
  UpcallQueue(const UpcallQueue&) = delete;
  UpcallQueue& operator=(const UpcallQueue&) = delete;

  int32_t capacity() const { return capacity_; }
  // Smaller values are drained first.
  int32_t priority() const { return priority_; }

  // Events that do not fit the ring wait in the overflow from now on. Before the first post.
  void keepOverflow() { keepsOverflow_ = true; }

  static constexpr int32_t kOverflowLimit = 65536;

  // Writes the event whole and sets the wake-up event, answering true; answers false and
  // changes nothing when it does not fit (nor, with an overflow, into the overflow).
  // `coalescingKey` (0: none) lets the event replace the last one waiting in the overflow
  // when that was posted with the same key.
  bool post(int32_t sender, int32_t eventId, int32_t subCode,
            std::span<const UpcallArgument> arguments, uint64_t coalescingKey = 0);

  // Whether an event waits, in the ring or the overflow. Exact on the reader's thread; from
  // any other thread a hint.
  bool empty() const;

  // Word positions, for tests and the reader.
  int32_t readPosition() const { return read_.load(std::memory_order_acquire); }
  int32_t committedWritePosition() const { return committed_.load(std::memory_order_acquire); }

 private:
  friend class UpcallEventReader;
  struct Waiting {
    std::vector<int32_t> words;
    uint64_t coalescingKey;
  };

  // With posting_ held: copies the event's words into the ring and publishes them; false
  // when they do not fit.
  bool write(std::span<const int32_t> words);
  // With posting_ held: moves waiting events into the ring while they fit.
  void moveOverflow();
  // The reader, after it freed room: the overflow's events that now fit go into the ring.
  void refill();

  const int32_t capacity_;
  const int32_t priority_;
  platform::Event* const wakeup_;
  bool keepsOverflow_ = false;
  std::mutex posting_;
  std::atomic<int32_t> read_{0};
  std::atomic<int32_t> committed_{0};
  std::unique_ptr<int32_t[]> ring_;
  std::deque<Waiting> overflow_;            // under posting_
  std::atomic<int32_t> overflowCount_{0};  // its size, for the reader's look without the lock
};

// Reads the event at the head of a queue, on the VM thread only, without removing it:
// commit() removes it once the class side holds its arguments, so an event whose arguments
// could not be turned into objects stays at the head.
class UpcallEventReader {
 public:
  // The queue must not be empty. An event that waits in the overflow is moved into the ring
  // first.
  explicit UpcallEventReader(UpcallQueue& queue);

  int32_t argumentCount() const { return argumentCount_; }
  int32_t sender() const { return sender_; }
  int32_t eventId() const { return eventId_; }
  int32_t subCode() const { return subCode_; }

  struct Argument {
    bool isString;   // else an int array
    int32_t length;  // UTF-16 units or ints
  };
  // The next argument's form; then exactly one of readUnits / readInts takes its payload.
  Argument nextArgument();
  void readUnits(char16_t* units);
  void readInts(int32_t* values);

  // Removes the event from the queue; every argument must have been read.
  void commit();

 private:
  int32_t word();

  UpcallQueue& queue_;
  int32_t cursor_;
  int32_t argumentCount_;
  int32_t sender_;
  int32_t eventId_;
  int32_t subCode_;
  Argument pending_{false, 0};
};

}  // namespace brevanic::upcall
