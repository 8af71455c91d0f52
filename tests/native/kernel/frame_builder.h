// Frames of compiled methods laid out by hand, as their prologues lay them out.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/memory_words.h"

namespace brevanic::kernel::testing {

// Pushes frames downwards from the top of a stack area, as STMFD {r4.., fp, ip, lr} and
// ADD fp do.
struct FrameBuilder {
  Address sp;
  Address fp = 0;

  // Answers the new frame pointer.
  Address push(const std::vector<std::uint32_t>& savedFromR4, std::uint32_t methodWord,
               Address returnAddress, std::uint32_t frameWords = 0) {
    std::uint32_t words = static_cast<std::uint32_t>(savedFromR4.size()) + 3;
    sp -= 4 * words;
    for (std::size_t i = 0; i < savedFromR4.size(); ++i) wordAt(sp + 4 * i) = savedFromR4[i];
    Address top = sp + 4 * words;
    wordAt(top - 12) = fp;
    wordAt(top - 8) = methodWord;
    wordAt(top - 4) = returnAddress;
    fp = top;
    sp -= 4 * frameWords;
    return fp;
  }
};

}  // namespace brevanic::kernel::testing
