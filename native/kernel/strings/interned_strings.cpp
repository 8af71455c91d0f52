/*
 * Finds interned strings by content without adding any. The text is hashed to a bucket, and the
 * chain from that bucket is compared by length and characters; UTF-8 input is decoded first and
 * takes the same path.
 */
#include "kernel/strings/interned_strings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/classes/kernel_classes.h"
#include "kernel/strings/modified_utf8.h"
#include "layout/image_header.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"

namespace brevanic::kernel {

// Unsigned arithmetic gives the wrapping: "ab" hashes to 31 * 97 + 98 = 3105.
std::uint32_t stringHash(std::u16string_view text) {
  std::uint32_t h = 0;
  for (char16_t c : text) h = 31 * h + c;
  return h;
}

Address findInInternTable(Address table, std::u16string_view text) {
  if (table == 0) return 0;
  const auto buckets = static_cast<std::uint32_t>(at<ArrayHeader>(table)->length);
  if (buckets == 0) return 0;
  // The mask needs a power-of-two bucket count to reach every bucket; with 256 buckets, hash 3105
  // goes to bucket 33.
  const std::uint32_t bucket = stringHash(text) & (buckets - 1);
  for (Address s = wordAt(table + kArrayElementsOffset + 4 * bucket); s != 0;
       s = at<StringObject>(s)->internNext) {
    const StringObject& string = *at<StringObject>(s);
    // Lengths are compared first, so the character comparison stays within the string.
    if (string.count == static_cast<std::int32_t>(text.size()) &&
        std::equal(text.begin(), text.end(), at<const char16_t>(firstCharacter(string)))) {
      return s;
    }
  }
  return 0;
}

Address findInterned(std::u16string_view text) {
  const Kernel& k = kernel();
  if (k.imageHeader != 0) {
    if (Address s = findInInternTable(at<ImageHeader>(k.imageHeader)->internTable, text)) return s;
  }
  return k.runtimeInternTableSlot == 0 ? 0 : findInInternTable(wordAt(k.runtimeInternTableSlot), text);
}

Address findInternedUtf8(const std::uint8_t* bytes, std::int32_t count, bool className) {
  const std::u16string text =
      count < 0 ? decodeModifiedUtf8(reinterpret_cast<const char*>(bytes), className)
                : decodeModifiedUtf8({bytes, static_cast<std::size_t>(count)}, false, className);
  return findInterned(text);
}

// A length of 0 or less returns before either pointer is used.
bool bytesEqual(const std::uint8_t* a, const std::uint8_t* b, std::int32_t length) {
  return length <= 0 || std::memcmp(a, b, static_cast<std::size_t>(length)) == 0;
}

}  // namespace brevanic::kernel
