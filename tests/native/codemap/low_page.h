// A page of memory at a 32-bit address, for structures that hold target addresses.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "layout/memory_words.h"

namespace brevanic::codemap {

#ifndef MAP_32BIT
#define MAP_32BIT 0
#endif

class LowPage {
 public:
  static constexpr uint32_t kSize = 4096;

  LowPage() {
    void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    base_ = kernel::addressOf(p);
  }
  ~LowPage() { munmap(kernel::at<void>(base_), kSize); }
  LowPage(const LowPage&) = delete;
  LowPage& operator=(const LowPage&) = delete;

  uint32_t base() const { return base_; }
  uint32_t top() const { return base_ + kSize; }
  void set(uint32_t address, uint32_t value) { kernel::wordAt(address) = value; }
  // Copies words to address and answers the address after them.
  uint32_t put(uint32_t address, const std::vector<uint32_t>& words) {
    std::memcpy(kernel::at<void>(address), words.data(), words.size() * 4);
    return address + uint32_t(words.size()) * 4;
  }

 private:
  uint32_t base_;
};

}  // namespace brevanic::codemap
