/*
 * Holds at most one blob, with current_ pointing into buffer_ or block_; an empty blob still
 * counts as kept, since current_ is then not null.
 */
#include "ams/command_state_keeper.h"

#include <algorithm>
#include <new>

namespace brevanic::ams {

bool CommandStateKeeper::keep(std::span<const std::uint8_t> blob) {
  forget();
  if (blob.size() <= kCommandStateBufferBytes) {
    std::copy(blob.begin(), blob.end(), buffer_);
    current_ = buffer_;
  } else {
    block_.reset(new (std::nothrow) std::uint8_t[blob.size()]);
    // The earlier blob is already forgotten here, so a failed allocation leaves nothing kept.
    if (!block_) return false;
    std::copy(blob.begin(), blob.end(), block_.get());
    current_ = block_.get();
  }
  length_ = blob.size();
  return true;
}

void CommandStateKeeper::forget() {
  block_.reset();
  current_ = nullptr;
  length_ = 0;
}

CommandStateKeeper& processCommandStateKeeper() {
  static CommandStateKeeper* const keeper = new CommandStateKeeper;
  return *keeper;
}

}  // namespace brevanic::ams
