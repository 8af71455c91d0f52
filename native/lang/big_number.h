// Arbitrary-precision non-negative integers for the exact decimal conversion of floating-point
// values. A number is a run of 32-bit limbs, least significant first; products and carries are
// formed in 64 bits (one long multiply per limb on ARM).
//
// The capacity (in limbs) is fixed when the number is made; growing beyond it throws
// std::out_of_range. The converter sizes its numbers so that this cannot happen.
#pragma once

#include <cstdint>
#include <vector>

namespace brevanic::lang {

inline constexpr int kLimbBits = 32;

class BigNumber {
 public:
  // A number of `capacity` limbs holding `value`.
  explicit BigNumber(int capacity, std::uint64_t value = 0);
  BigNumber(const BigNumber&) = delete;
  BigNumber& operator=(const BigNumber&) = delete;

  // Limbs in use; the top one is non-zero. Zero has none.
  int count() const { return count_; }
  int capacity() const { return capacity_; }
  std::uint32_t limb(int i) const { return limbs_[i]; }
  // Limb i below the capacity, in place.
  std::uint32_t& operator[](int i) { return limbs_[i]; }

  // Limb i anywhere up to the capacity.
  void setLimb(int i, std::uint32_t value);
  void setCount(int count) { count_ = count; }
  // Throws std::out_of_range unless `count` limbs fit.
  void checkRoom(int count) const;
  // Drops zero limbs from the top.
  void trim();

 private:
  // Numbers up to this size keep their limbs inside the object.
  static constexpr int kInlineLimbs = 48;

  std::uint32_t* limbs_;
  int capacity_;
  int count_ = 0;
  std::uint32_t inline_[kInlineLimbs];
  std::vector<std::uint32_t> outside_;
};

// a = a * m + addend in place.
void multiplyAdd(BigNumber& a, std::uint32_t m, std::uint32_t addend = 0);

// a = a * 5^exponent in place, exponent >= 0.
void multiplyPowerOfFive(BigNumber& a, int exponent);

// a = a * 2^count in place, count >= 0.
void shiftLeft(BigNumber& a, int count);

// Negative, 0 or positive as a <, = or > b.
int compare(const BigNumber& a, const BigNumber& b);

// Negative, 0 or positive as a + b <, = or > c; nothing is added in full.
int compareSum(const BigNumber& a, const BigNumber& b, const BigNumber& c);

// The number of binary digits of a; 0 for zero.
int bitLength(const BigNumber& a);

// a becomes a mod b and the answer is a / b, which must be below 2^32; b is not zero.
std::uint32_t divideRemainder(BigNumber& a, const BigNumber& b);

}  // namespace brevanic::lang
