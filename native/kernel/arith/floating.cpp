// Products and quotients use the toolchain's IEEE operations: on the ARM target these are
// the soft-float routines of the compiler's support library, on the host the FPU. Both
// round correctly, but their NaN results differ from each other and from Java's forms (the
// library gives -NaN for -0 times -infinity, for one), so every result that is a NaN is
// replaced by the one the header promises. Sums are the runtime's own (ieee_add.cpp).
#include "kernel/arith/floating.h"

#include "kernel/arith/ieee_add.h"
#include "kernel/arith/ieee_bits.h"
#include "kernel/arith/nan_result.h"

namespace brevanic::arith {

namespace {

uint32_t checked(uint32_t result, uint32_t a, uint32_t b) {
  return floatIsNaN(result) ? floatNaNResult(a, b) : result;
}

uint64_t checked(uint64_t result, uint64_t a, uint64_t b) {
  return doubleIsNaN(result) ? doubleNaNResult(a, b) : result;
}

// Maps a non-NaN value to an integer of the same order, with both zeros at 0.
int32_t orderKey(uint32_t f) {
  const int32_t magnitude = static_cast<int32_t>(f & ~kFloatSign);
  return (f & kFloatSign) != 0 ? -magnitude : magnitude;
}

int64_t orderKey(uint64_t d) {
  const int64_t magnitude = static_cast<int64_t>(d & ~kDoubleSign);
  return (d & kDoubleSign) != 0 ? -magnitude : magnitude;
}

template <typename T>
int32_t threeWay(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

uint32_t floatAdd(uint32_t a, uint32_t b) { return addFloatBits(a, b); }

uint32_t floatSubtract(uint32_t a, uint32_t b) { return floatAdd(a, b ^ kFloatSign); }

uint32_t floatMultiply(uint32_t a, uint32_t b) {
  return checked(floatBits(floatValue(a) * floatValue(b)), a, b);
}

uint32_t floatDivide(uint32_t a, uint32_t b) {
  return checked(floatBits(floatValue(a) / floatValue(b)), a, b);
}

uint32_t floatNegate(uint32_t a) { return a ^ kFloatSign; }

uint64_t doubleAdd(uint64_t a, uint64_t b) { return addDoubleBits(a, b); }

uint64_t doubleMultiply(uint64_t a, uint64_t b) {
  return checked(doubleBits(doubleValue(a) * doubleValue(b)), a, b);
}

uint64_t doubleDivide(uint64_t a, uint64_t b) {
  return checked(doubleBits(doubleValue(a) / doubleValue(b)), a, b);
}

uint64_t doubleNegate(uint64_t a) { return a ^ kDoubleSign; }

int32_t floatCompareG(uint32_t a, uint32_t b) {
  if (floatIsNaN(a) || floatIsNaN(b)) {
    return 1;
  }
  return threeWay(orderKey(a), orderKey(b));
}

int32_t floatCompareL(uint32_t a, uint32_t b) {
  if (floatIsNaN(a) || floatIsNaN(b)) {
    return -1;
  }
  return threeWay(orderKey(a), orderKey(b));
}

int32_t doubleCompareG(uint64_t a, uint64_t b) {
  if (doubleIsNaN(a) || doubleIsNaN(b)) {
    return 1;
  }
  return threeWay(orderKey(a), orderKey(b));
}

int32_t doubleCompareL(uint64_t a, uint64_t b) {
  if (doubleIsNaN(a) || doubleIsNaN(b)) {
    return -1;
  }
  return threeWay(orderKey(a), orderKey(b));
}

}  // namespace brevanic::arith
