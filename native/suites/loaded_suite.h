#pragma once
// A suite whose classes were compiled on the device and are live: its code in a code space,
// its own objects (class records, VTables, strings, statics, code maps) in suite memory, its
// code maps registered as one code region and its reference statics as collector roots.
// Destroying it takes the region and the roots back and gives the code blocks and the memory
// back; it must go before the heap and collector it was installed into.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "layout/memory_words.h"
#include "suites/block_pool.h"
#include "suites/compiled_suite.h"
#include "suites/suite_memory.h"

namespace brevanic::suites {

class LoadedSuite {
 public:
  explicit LoadedSuite(std::unique_ptr<CodeSpace> code) : code_(std::move(code)) {}
  ~LoadedSuite();
  LoadedSuite(const LoadedSuite&) = delete;
  LoadedSuite& operator=(const LoadedSuite&) = delete;

  // The class record of a class of the suite by dotted name, or 0.
  kernel::Address find(std::u16string_view dottedName) const;
  // The code of the public static void main(String[]) the class itself declares, or 0.
  kernel::Address mainMethod(kernel::Address record) const;
  // The class of that name that failed to load, or null.
  const FailedClass* failure(std::u16string_view dottedName) const;
  // "Class.method" of the suite's method whose code holds the address, or nothing.
  std::optional<std::u16string> describe(kernel::Address address) const;

  CodeSpace& code() { return *code_; }
  SuiteMemory& memory() { return memory_; }

  void addClass(std::u16string name, kernel::Address record, kernel::Address main);
  // A class that failed to load; the first failure of a name is the one kept.
  void addFailure(const FailedClass& failed);
  // The code [start, end) of a method; the ranges may come in any order.
  void addMethodRange(kernel::Address start, kernel::Address end, std::u16string name);
  // The words of the suite's reference statics: registered as exact roots until the suite
  // goes.
  void registerRoots(std::span<kernel::Address> slots);
  // The code region the suite's code maps were registered with.
  void setRegion(std::uint32_t number) { region_ = number; }

 private:
  std::unique_ptr<CodeSpace> code_;
  SuiteMemory memory_;
  std::span<kernel::Address> roots_;
  std::uint32_t region_ = 0;
  std::unordered_map<std::u16string, kernel::Address> classes_;
  std::unordered_map<kernel::Address, kernel::Address> mains_;
  std::unordered_map<std::u16string, FailedClass> failed_;
  std::map<kernel::Address, std::pair<kernel::Address, std::u16string>> methods_;  // by start
};

}  // namespace brevanic::suites
