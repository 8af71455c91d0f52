// Layout of an inflated monitor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/object_layout.h"

namespace brevanic::kernel {

struct LockRecord {
  ObjectHeader header;
  std::uint8_t flags;       // kLockRecordLocked, kLockRecordRaisedPriority
  std::uint8_t unused;
  std::uint16_t recursion;  // re-entries beyond the first acquisition
  std::uint32_t owner;      // VMThread, or 0
  std::uint32_t waitSet;    // first waiting thread
  std::uint32_t entryQueue; // first thread blocked in enter
  std::uint32_t nextHeld;   // next record the owner holds
};
static_assert(offsetof(LockRecord, flags) == 12 && offsetof(LockRecord, recursion) == 14);
static_assert(offsetof(LockRecord, owner) == 16 && offsetof(LockRecord, nextHeld) == 28);
static_assert(sizeof(LockRecord) == 32);

inline constexpr std::uint8_t kLockRecordRaisedPriority = 1;
inline constexpr std::uint8_t kLockRecordLocked = 8;

}  // namespace brevanic::kernel
