#include "lang/big_number.h"

#include <bit>
#include <stdexcept>

namespace brevanic::lang {

namespace {

// 5^13, the largest power of five below 2^32.
constexpr int kFiveStep = 13;
constexpr std::uint32_t kPowersOfFive[kFiveStep + 1] = {
    1,        5,         25,        125,        625,         3125,        15625,
    78125,    390625,    1953125,   9765625,    48828125,    244140625,   1220703125};

std::uint32_t limbOrZero(const BigNumber& a, int i) { return i < a.count() ? a.limb(i) : 0; }

// The 64 bits of a starting at bit `shift`, for numbers whose higher bits are zero.
std::uint64_t bitsFrom(const BigNumber& a, int shift) {
  const int first = shift / kLimbBits;
  const int offset = shift % kLimbBits;
  std::uint64_t bits = limbOrZero(a, first) | std::uint64_t{limbOrZero(a, first + 1)} << 32;
  if (offset != 0) {
    bits = (bits >> offset) | std::uint64_t{limbOrZero(a, first + 2)} << (64 - offset);
  }
  return bits;
}

// a = a - b * q, for a >= b * q.
void subtractMultiple(BigNumber& a, const BigNumber& b, std::uint32_t q) {
  std::uint64_t carry = 0;
  std::uint32_t borrow = 0;
  for (int i = 0; i < a.count(); ++i) {
    const std::uint64_t product = std::uint64_t{limbOrZero(b, i)} * q + carry;
    carry = product >> 32;
    const std::uint64_t difference =
        std::uint64_t{a[i]} - static_cast<std::uint32_t>(product) - borrow;
    a[i] = static_cast<std::uint32_t>(difference);
    borrow = static_cast<std::uint32_t>(difference >> 63);
  }
  a.trim();
}

}  // namespace

BigNumber::BigNumber(int capacity, std::uint64_t value) : limbs_(inline_), capacity_(capacity) {
  if (capacity > kInlineLimbs) {
    outside_.resize(static_cast<std::size_t>(capacity));
    limbs_ = outside_.data();
  }
  for (; value != 0; value >>= kLimbBits) setLimb(count_++, static_cast<std::uint32_t>(value));
}

void BigNumber::setLimb(int i, std::uint32_t value) {
  if (i >= capacity_) throw std::out_of_range("big number capacity");
  limbs_[i] = value;
}

void BigNumber::checkRoom(int count) const {
  if (count > capacity_) throw std::out_of_range("big number capacity");
}

void BigNumber::trim() {
  while (count_ > 0 && limbs_[count_ - 1] == 0) --count_;
}

void multiplyAdd(BigNumber& a, std::uint32_t m, std::uint32_t addend) {
  std::uint64_t carry = addend;
  int i = 0;
  for (; i < a.count(); ++i) {
    const std::uint64_t product = std::uint64_t{a[i]} * m + carry;
    a[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    a.setLimb(i, static_cast<std::uint32_t>(carry));
    a.setCount(i + 1);
  }
}

void multiplyPowerOfFive(BigNumber& a, int exponent) {
  for (; exponent >= kFiveStep; exponent -= kFiveStep) multiplyAdd(a, kPowersOfFive[kFiveStep]);
  if (exponent > 0) multiplyAdd(a, kPowersOfFive[exponent]);
}

void shiftLeft(BigNumber& a, int count) {
  if (a.count() == 0 || count == 0) return;
  const int limbs = count / kLimbBits;
  const int bits = count % kLimbBits;
  const int top = a.count() - 1;
  if (bits == 0) {
    a.checkRoom(top + limbs + 1);
    for (int i = top; i >= 0; --i) a[i + limbs] = a[i];
    a.setCount(top + limbs + 1);
  } else {
    const std::uint32_t spill = a[top] >> (kLimbBits - bits);
    const int newCount = top + limbs + (spill != 0 ? 2 : 1);
    a.checkRoom(newCount);
    if (spill != 0) a[top + limbs + 1] = spill;
    for (int i = top; i > 0; --i) a[i + limbs] = a[i] << bits | a[i - 1] >> (kLimbBits - bits);
    a[limbs] = a[0] << bits;
    a.setCount(newCount);
  }
  for (int i = 0; i < limbs; ++i) a[i] = 0;
}

int compare(const BigNumber& a, const BigNumber& b) {
  if (a.count() != b.count()) return a.count() < b.count() ? -1 : 1;
  for (int i = a.count() - 1; i >= 0; --i) {
    if (a.limb(i) != b.limb(i)) return a.limb(i) < b.limb(i) ? -1 : 1;
  }
  return 0;
}

int compareSum(const BigNumber& a, const BigNumber& b, const BigNumber& c) {
  int top = a.count() > b.count() ? a.count() : b.count();
  if (c.count() > top) top = c.count();
  // (a + b - c) over the limbs seen so far, in units of the current limb. The limbs below add
  // more than -1 and less than 2 units, so the sign is settled once it leaves {-1, 0}.
  std::int64_t difference = 0;
  for (int i = top - 1; i >= 0; --i) {
    difference = difference * (std::int64_t{1} << 32) + limbOrZero(a, i) + limbOrZero(b, i) -
                 std::int64_t{limbOrZero(c, i)};
    if (difference > 0) return 1;
    if (difference < -1) return -1;
  }
  return difference < 0 ? -1 : 0;
}

int bitLength(const BigNumber& a) {
  if (a.count() == 0) return 0;
  return (a.count() - 1) * kLimbBits + std::bit_width(a.limb(a.count() - 1));
}

// On 512 bytes, more than its code (about 450): its loop never straddles a 4 KB page, where
// qemu-arm leaves generated code on every turn (docs/build.md, "Loops across a page under qemu").
__attribute__((aligned(512))) std::uint32_t divideRemainder(BigNumber& a, const BigNumber& b) {
  if (compare(a, b) < 0) return 0;
  const int divisorBits = bitLength(b);
  std::uint32_t quotient;
  if (bitLength(a) - divisorBits <= 4) {
    // A quotient below 32 (every digit of a decimal text): the top 27 bits of b and the bits
    // of a from the same place fit a 32-bit division.
    const int shift = divisorBits > 27 ? divisorBits - 27 : 0;
    const auto top = static_cast<std::uint32_t>(bitsFrom(a, shift));
    quotient = top / (static_cast<std::uint32_t>(bitsFrom(b, shift)) + (shift != 0 ? 1 : 0));
  } else {
    // With a < 2^32 * b, the bits of a from the place of b's top 32 bits fit in 64.
    const int shift = divisorBits > 32 ? divisorBits - 32 : 0;
    quotient = static_cast<std::uint32_t>(bitsFrom(a, shift) /
                                          (bitsFrom(b, shift) + (shift != 0 ? 1 : 0)));
  }
  // b's top bits rounded up make the quotient at most a few short.
  if (quotient != 0) subtractMultiple(a, b, quotient);
  while (compare(a, b) >= 0) {
    subtractMultiple(a, b, 1);
    ++quotient;
  }
  return quotient;
}

}  // namespace brevanic::lang
