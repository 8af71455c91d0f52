// Arbitrary-precision non-negative integers for the exact decimal conversion of floating-point
// values. A number is a run of 28-bit limbs, least significant first, so that a limb times a
// small factor plus a carry always fits in 32 bits and nothing needs wider arithmetic.
//
// The capacity (in limbs) is fixed when the number is made; growing beyond it throws
// std::out_of_range. The converter sizes its numbers so that this cannot happen.
#pragma once

#include <cstdint>
#include <vector>

namespace brevanic::lang {

inline constexpr int kLimbBits = 28;
inline constexpr std::uint32_t kLimbMask = (1u << kLimbBits) - 1;

class BigNumber {
 public:
  explicit BigNumber(int capacity) : limbs_(static_cast<std::size_t>(capacity)) {}

  // Limbs in use; the top one is non-zero. Zero has none.
  int count() const { return count_; }
  std::uint32_t limb(int i) const { return limbs_[static_cast<std::size_t>(i)]; }
  // Limb i below the count, in place.
  std::uint32_t& operator[](int i) { return limbs_[static_cast<std::size_t>(i)]; }

  // Limb i anywhere up to the capacity.
  void setLimb(int i, std::uint32_t value);
  void setCount(int count) { count_ = count; }

 private:
  std::vector<std::uint32_t> limbs_;
  int count_ = 0;
};

// A number of `capacity` limbs holding `value`.
BigNumber newBig(int capacity, std::uint64_t value);

// result = a + b; result may be a or b.
void add(const BigNumber& a, const BigNumber& b, BigNumber& result);

// a = a * m in place, for 0 < m <= 15.
void multiplySmall(BigNumber& a, std::uint32_t m);

// Negative, 0 or positive as a <, = or > b.
int compare(const BigNumber& a, const BigNumber& b);

// The number of binary digits of a; 0 for zero.
int bitLength(const BigNumber& a);

// Subtracts b from a as often as a >= b and answers how often: a becomes a mod b and the
// answer is a / b. Meant for quotients below 16.
std::uint32_t subtractQuotient(BigNumber& a, const BigNumber& b);

}  // namespace brevanic::lang
