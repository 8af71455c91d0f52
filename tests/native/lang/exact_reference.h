// The plain, slow form of the decimal conversion that the converter must match exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reference {

// Double.toString and Float.toString of raw bits.
std::string doubleToString(std::uint64_t bits);
std::string floatToString(std::uint32_t bits);

// Double.parseDouble and Float.parseFloat, answering raw bits; they throw
// brevanic::lang::NumberFormatError for malformed text.
std::uint64_t parseDouble(std::u16string_view text);
std::uint32_t parseFloat(std::u16string_view text);

}  // namespace reference
