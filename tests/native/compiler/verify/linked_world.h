#pragma once
// The test world as real class files: t.Sample (extends t.Base, implements t.Runnable), t.Base,
// t.Other, t.Runnable and the java.lang classes they need, written with the test class writer,
// parsed and linked by the linker. A method under test is added to t.Sample, which is then
// verified as the loader would.
#include <map>
#include <string>
#include <vector>

#include "compiler/core/error.h"
#include "test_world.h"

namespace brevanic::compiler::verify::testing {

class LinkedWorld {
 public:
  LinkedWorld();

  // The indexes of t.Sample's pool (the same for every method under test).
  const Pool& pool() const { return pool_; }

  // Writes t.Sample with the method added, links it in a fresh linker and verifies it.
  Status verify(const MethodSpec& method);

 private:
  std::vector<std::uint8_t> sample(const MethodSpec* method);

  std::map<std::string, std::vector<std::uint8_t>> classes_;
  Pool pool_{};
};

}  // namespace brevanic::compiler::verify::testing
