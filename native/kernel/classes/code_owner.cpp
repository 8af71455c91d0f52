/*
 * Maps a code address back to the image class and method that own it, and translates between name
 * values and name bytes. codeOwner walks the member records of the image classes first and turns
 * to the code-name table only when none of them matches. The searches are linear and only read the
 * image.
 */
#include "kernel/classes/code_owner.h"

#include <algorithm>

#include "layout/name_bucket.h"
#include "layout/object_layout.h"

namespace brevanic::kernel {

namespace {

std::int32_t arrayLength(Address array) { return at<ArrayHeader>(array)->length; }

Address arrayWord(Address array, std::int32_t index) {
  return wordAt(array + kArrayElementsOffset + 4 * static_cast<std::uint32_t>(index));
}

}  // namespace

CodeOwner codeOwner(const ImageHeader& image, Address address) {
  const Address table = image.classTable;
  for (std::int32_t i = 0; i < arrayLength(table); ++i) {
    const Address record = arrayWord(table, i);
    if (record == 0) continue;
    const auto* methods = at<MethodRecord>(record + sizeof(ClassRecord));
    const std::uint32_t count = methodRecordCount(*at<ClassRecord>(record));
    for (std::uint32_t m = 0; m < count; ++m) {
      const std::uint32_t size = methods[m].sizeAndSlot >> 16;
      // The unsigned subtraction checks both ends at once, because an address below the code wraps
      // to a huge difference. With code 0x1000 and size 0x20, 0x101F matches while 0xFFF and
      // 0x1020 do not.
      if (methods[m].code != 0 && address - methods[m].code < size) {
        return {record, static_cast<std::uint16_t>(methods[m].key & 0xFFFF)};
      }
    }
  }
  if (image.codeNameTable == 0) return {};
  // Word 0 counts the groups. Each group is a head word (class position high, method count low)
  // followed by that many pairs: the code address, then the size (high half) with the name value
  // (low half).
  const auto* words = at<std::uint32_t>(image.codeNameTable);
  std::uint32_t next = 1;
  for (std::uint32_t group = 0; group < words[0]; ++group) {
    const std::uint32_t head = words[next++];
    const std::uint32_t count = head & 0xFFFF;
    for (std::uint32_t m = 0; m < count; ++m, next += 2) {
      if (address - words[next] < words[next + 1] >> 16) {
        // This is a zero-based position in the class table, without the base of 16 that class
        // indices carry.
        const auto index = static_cast<std::int32_t>(head >> 16);
        if (index >= arrayLength(table)) return {};
        return {arrayWord(table, index), static_cast<std::uint16_t>(words[next + 1] & 0xFFFF)};
      }
    }
  }
  return {};
}

std::span<const std::uint8_t> imageName(Address nameTable, std::uint32_t value) {
  constexpr std::uint32_t kRunTimeNames = 0x8000;
  if (value == 0 || value >= kRunTimeNames || nameTable == 0) return {};
  const std::uint32_t shift = arrayWord(nameTable, 0);
  const std::uint32_t bucket = value >> shift;
  // With shift 4, value 0x35 is entry 5 of bucket 3, whose bytes element 4 of the table points to,
  // as element 0 holds the shift. Entries count from 1, so position 0 names nothing.
  std::uint32_t position = value & ((1u << shift) - 1);
  if (position == 0 || static_cast<std::int32_t>(bucket) + 1 >= arrayLength(nameTable)) return {};
  return bucketEntry(imageBucket(at<std::uint8_t>(arrayWord(nameTable, static_cast<std::int32_t>(bucket) + 1))),
                     position);
}

std::uint16_t imageNameValue(Address nameTable, std::span<const std::uint8_t> name) {
  if (nameTable == 0 || arrayLength(nameTable) < 2) return 0;
  const std::uint32_t shift = arrayWord(nameTable, 0);
  const auto buckets = static_cast<std::uint32_t>(arrayLength(nameTable) - 1);
  std::uint32_t h = 0;
  for (std::uint8_t b : name) h = 31 * h + b;
  // The mask selects among all buckets only if their number is a power of two. For "ab" the hash
  // is 31 * 97 + 98 = 3105, which with 16 buckets gives bucket 1; found second there under shift
  // 4, the name has value 1 << 4 | 2 = 18.
  const std::uint32_t bucket = h & (buckets - 1);
  BucketCursor cursor(imageBucket(at<std::uint8_t>(arrayWord(nameTable, static_cast<std::int32_t>(bucket) + 1))));
  std::span<const std::uint8_t> entry;
  for (std::uint32_t position = 1; cursor.next(entry); ++position) {
    if (std::equal(entry.begin(), entry.end(), name.begin(), name.end())) {
      return static_cast<std::uint16_t>(bucket << shift | position);
    }
  }
  return 0;
}

}  // namespace brevanic::kernel
