// C-linkage targets of the entries in entries.S that run C++ (the assembly cannot name
// the namespaced functions). Each forwards to the routine of the same name; the NaN
// results are the fix-ups after the support library's operations.
#include <cstdint>

#include "kernel/arith/conversion.h"
#include "kernel/arith/floating.h"
#include "kernel/arith/integer.h"
#include "kernel/arith/long_integer.h"
#include "kernel/arith/nan_result.h"

namespace a = brevanic::arith;

#define BREVANIC_ARITH_TARGET(result, name, params, args) \
  extern "C" result brevanic_arith_##name params;         \
  extern "C" result brevanic_arith_##name params { return a::name args; }

BREVANIC_ARITH_TARGET(uint64_t, mantissaDivide, (uint64_t x, uint64_t y), (x, y))
BREVANIC_ARITH_TARGET(uint64_t, mantissaSquareRoot, (uint64_t x), (x))
BREVANIC_ARITH_TARGET(int64_t, longDivide, (int64_t x, int64_t y), (x, y))
BREVANIC_ARITH_TARGET(int64_t, longRemainder, (int64_t x, int64_t y), (x, y))
BREVANIC_ARITH_TARGET(uint64_t, doubleAdd, (uint64_t x, uint64_t y), (x, y))
BREVANIC_ARITH_TARGET(uint32_t, floatNaNResult, (uint32_t x, uint32_t y), (x, y))
BREVANIC_ARITH_TARGET(uint64_t, doubleNaNResult, (uint64_t x, uint64_t y), (x, y))
BREVANIC_ARITH_TARGET(uint32_t, floatRemainder, (uint32_t x, uint32_t y), (x, y))
BREVANIC_ARITH_TARGET(uint64_t, doubleRemainder, (uint64_t x, uint64_t y), (x, y))
BREVANIC_ARITH_TARGET(int64_t, floatToLong, (uint32_t x), (x))
BREVANIC_ARITH_TARGET(int64_t, doubleToLong, (uint64_t x), (x))
