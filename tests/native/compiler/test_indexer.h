/*
 * Gives tests stable class indexes without a real image, by a linear search through the names seen
 * so far.
 */
#pragma once
// A ClassIndexer handing out image indexes (16, 17, ...) in order of first use.
#include <string>
#include <vector>

#include "compiler/names/signature.h"

namespace brevanic::compiler::testing {

class TestIndexer final : public names::ClassIndexer {
 public:
  names::ClassIndex classIndex(std::string_view name) override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<names::ClassIndex>(i + 16);
    names_.emplace_back(name);
    // The new name is already counted: the first gets 1 + 15 = 16.
    return static_cast<names::ClassIndex>(names_.size() + 15);
  }
  std::string_view classNameAt(names::ClassIndex index) const override {
    // An index below 16 wraps round here, so the next line also tests the index itself.
    std::size_t i = static_cast<std::size_t>(index) - 16;
    return index >= 16 && i < names_.size() ? std::string_view(names_[i]) : std::string_view();
  }

 private:
  std::vector<std::string> names_;
};

}  // namespace brevanic::compiler::testing
