/*
 * Encodes events into words, carries them through a ring with one lock among posters and two
 * atomic positions, and decodes them for the reader. A post encodes before it takes the lock, lets
 * waiting overflow events into the ring first, then writes its own event or puts it in the
 * overflow. The reader walks the words with its own cursor; only commit moves read_, which frees
 * the words and lets more overflow in.
 */
#include "upcall/upcall_queue.h"

#include <cstring>

namespace brevanic::upcall {

namespace {

// An event's words: argument count, sender, event id, sub-code, then each argument's header
// and payload.
std::vector<int32_t> encode(int32_t sender, int32_t eventId, int32_t subCode,
                            std::span<const UpcallArgument> arguments) {
  // One int argument 7 with sender -1, event 501 and sub-code 3 gives 1, -1, 501, 3, -2, 7.
  std::vector<int32_t> words{static_cast<int32_t>(arguments.size()), sender, eventId, subCode};
  // Two units per word, the first in the low half; `unitAt(i)` gives unit i of `count`.
  const auto putUnits = [&](int32_t count, auto unitAt) {
    // The three units of "abc" give header 4, then 0x00620061 and 0x00000063.
    words.push_back(count + 1);
    for (int32_t i = 0; i < count; i += 2) {
      const uint32_t low = unitAt(i);
      const uint32_t high = i + 1 < count ? unitAt(i + 1) : 0;
      words.push_back(static_cast<int32_t>(low | high << 16));
    }
  };
  for (const UpcallArgument& argument : arguments) {
    switch (argument.kind) {
      case UpcallArgument::Kind::integer:
        words.push_back(-2);
        words.push_back(argument.value);
        break;
      case UpcallArgument::Kind::integers:
        // Three ints give header -4 and no ints give -1, so array headers stay below zero while
        // string headers start at 1.
        words.push_back(-1 - static_cast<int32_t>(argument.values.size()));
        words.insert(words.end(), argument.values.begin(), argument.values.end());
        break;
      case UpcallArgument::Kind::units:
        putUnits(static_cast<int32_t>(argument.text.size()),
                 [&](int32_t i) { return static_cast<uint32_t>(argument.text[i]); });
        break;
      case UpcallArgument::Kind::bytes:
        putUnits(static_cast<int32_t>(std::strlen(argument.byteText)), [&](int32_t i) {
          return static_cast<uint32_t>(static_cast<unsigned char>(argument.byteText[i]));
        });
        break;
    }
  }
  return words;
}

}  // namespace

UpcallQueue::UpcallQueue(int32_t capacity, int32_t priority, platform::Event* wakeup)
    : capacity_(capacity),
      priority_(priority),
      wakeup_(wakeup),
      ring_(new int32_t[static_cast<size_t>(capacity)]()) {}

bool UpcallQueue::write(std::span<const int32_t> words) {
  const int32_t start = committed_.load(std::memory_order_relaxed);
  const int32_t read = read_.load(std::memory_order_acquire);
  // With capacity 16, start 3 and read 10, 9 words are in use and 7 are free, so an event of 6
  // words fits and one of 7 does not.
  const int64_t free = capacity_ - (start - read + capacity_) % capacity_;
  if (free < static_cast<int64_t>(words.size()) + 1) return false;
  int32_t position = start;
  for (int32_t word : words) {
    ring_[position] = word;
    position = (position + 1) % capacity_;
  }
  committed_.store(position, std::memory_order_release);
  return true;
}

void UpcallQueue::moveOverflow() {
  while (!overflow_.empty() && write(overflow_.front().words)) {
    overflow_.pop_front();
    overflowCount_.fetch_sub(1, std::memory_order_release);
  }
}

bool UpcallQueue::post(int32_t sender, int32_t eventId, int32_t subCode,
                       std::span<const UpcallArgument> arguments, uint64_t coalescingKey) {
  std::vector<int32_t> words = encode(sender, eventId, subCode, arguments);
  {
    std::lock_guard lock(posting_);
    moveOverflow();
    // While older events wait, a new one must not slip into the ring ahead of them, even if it
    // would fit.
    if (!overflow_.empty() || !write(words)) {
      // An event larger than the ring would never leave the overflow.
      if (!keepsOverflow_ || static_cast<int64_t>(words.size()) >= capacity_) return false;
      // Only the last waiting event is compared, so a replacement never jumps ahead of an event
      // posted in between; the count stays as it is.
      if (coalescingKey != 0 && !overflow_.empty() &&
          overflow_.back().coalescingKey == coalescingKey) {
        overflow_.back().words = std::move(words);
      } else {
        if (overflow_.size() >= static_cast<size_t>(kOverflowLimit)) return false;
        overflow_.push_back({std::move(words), coalescingKey});
        overflowCount_.fetch_add(1, std::memory_order_release);
      }
    }
  }
  if (wakeup_ != nullptr)
    wakeup_->set();
  return true;
}

void UpcallQueue::refill() {
  // Looks without the lock, so a commit with nothing waiting does not contend with posters.
  if (overflowCount_.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(posting_);
  moveOverflow();
}

bool UpcallQueue::empty() const {
  return read_.load(std::memory_order_relaxed) == committed_.load(std::memory_order_acquire) &&
         overflowCount_.load(std::memory_order_acquire) == 0;
}

UpcallEventReader::UpcallEventReader(UpcallQueue& queue)
    : queue_(queue) {
  if (queue.read_.load(std::memory_order_relaxed) == queue.committed_.load(std::memory_order_acquire))
    queue.refill();
  cursor_ = queue.read_.load(std::memory_order_relaxed);
  queue.committed_.load(std::memory_order_acquire);
  argumentCount_ = word();
  sender_ = word();
  eventId_ = word();
  subCode_ = word();
}

int32_t UpcallEventReader::word() {
  int32_t value = queue_.ring_[cursor_];
  cursor_ = (cursor_ + 1) % queue_.capacity_;
  return value;
}

UpcallEventReader::Argument UpcallEventReader::nextArgument() {
  const int32_t header = word();
  // Undoes the encoding: 4 is a string of 3 units, -2 an array of 1 int, -1 an empty array.
  pending_ = header >= 1 ? Argument{true, header - 1} : Argument{false, -1 - header};
  return pending_;
}

void UpcallEventReader::readUnits(char16_t* units) {
  for (int32_t i = 0; i < pending_.length; i += 2) {
    const auto packed = static_cast<uint32_t>(word());
    units[i] = static_cast<char16_t>(packed & 0xFFFF);
    // With an odd length the last high half is padding, and storing it would run past the caller's
    // buffer.
    if (i + 1 < pending_.length)
      units[i + 1] = static_cast<char16_t>(packed >> 16);
  }
}

void UpcallEventReader::readInts(int32_t* values) {
  for (int32_t i = 0; i < pending_.length; ++i)
    values[i] = word();
}

void UpcallEventReader::commit() {
  // The cursor stands at the next event only when all payloads were read. The release store lets
  // posters overwrite the words behind it, and refill needs that room.
  queue_.read_.store(cursor_, std::memory_order_release);
  queue_.refill();
}

}  // namespace brevanic::upcall
