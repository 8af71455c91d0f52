#pragma once
// Memory of the bulky class data a suite compile can move out to its swap file and back:
// each parsed class's constant-pool values and member references, bytecode, exception
// tables and stack maps. Pieces are kept per class (the owner), so that one class's can be
// given back alone, and counted together with other class data the compile holds (class
// files read and not parsed yet) against one byte budget. Exceeding the budget throws
// std::bad_alloc, which the compile reports as running out of memory.
#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace brevanic::compiler {

class ClassDataPool final : public std::pmr::memory_resource {
 public:
  explicit ClassDataPool(std::size_t budget) : budget_(budget) {}
  ~ClassDataPool() override;
  ClassDataPool(const ClassDataPool&) = delete;
  ClassDataPool& operator=(const ClassDataPool&) = delete;

  std::size_t budget() const { return budget_; }
  // Bytes counted now: pieces held and bytes taken.
  std::size_t used() const { return used_; }

  // Counts bytes held elsewhere against the budget (std::bad_alloc when they do not fit),
  // until given back.
  void take(std::size_t bytes);
  void give(std::size_t bytes);

  // Pieces allocated from now on belong to owner.
  void setOwner(const void* owner) { owner_ = owner; }
  // Frees every piece of the owner (nothing when it holds none). Deallocating a single
  // piece does nothing: pieces go with their owner.
  void release(const void* owner);
  // The owners that hold pieces, in no particular order.
  std::vector<const void*> owners() const;

 private:
  struct Piece {
    void* memory;
    std::size_t bytes;
  };
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  std::size_t budget_;
  std::size_t used_ = 0;
  const void* owner_ = nullptr;
  std::unordered_map<const void*, std::vector<Piece>> pieces_;
};

}  // namespace brevanic::compiler
