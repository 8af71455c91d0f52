// Keeps the application manager's saved command state while the class side is torn down and
// started again: one byte blob at a time, in a static buffer of 4096 bytes or, when longer,
// in a heap block of exactly its length.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace brevanic::ams {

constexpr std::size_t kCommandStateBufferBytes = 4096;

class CommandStateKeeper {
 public:
  // Replaces the kept blob (a heap block of an earlier one is released); false, with
  // nothing kept, when the heap block could not be allocated.
  bool keep(std::span<const std::uint8_t> blob);

  // Whether a blob is kept, and its bytes (valid until the next keep or forget).
  bool holds() const { return current_ != nullptr; }
  std::span<const std::uint8_t> bytes() const { return {current_, length_}; }
  // Whether the kept blob lies in the static buffer.
  bool inStaticBuffer() const { return current_ == buffer_; }

  // Forgets the blob, releasing a heap block.
  void forget();

 private:
  std::uint8_t buffer_[kCommandStateBufferBytes] = {};
  std::unique_ptr<std::uint8_t[]> block_;
  const std::uint8_t* current_ = nullptr;
  std::size_t length_ = 0;
};

// The process's keeper, which outlives every class side.
CommandStateKeeper& processCommandStateKeeper();

}  // namespace brevanic::ams
