// Layout of an inflated monitor. The monitor entries of compiled code (arm/entries.S) read
// and write records in place on their uncontended paths: the offsets below are the only
// place they are written down.
#pragma once

#define BREVANIC_LOCK_RECORD_FLAGS_OFFSET 12
#define BREVANIC_LOCK_RECORD_RECURSION_OFFSET 14
#define BREVANIC_LOCK_RECORD_OWNER_OFFSET 16
#define BREVANIC_LOCK_RECORD_ENTRY_QUEUE_OFFSET 24
#define BREVANIC_LOCK_RECORD_NEXT_HELD_OFFSET 28
#define BREVANIC_LOCK_RECORD_RAISED_PRIORITY 1
#define BREVANIC_LOCK_RECORD_LOCKED 8

#ifndef __ASSEMBLER__
#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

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
static_assert(offsetof(LockRecord, flags) == BREVANIC_LOCK_RECORD_FLAGS_OFFSET);
static_assert(offsetof(LockRecord, recursion) == BREVANIC_LOCK_RECORD_RECURSION_OFFSET);
static_assert(offsetof(LockRecord, owner) == BREVANIC_LOCK_RECORD_OWNER_OFFSET);
static_assert(offsetof(LockRecord, entryQueue) == BREVANIC_LOCK_RECORD_ENTRY_QUEUE_OFFSET);
static_assert(offsetof(LockRecord, nextHeld) == BREVANIC_LOCK_RECORD_NEXT_HELD_OFFSET);
static_assert(sizeof(LockRecord) == 32);

inline constexpr std::uint8_t kLockRecordRaisedPriority = BREVANIC_LOCK_RECORD_RAISED_PRIORITY;
inline constexpr std::uint8_t kLockRecordLocked = BREVANIC_LOCK_RECORD_LOCKED;

// The class word of the records the monitors attach to objects (set when the first is
// attached), by which the monitor entries tell a record from a thin owner in a lock word.
extern "C" std::uint32_t brevanic_lockRecordClassWord;

}  // namespace brevanic::kernel
#endif
