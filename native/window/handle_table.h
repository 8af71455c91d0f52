// Inside the window system: records behind 32-bit handles. A handle is the slot + 1 in
// bits 1-15 and the slot's generation (1..0x7FFF) above; bit 0 is always clear (callers may
// use it as a flag, as setForegroundWindow does). A freed handle stays dead while its slot
// serves 32766 later records, and no handle is a small number or has the top bit set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brevanic::window::detail {

template <class Record>
class HandleTable {
 public:
  static constexpr std::uint32_t kMaxSlots = 0x7FFF;

  Record* find(std::uint32_t handle) const {
    const std::uint32_t slot = slotOf(handle);
    if (slot >= slots_.size() || !slots_[slot].record) return nullptr;
    return slots_[slot].handle == handle ? slots_[slot].record.get() : nullptr;
  }
  // 0 when every slot is taken.
  std::uint32_t add(std::unique_ptr<Record> record) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.generation = static_cast<std::uint16_t>(s.generation % 0x7FFF + 1);
    s.handle = static_cast<std::uint32_t>(s.generation) << 16 | (slot + 1) << 1;
    s.record = std::move(record);
    return s.handle;
  }
  void remove(std::uint32_t handle) {
    const std::uint32_t slot = slotOf(handle);
    if (slot >= slots_.size() || !slots_[slot].record || slots_[slot].handle != handle) return;
    slots_[slot].record.reset();
    free_.push_back(slot);
  }

 private:
  static std::uint32_t slotOf(std::uint32_t handle) { return ((handle >> 1) & 0x7FFF) - 1; }

  struct Slot {
    std::unique_ptr<Record> record;
    std::uint32_t handle = 0;
    std::uint16_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace brevanic::window::detail
