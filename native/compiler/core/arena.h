#pragma once
// Memory of the class-file front end. Parsed classes, link state and scratch data live in
// arenas: bump allocation, everything freed together, and a budget on the bytes taken from
// the system. Exceeding the budget throws std::bad_alloc, which the core's entry points
// report as ErrorKind::OutOfMemory.
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <new>
#include <span>
#include <string_view>

namespace brevanic::compiler {

class Arena final : public std::pmr::memory_resource {
 public:
  explicit Arena(std::size_t budget);
  ~Arena() override;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  std::size_t budget() const { return budget_; }
  // Bytes taken from the system so far.
  std::size_t used() const { return used_; }

  // An uninitialised array of n trivially constructible elements.
  template <class T>
  std::span<T> array(std::size_t n) {
    if (n == 0) return {};
    return {static_cast<T*>(allocate(n * sizeof(T), alignof(T))), n};
  }
  template <class T>
  std::span<T> copy(std::span<const T> from) {
    std::span<T> to = array<T>(from.size());
    if (!from.empty()) std::memcpy(to.data(), from.data(), from.size_bytes());
    return to;
  }
  std::string_view copy(std::string_view text);

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  struct Block;
  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t budget_;
  std::size_t used_ = 0;
};

}  // namespace brevanic::compiler
