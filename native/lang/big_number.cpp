#include "lang/big_number.h"

#include <bit>
#include <stdexcept>

namespace brevanic::lang {

void BigNumber::setLimb(int i, std::uint32_t value) {
  if (i >= static_cast<int>(limbs_.size())) throw std::out_of_range("big number capacity");
  limbs_[static_cast<std::size_t>(i)] = value;
}

BigNumber newBig(int capacity, std::uint64_t value) {
  BigNumber number(capacity);
  int n = 0;
  for (; value != 0; value >>= kLimbBits) number.setLimb(n++, value & kLimbMask);
  number.setCount(n);
  return number;
}

void add(const BigNumber& a, const BigNumber& b, BigNumber& result) {
  const int n = a.count() > b.count() ? a.count() : b.count();
  std::uint32_t carry = 0;
  int i = 0;
  for (; i < n; ++i) {
    const std::uint32_t sum =
        (i < a.count() ? a.limb(i) : 0) + (i < b.count() ? b.limb(i) : 0) + carry;
    result.setLimb(i, sum & kLimbMask);
    carry = sum >> kLimbBits;
  }
  if (carry != 0) result.setLimb(i++, carry);
  result.setCount(i);
}

void multiplySmall(BigNumber& a, std::uint32_t m) {
  std::uint32_t carry = 0;
  int i = 0;
  for (; i < a.count(); ++i) {
    const std::uint32_t product = a[i] * m + carry;
    a[i] = product & kLimbMask;
    carry = product >> kLimbBits;
  }
  if (carry != 0) {
    a.setLimb(i, carry);
    a.setCount(i + 1);
  }
}

int compare(const BigNumber& a, const BigNumber& b) {
  if (a.count() != b.count()) return a.count() < b.count() ? -1 : 1;
  for (int i = a.count() - 1; i >= 0; --i) {
    if (a.limb(i) != b.limb(i)) return a.limb(i) < b.limb(i) ? -1 : 1;
  }
  return 0;
}

int bitLength(const BigNumber& a) {
  if (a.count() == 0) return 0;
  return (a.count() - 1) * kLimbBits + std::bit_width(a.limb(a.count() - 1));
}

std::uint32_t subtractQuotient(BigNumber& a, const BigNumber& b) {
  std::uint32_t quotient = 0;
  while (compare(a, b) >= 0) {
    std::uint32_t borrow = 0;
    for (int i = 0; i < a.count(); ++i) {
      const std::uint32_t difference = a[i] - (i < b.count() ? b.limb(i) : 0) - borrow;
      a[i] = difference & kLimbMask;
      borrow = difference >> 31;
    }
    int top = a.count();
    while (top > 0 && a.limb(top - 1) == 0) --top;
    a.setCount(top);
    ++quotient;
  }
  return quotient;
}

}  // namespace brevanic::lang
