#include "compiler/core/arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace brevanic::compiler {

struct Arena::Block {
  Block* next;
  std::size_t size;
};

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}

Arena::Arena(std::size_t budget) : budget_(budget) {}

Arena::~Arena() {
  while (blocks_) {
    Block* next = blocks_->next;
    std::free(blocks_);
    blocks_ = next;
  }
}

void* Arena::do_allocate(std::size_t bytes, std::size_t alignment) {
  auto aligned = [&](char* p) {
    auto a = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<char*>((a + alignment - 1) & ~(std::uintptr_t(alignment) - 1));
  };
  char* p = next_ ? aligned(next_) : nullptr;
  if (!p || p > end_ || static_cast<std::size_t>(end_ - p) < bytes) {
    if (bytes > budget_) throw std::bad_alloc();
    std::size_t need = sizeof(Block) + bytes + alignment;
    std::size_t size = std::max(kBlockSize, need);
    if (size > budget_ - std::min(used_, budget_)) throw std::bad_alloc();
    auto* block = static_cast<Block*>(std::malloc(size));
    if (!block) throw std::bad_alloc();
    used_ += size;
    block->next = blocks_;
    block->size = size;
    blocks_ = block;
    next_ = reinterpret_cast<char*>(block + 1);
    end_ = reinterpret_cast<char*>(block) + size;
    p = aligned(next_);
  }
  next_ = p + bytes;
  return p;
}

std::string_view Arena::copy(std::string_view text) {
  if (text.empty()) return {};
  char* to = static_cast<char*>(allocate(text.size(), 1));
  std::memcpy(to, text.data(), text.size());
  return {to, text.size()};
}

}  // namespace brevanic::compiler
