// Prints the time per call of the arithmetic entries next to the compiler support
// library's routine for the same operation (where it has one), on the same operands.
// ARM only; run it under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/arith/arith_bench
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench_clock.h"

using brevanic::bench::monotonicSeconds;

extern "C" {
// The entries follow the procedure call standard for these signatures, so C++ calls them
// directly.
int32_t intDivide(int32_t, int32_t);
int64_t longDivide(int64_t, int64_t);
int64_t longMultiply(int64_t, int64_t);
int64_t longShiftLeft(int64_t, int32_t);
uint32_t floatAdd(uint32_t, uint32_t);
uint32_t floatMultiply(uint32_t, uint32_t);
uint32_t floatDivide(uint32_t, uint32_t);
uint64_t doubleAdd(uint64_t, uint64_t);
uint64_t doubleMultiply(uint64_t, uint64_t);
uint64_t doubleDivide(uint64_t, uint64_t);
uint32_t floatRemainder(uint32_t, uint32_t);
uint64_t doubleRemainder(uint64_t, uint64_t);
int32_t floatCompareL(uint32_t, uint32_t);
int32_t doubleCompareG(uint64_t, uint64_t);
uint32_t intToFloat(int32_t);
uint64_t longToDouble(int64_t);
uint64_t floatToDouble(uint32_t);
uint32_t doubleToFloat(uint64_t);
int32_t floatToInt(uint32_t);
int32_t doubleToInt(uint64_t);
int64_t doubleToLong(uint64_t);

int32_t __aeabi_idiv(int32_t, int32_t);
int64_t __aeabi_lmul(int64_t, int64_t);
int64_t __aeabi_llsl(int64_t, int32_t);
uint32_t __aeabi_fadd(uint32_t, uint32_t);
uint32_t __aeabi_fmul(uint32_t, uint32_t);
uint32_t __aeabi_fdiv(uint32_t, uint32_t);
uint64_t __aeabi_dadd(uint64_t, uint64_t);
uint64_t __aeabi_dmul(uint64_t, uint64_t);
uint64_t __aeabi_ddiv(uint64_t, uint64_t);
int __aeabi_fcmplt(uint32_t, uint32_t);
int __aeabi_dcmpgt(uint64_t, uint64_t);
uint32_t __aeabi_i2f(int32_t);
uint64_t __aeabi_l2d(int64_t);
uint64_t __aeabi_f2d(uint32_t);
uint32_t __aeabi_d2f(uint64_t);
int32_t __aeabi_f2iz(uint32_t);
int32_t __aeabi_d2iz(uint64_t);
int64_t __aeabi_d2lz(uint64_t);

// The divide entries branch here on a zero divisor; the operands below never are zero.
void trapArithmetic() { std::abort(); }
}

namespace {

constexpr int kOperands = 1024;
constexpr int kRounds = 100;
constexpr int kRepeats = 9;  // the minimum of the repeats is reported: the host is shared
uint64_t first[kOperands];
uint64_t second[kOperands];

// Nanoseconds per call of f over the operand tables.
template <typename F>
double timePerCall(F f) {
  uint64_t sink = 0;
  const double start = monotonicSeconds();
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kOperands; ++i) {
      sink += f(first[i], second[i]);
    }
  }
  const double elapsed = monotonicSeconds() - start;
  if (sink == 42) {
    std::puts("");  // keeps the results alive
  }
  return elapsed * 1e9 / (static_cast<double>(kRounds) * kOperands);
}

template <typename F>
double bestTimePerCall(F f) {
  double best = timePerCall(f);
  for (int i = 1; i < kRepeats; ++i) {
    const double t = timePerCall(f);
    best = t < best ? t : best;
  }
  return best;
}

void row(const char* name, double ours, double library) {
  if (library > 0) {
    std::printf("%-16s %9.1f %9.1f %7.2f\n", name, ours, library, ours / library);
  } else {
    std::printf("%-16s %9.1f %9s %7s\n", name, ours, "-", "-");
  }
}

uint32_t lo(uint64_t v) { return static_cast<uint32_t>(v); }

}  // namespace

