// The compactor's table of holes: the largest free gaps it has passed (the memory in front
// of objects that stay in place, and the free end of each segment), into which it moves
// objects that fit instead of sliding them.
//
// Six entries. A gap enters when it is larger than the smallest entry, which it replaces;
// the replaced remainder, or the gap itself when it does not enter, leaves the table and
// is answered to the caller (it becomes free memory). Taking picks the smallest hole that
// holds the request and cuts the request from its front. Every gap carries the sequence
// number it was found with; what is left of it keeps that number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "layout/memory_words.h"

namespace brevanic::kernel {

struct Gap {
  Address start = 0;
  std::uint32_t size = 0;
  std::uint32_t sequence = 0;
};

class HoleTable {
 public:
  static constexpr unsigned kEntries = 6;

  // Empties the table.
  void clear();
  // Offers a gap; answers what leaves the table (an evicted remainder or the gap itself),
  // if anything with bytes in it does.
  std::optional<Gap> offer(const Gap& gap);
  // Size of the largest hole (0 when there is none).
  std::uint32_t largest() const { return largest_; }
  // Cuts `size` bytes from the front of the smallest hole that holds them; 0 when none does.
  Address take(std::uint32_t size);
  // The holes with bytes left, in no particular order.
  template <class Visit>
  void forEachHole(Visit visit) const {
    for (const Gap& entry : entries_) {
      if (entry.size != 0) visit(entry);
    }
  }

 private:
  void recomputeLargest();

  std::array<Gap, kEntries> entries_{};
  std::uint32_t largest_ = 0;
};

}  // namespace brevanic::kernel
