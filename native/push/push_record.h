// One line of the registrations file ("pushlist.txt"): the one writer and the one reader of
// its form.
//
// A line is 'P', the entry's five fields separated by ',', and "\n". In a field, '%', ',',
// and every byte below 0x20 or equal to 0x7F are written as '%' and two uppercase
// hexadecimal digits, so no field can end a field or a line, whatever it holds. Fields that
// hold none of those bytes are written as they are: the lines of files written before
// fields were escaped read back the same, since a sound entry of those held none.
//
// Reading takes a line without its "\n" (and a CR before it): it answers the five fields,
// or nothing when the line is not one of an entry (no 'P' in front, another number of
// fields, a '%' that does not begin an escape, a raw control byte).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "push/push_protocol.h"

namespace brevanic::push {

inline constexpr int kFieldCount = 5;
using Fields = std::array<std::string, kFieldCount>;

// The longest line the file holds, its "\n" aside; a field of kLongestField bytes or fewer
// always fits, escaped or not.
inline constexpr std::size_t kLongestLine = 4096;
static_assert(1 + kFieldCount * (3 * kLongestField + 1) <= kLongestLine);

// The line of the fields, "\n" included.
std::string encodeLine(const Fields& fields);

// The fields of a line (without its "\n"); nothing when it is not the line of an entry.
std::optional<Fields> decodeLine(std::string_view line);

}  // namespace brevanic::push
