// How a native reads its arguments and keeps the references it holds.
//
// A native is an extern "C" function reached through the trampoline like any runtime
// entry: its first four argument words arrive in r0-r3 (the receiver first for instance
// methods; a long or double takes two words, low word first) and the rest lie on the Java
// stack at the anchor's sp. NativeFrame copies all of them at once, before anything that
// can allocate, block or call into class code (any of which may move the Java stack).
#pragma once

#include <array>
#include <cstdint>

#include "kernel/calls/native_call_state.h"
#include "kernel/threads/execution_context.h"

namespace brevanic::kernel {

template <unsigned Words>
class NativeFrame {
 public:
  NativeFrame(const ExecutionContext& context, std::uint32_t r0, std::uint32_t r1,
              std::uint32_t r2, std::uint32_t r3) {
    // Every word is set below: zeroing them first cost a call of memset for the longer lists,
    // and the loop left rolled cost seven instructions a word.
    const std::uint32_t registers[4] = {r0, r1, r2, r3};
#pragma GCC unroll 16
    for (unsigned n = 0; n < Words; ++n) {
      words_[n] = n < 4 ? registers[n] : stackArgumentWord(context, n);
    }
  }

  std::uint32_t word(unsigned n) const { return words_[n]; }
  std::int32_t intAt(unsigned n) const { return static_cast<std::int32_t>(words_[n]); }
  Address referenceAt(unsigned n) const { return words_[n]; }
  std::int64_t longAt(unsigned n) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(words_[n + 1]) << 32 |
                                     words_[n]);
  }

 private:
  std::array<std::uint32_t, Words> words_;
};

// A scope of handles: the words given to hold() stay roots of the running thread until
// the scope ends. The collector keeps their objects; the compactor updates the words.
class NativeHandles {
 public:
  explicit NativeHandles(ExecutionContext& context = currentContext())
      : state_(context.nativeCalls), mark_(state_.depth()) {}
  ~NativeHandles() { state_.popTo(mark_); }
  NativeHandles(const NativeHandles&) = delete;
  NativeHandles& operator=(const NativeHandles&) = delete;

  Address& hold(Address& slot) {
    state_.push(&slot);
    return slot;
  }

 private:
  NativeCallState& state_;
  unsigned mark_;
};

}  // namespace brevanic::kernel
