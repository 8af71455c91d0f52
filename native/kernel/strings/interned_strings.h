// Lookups in the intern tables for natives: the image's table (the image header's) and the
// run-time table that String.intern fills, both String[] of bucket heads chained through
// the strings' internNext, a bucket chosen by the string hash.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// String.hashCode of these characters: h = 31 * h + c from 0, wrapping.
std::uint32_t stringHash(std::u16string_view text);

// The string of an intern table equal to text, or 0 (also for no table).
Address findInInternTable(Address table, std::u16string_view text);

// The interned string equal to text: the image's table first, then the run-time one
// (kernel().runtimeInternTableSlot), or 0.
Address findInterned(std::u16string_view text);

// As findInterned for modified UTF-8 (kernel/strings/modified_utf8.h): `count` bytes, or all up to
// a terminating zero when count is negative; with `className`, '/' is read as '.'.
Address findInternedUtf8(const std::uint8_t* bytes, std::int32_t count, bool className);

// Whether two byte ranges of `length` bytes are equal (0 or less: true).
bool bytesEqual(const std::uint8_t* a, const std::uint8_t* b, std::int32_t length);

}  // namespace brevanic::kernel
