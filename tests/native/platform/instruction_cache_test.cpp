// Code rewritten in place runs in its new form once its range is flushed.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "platform/instruction_cache.h"

namespace brevanic::platform {
namespace {

// A function of no arguments that answers `value` (0-255), in the processor's own code.
size_t writeAnswer(unsigned char* code, uint8_t value) {
#if defined(__arm__)
  const uint32_t words[] = {0xE3A00000u | value, 0xE12FFF1Eu};  // mov r0, #value; bx lr
  std::memcpy(code, words, sizeof words);
  return sizeof words;
#elif defined(__x86_64__)
  const unsigned char bytes[] = {0xB8, value, 0, 0, 0, 0xC3};  // mov eax, value; ret
  std::memcpy(code, bytes, sizeof bytes);
  return sizeof bytes;
#else
#error "no test code for this processor"
#endif
}

TEST(InstructionCache, RewrittenCodeRunsInItsNewForm) {
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  auto* code = static_cast<unsigned char*>(page);
  auto function = reinterpret_cast<int (*)()>(page);
  for (uint8_t value : {42, 43, 7}) {
    OPL_os_flushInstructionCache(code, writeAnswer(code, value));
    EXPECT_EQ(function(), value);
  }
  munmap(page, 4096);
}

}  // namespace
}  // namespace brevanic::platform