int main() {
  std::mt19937_64 random(12345);
  for (int i = 0; i < kOperands; ++i) {
    // Doubles and floats of moderate magnitude in the high and low words; non-zero ints.
    const uint64_t r = random();
    first[i] = (r & 0x800fffffffffffffull) | (static_cast<uint64_t>(1000 + r % 47) << 52);
    second[i] = (random() & 0x800fffffffffffffull) | (static_cast<uint64_t>(1010 + r % 13) << 52);
    first[i] = (first[i] & ~0xffffffffull) | ((lo(r) & 0x80ffffffu) | 0x3c000000u);
    second[i] = (second[i] & ~0xffffffffull) | ((lo(random()) & 0x80ffffffu) | 0x3e000000u);
  }
  std::printf("%-16s %9s %9s %7s\n", "ns per call", "entry", "libgcc", "ratio");
  row("intDivide", bestTimePerCall([](uint64_t a, uint64_t b) { return intDivide(lo(a), lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_idiv(lo(a), lo(b)); }));
  row("longDivide", bestTimePerCall([](uint64_t a, uint64_t b) { return longDivide(a, b >> 20); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return static_cast<int64_t>(a) / static_cast<int64_t>(b >> 20); }));
  row("longMultiply", bestTimePerCall([](uint64_t a, uint64_t b) { return longMultiply(a, b); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_lmul(a, b); }));
  row("longShiftLeft", bestTimePerCall([](uint64_t a, uint64_t b) { return longShiftLeft(a, lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_llsl(a, lo(b) & 63); }));
  row("floatAdd", bestTimePerCall([](uint64_t a, uint64_t b) { return floatAdd(lo(a), lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_fadd(lo(a), lo(b)); }));
  row("floatMultiply", bestTimePerCall([](uint64_t a, uint64_t b) { return floatMultiply(lo(a), lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_fmul(lo(a), lo(b)); }));
  row("floatDivide", bestTimePerCall([](uint64_t a, uint64_t b) { return floatDivide(lo(a), lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_fdiv(lo(a), lo(b)); }));
  row("floatRemainder", bestTimePerCall([](uint64_t a, uint64_t b) { return floatRemainder(lo(a), lo(b)); }), 0);
  row("floatCompareL", bestTimePerCall([](uint64_t a, uint64_t b) { return floatCompareL(lo(a), lo(b)); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_fcmplt(lo(a), lo(b)); }));
  row("doubleAdd", bestTimePerCall([](uint64_t a, uint64_t b) { return doubleAdd(a, b); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_dadd(a, b); }));
  row("doubleMultiply", bestTimePerCall([](uint64_t a, uint64_t b) { return doubleMultiply(a, b); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_dmul(a, b); }));
  row("doubleDivide", bestTimePerCall([](uint64_t a, uint64_t b) { return doubleDivide(a, b); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_ddiv(a, b); }));
  row("doubleRemainder", bestTimePerCall([](uint64_t a, uint64_t b) { return doubleRemainder(a, b); }), 0);
  row("doubleCompareG", bestTimePerCall([](uint64_t a, uint64_t b) { return doubleCompareG(a, b); }),
      bestTimePerCall([](uint64_t a, uint64_t b) { return __aeabi_dcmpgt(a, b); }));
  row("intToFloat", bestTimePerCall([](uint64_t a, uint64_t) { return intToFloat(lo(a)); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_i2f(lo(a)); }));
  row("longToDouble", bestTimePerCall([](uint64_t a, uint64_t) { return longToDouble(a); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_l2d(a); }));
  row("floatToDouble", bestTimePerCall([](uint64_t a, uint64_t) { return floatToDouble(lo(a)); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_f2d(lo(a)); }));
  row("doubleToFloat", bestTimePerCall([](uint64_t a, uint64_t) { return doubleToFloat(a); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_d2f(a); }));
  row("floatToInt", bestTimePerCall([](uint64_t a, uint64_t) { return floatToInt(lo(a)); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_f2iz(lo(a)); }));
  row("doubleToInt", bestTimePerCall([](uint64_t a, uint64_t) { return doubleToInt(a); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_d2iz(a); }));
  row("doubleToLong", bestTimePerCall([](uint64_t a, uint64_t) { return doubleToLong(a); }),
      bestTimePerCall([](uint64_t a, uint64_t) { return __aeabi_d2lz(a); }));
  return 0;
}
