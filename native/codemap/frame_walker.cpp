#include "codemap/frame_walker.h"

#include <algorithm>

#include "layout/memory_words.h"

namespace brevanic::codemap {

namespace {

// Frame words: return address, method word and caller's frame pointer below F, then at most
// six saved registers.
constexpr uint32_t kLinkWords = 3;
constexpr uint32_t kSaveAreaBottom = 4 * (kLinkWords + kRegisterBits);

}  // namespace

WalkFault FrameWalker::step() {
  uint32_t f = frame_.frame, base = frame_.slotBase;
  if (f < kSaveAreaBottom || f % 4 != 0 || base % 4 != 0 || base > f - 4 * kLinkWords) return WalkFault::BadFrame;
  uint32_t saveStart = std::max(f - kSaveAreaBottom, base);
  uint32_t saved = (f - 4 * kLinkWords - saveStart) / 4;
  for (uint32_t r = 0; r < saved; ++r) frame_.registers[r] = saveStart + 4 * r;
  frame_.returnAddress = kernel::wordAt(f - 4);
  frame_.frame = kernel::wordAt(f - 4 * kLinkWords);
  frame_.slotBase = f;
  return WalkFault::None;
}

}  // namespace brevanic::codemap
