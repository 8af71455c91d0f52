#include "kernel/threads/stack_switch.h"

extern "C" void brevanic_stackStart();

namespace brevanic::kernel {

std::uintptr_t prepareStackStart(std::uintptr_t top, StackEntry entry, void* argument) {
  auto entryWord = reinterpret_cast<std::uintptr_t>(entry);
  auto argumentWord = reinterpret_cast<std::uintptr_t>(argument);
  auto startWord = reinterpret_cast<std::uintptr_t>(&brevanic_stackStart);
#if defined(__arm__)
  // Popped as r3-r11 then pc; brevanic_stackStart calls r4 with r5 as its argument. The
  // stack stays 8-byte aligned, as the procedure-call standard asks.
  top &= ~std::uintptr_t{7};
  auto* frame = reinterpret_cast<std::uintptr_t*>(top) - 10;
  for (int i = 0; i < 10; ++i) frame[i] = 0;
  frame[1] = entryWord;
  frame[2] = argumentWord;
  frame[9] = startWord;
#elif defined(__x86_64__)
  // Popped as r15, r14, r13, r12, rbx, rbp, then the return address; brevanic_stackStart
  // calls r12 with r13 as its argument from a 16-byte aligned stack.
  top &= ~std::uintptr_t{15};
  auto* frame = reinterpret_cast<std::uintptr_t*>(top) - 7;
  for (int i = 0; i < 7; ++i) frame[i] = 0;
  frame[2] = argumentWord;
  frame[3] = entryWord;
  frame[6] = startWord;
#else
#error "no stack switch for this processor"
#endif
  return reinterpret_cast<std::uintptr_t>(frame);
}

}  // namespace brevanic::kernel
