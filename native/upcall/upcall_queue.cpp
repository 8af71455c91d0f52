#include "upcall/upcall_queue.h"

#include <cstring>

namespace brevanic::upcall {

// Appends words at the provisional write position while the poster holds the queue's lock;
// nothing becomes visible before commit().
class UpcallQueue::Writer {
 public:
  explicit Writer(UpcallQueue& queue)
      : queue_(queue),
        start_(queue.committed_.load(std::memory_order_relaxed)),
        provisional_(start_),
        free_(freeWords()) {}

  bool putWord(int32_t word) {
    if (free_ < 2)
      return false;
    queue_.ring_[provisional_] = word;
    advance(1);
    return true;
  }

  // Reserves room for `count` words, keeping one free; false when they do not fit.
  bool reserve(int64_t count) const { return free_ >= count + 1; }

  // Two units per word, the first in the low half; `unitAt(i)` gives unit i of `count`.
  template <typename UnitAt>
  bool putUnits(int32_t count, UnitAt unitAt) {
    const int64_t words = (static_cast<int64_t>(count) + 1) / 2;
    if (!reserve(words))
      return false;
    for (int32_t i = 0; i < count; i += 2) {
      uint32_t low = unitAt(i);
      uint32_t high = i + 1 < count ? unitAt(i + 1) : 0;
      queue_.ring_[provisional_] = static_cast<int32_t>(low | high << 16);
      advance(1);
    }
    return true;
  }

  bool putInts(std::span<const int32_t> values) {
    if (!reserve(static_cast<int64_t>(values.size())))
      return false;
    for (int32_t value : values) {
      queue_.ring_[provisional_] = value;
      advance(1);
    }
    return true;
  }

  bool putArgument(const UpcallArgument& argument) {
    switch (argument.kind) {
      case UpcallArgument::Kind::integer:
        return reserve(2) && putWord(-2) && putWord(argument.value);
      case UpcallArgument::Kind::integers: {
        const auto count = static_cast<int32_t>(argument.values.size());
        return reserve(1 + static_cast<int64_t>(count)) && putWord(-1 - count) &&
               putInts(argument.values);
      }
      case UpcallArgument::Kind::units: {
        const auto count = static_cast<int32_t>(argument.text.size());
        return putWord(count + 1) &&
               putUnits(count, [&](int32_t i) { return argument.text[i]; });
      }
      case UpcallArgument::Kind::bytes: {
        const auto count = static_cast<int32_t>(std::strlen(argument.byteText));
        return putWord(count + 1) && putUnits(count, [&](int32_t i) {
                 return static_cast<unsigned char>(argument.byteText[i]);
               });
      }
    }
    return false;
  }

  // Counts one more argument in the event's first word.
  void countArgument() { ++queue_.ring_[start_]; }

  void commit() { queue_.committed_.store(provisional_, std::memory_order_release); }

 private:
  int64_t freeWords() const {
    const int32_t read = queue_.read_.load(std::memory_order_acquire);
    const int32_t used = (provisional_ - read + queue_.capacity_) % queue_.capacity_;
    return queue_.capacity_ - used;
  }
  void advance(int32_t words) {
    provisional_ = (provisional_ + words) % queue_.capacity_;
    free_ -= words;
  }

  UpcallQueue& queue_;
  const int32_t start_;
  int32_t provisional_;
  int64_t free_;
};

UpcallQueue::UpcallQueue(int32_t capacity, int32_t priority, platform::Event* wakeup)
    : capacity_(capacity),
      priority_(priority),
      wakeup_(wakeup),
      ring_(new int32_t[static_cast<size_t>(capacity)]()) {}

bool UpcallQueue::post(int32_t sender, int32_t eventId, int32_t subCode,
                       std::span<const UpcallArgument> arguments) {
  {
    std::lock_guard lock(posting_);
    Writer writer(*this);
    if (!writer.putWord(0) || !writer.putWord(sender) || !writer.putWord(eventId) ||
        !writer.putWord(subCode))
      return false;
    for (const UpcallArgument& argument : arguments) {
      if (!writer.putArgument(argument))
        return false;
      writer.countArgument();
    }
    writer.commit();
  }
  if (wakeup_ != nullptr)
    wakeup_->set();
  return true;
}

bool UpcallQueue::empty() const {
  return read_.load(std::memory_order_relaxed) == committed_.load(std::memory_order_acquire);
}

UpcallEventReader::UpcallEventReader(UpcallQueue& queue)
    : queue_(queue), cursor_(queue.read_.load(std::memory_order_relaxed)) {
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
  pending_ = header >= 1 ? Argument{true, header - 1} : Argument{false, -1 - header};
  return pending_;
}

void UpcallEventReader::readUnits(char16_t* units) {
  for (int32_t i = 0; i < pending_.length; i += 2) {
    const auto packed = static_cast<uint32_t>(word());
    units[i] = static_cast<char16_t>(packed & 0xFFFF);
    if (i + 1 < pending_.length)
      units[i + 1] = static_cast<char16_t>(packed >> 16);
  }
}

void UpcallEventReader::readInts(int32_t* values) {
  for (int32_t i = 0; i < pending_.length; ++i)
    values[i] = word();
}

void UpcallEventReader::commit() { queue_.read_.store(cursor_, std::memory_order_release); }

}  // namespace brevanic::upcall
