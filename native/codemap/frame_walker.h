// Walking the frames of compiled code and finding the words that hold object references in
// each, for the collector, the compactor, the exception dispatcher and stack traces.
//
// A frame is (F, pc, B): its frame pointer F, the return address pc of the call it is making
// (in its own code), and its slot base B, the stack pointer it had at that call (the callee's
// frame pointer). Stack words named by the call's mask lie at B + 4 × n.
//
// Registers r4-r9 are tracked by slot: for each, the address of the word that holds the value
// the frame's code sees in that register. For the innermost frame the slots are where the
// kernel saved r4-r9 when the thread left compiled code; stepping to the caller, the frame's
// save area [max(F - 36, B), F - 12), r4 lowest, becomes the slots of the registers it saved,
// and the others keep theirs. So a reference held in a callee-saved register across several
// frames is found, and updated, in the one word where it really lives.
//
// The words at F - 4 (return address into the caller) and F - 12 (the caller's F, 0 ending
// the chain) are read from memory at their target addresses; the frames must be readable
// there (the runtime's own memory; tests map it below 4 GB).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "codemap/code_map.h"
#include "codemap/code_map_format.h"

namespace brevanic::codemap {

// Address of the word holding r4 .. r9; 0 when no frame and no saved block holds it.
using TrackedSlots = std::array<uint32_t, kRegisterBits>;

struct JavaFrame {
  uint32_t frame = 0;          // F; 0 ends the walk
  uint32_t returnAddress = 0;  // pc
  uint32_t slotBase = 0;       // B
  TrackedSlots registers{};
};

enum class WalkFault : uint8_t {
  None,
  NoCodeMap,          // the return address lies in no registered region
  UntrackedRegister,  // the mask names a register no frame saved ("MarkStack")
  BadFrame,           // the slot base lies above the frame's save area, or is not aligned
};

// The text of the fatal error for a mask that names an untracked register.
inline constexpr const char* kUntrackedRegisterText = "MarkStack";

class FrameWalker {
 public:
  FrameWalker(CodeMap& maps, const JavaFrame& innermost) : maps_(maps), frame_(innermost) {}

  bool done() const { return frame_.frame == 0; }
  const JavaFrame& frame() const { return frame_; }

  // Calls visit(slotAddress) for every word that holds a reference at the frame's call:
  // the tracked slots of the registers first (r4 up), then the stack words upwards.
  template <class Visit>
  WalkFault forEachReference(Visit&& visit);

  // Steps to the caller: its registers' slots, pc = [F - 4], F = [F - 12], B = F.
  WalkFault step();

 private:
  CodeMap& maps_;
  JavaFrame frame_;
};

template <class Visit>
WalkFault FrameWalker::forEachReference(Visit&& visit) {
  auto mask = maps_.mask(frame_.returnAddress);
  if (!mask) return WalkFault::NoCodeMap;
  uint32_t first = (*mask)[0];
  for (uint32_t r = 0; r < kRegisterBits; ++r) {
    if (!(first >> r & 1)) continue;
    if (frame_.registers[r] == 0) return WalkFault::UntrackedRegister;
  }
  for (uint32_t r = 0; r < kRegisterBits; ++r) {
    if (first >> r & 1) visit(frame_.registers[r]);
  }
  for (uint32_t j = 0; j < mask->size(); ++j) {
    uint32_t word = (*mask)[j];
    if (j == 0) word &= ~((1u << kRegisterBits) - 1);
    while (word != 0) {
      uint32_t k = uint32_t(std::countr_zero(word));
      word &= word - 1;
      visit(frame_.slotBase + 4 * (kMaskWordBits * j + k - kFirstStackBit));
    }
  }
  return WalkFault::None;
}

}  // namespace brevanic::codemap
