// Math.floor, Math.ceil and Math.sqrt on raw double bits, with Java's results bit for bit.
#pragma once

#include <cstdint>

namespace brevanic::lang {

// The largest integer not above x; NaN, the infinities and the signed zeros unchanged.
std::uint64_t doubleFloor(std::uint64_t x);

// The smallest integer not below x: -floor(-x), so that values in (-1, 0) give -0.0.
std::uint64_t doubleCeil(std::uint64_t x);

// The correctly rounded square root; -0.0 stays -0.0 and any other negative value gives NaN.
std::uint64_t doubleSquareRoot(std::uint64_t x);

}  // namespace brevanic::lang
