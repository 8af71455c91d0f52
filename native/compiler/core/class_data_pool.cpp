#include "compiler/core/class_data_pool.h"

#include <cstdlib>
#include <new>

namespace brevanic::compiler {

ClassDataPool::~ClassDataPool() {
  for (auto& [owner, pieces] : pieces_)
    for (const Piece& p : pieces) ::operator delete(p.memory, std::align_val_t(alignof(std::max_align_t)));
}

void ClassDataPool::take(std::size_t bytes) {
  if (bytes > budget_ - used_) throw std::bad_alloc();
  used_ += bytes;
}

void ClassDataPool::give(std::size_t bytes) { used_ -= bytes < used_ ? bytes : used_; }

void ClassDataPool::release(const void* owner) {
  auto it = pieces_.find(owner);
  if (it == pieces_.end()) return;
  for (const Piece& p : it->second) {
    ::operator delete(p.memory, std::align_val_t(alignof(std::max_align_t)));
    give(p.bytes);
  }
  pieces_.erase(it);
}

std::vector<const void*> ClassDataPool::owners() const {
  std::vector<const void*> result;
  result.reserve(pieces_.size());
  for (const auto& [owner, pieces] : pieces_)
    if (!pieces.empty()) result.push_back(owner);
  return result;
}

void* ClassDataPool::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
  take(bytes);
  std::vector<Piece>* pieces = nullptr;
  try {
    pieces = &pieces_[owner_];
    pieces->reserve(pieces->size() + 1);
  } catch (...) {
    give(bytes);
    throw;
  }
  void* memory = nullptr;
  try {
    memory = ::operator new(bytes, std::align_val_t(alignof(std::max_align_t)));
  } catch (...) {
    give(bytes);
    throw;
  }
  pieces->push_back({memory, bytes});
  return memory;
}

}  // namespace brevanic::compiler
