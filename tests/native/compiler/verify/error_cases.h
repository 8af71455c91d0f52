#pragma once
// Methods that fail verification, one or more for every error code, written against a pool
// of constant-pool indexes so that they run in the test world and as class files alike.
#include <vector>

#include "test_world.h"

namespace brevanic::compiler::verify::testing {

struct ErrorCase {
  const char* what;
  int code;
  MethodSpec method;
};

// The test world's own pool indexes.
extern const Pool kWorldPool;

std::vector<ErrorCase> errorCases(const Pool& p);

}  // namespace brevanic::compiler::verify::testing
