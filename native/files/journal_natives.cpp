// The native of the record stores' rollback files: the FNV-1a sum that seals each saved
// entry. A compaction saves nearly the whole record area once, so the sum runs over
// megabytes at a store's close, and every replacement or deletion seals two or three
// entries; one call sums an entry's words and its bytes. The range is checked against the
// array's own length.
#include <cstddef>
#include <cstdint>

#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

namespace {

constexpr std::uint32_t kBasis = 0x811C9DC5u;
constexpr std::uint32_t kPrime = 0x01000193u;
// An entry's head: offset, count and change number, which the sum covers, then the sum.
constexpr std::int32_t kEntryHead = 16;
constexpr std::int32_t kSummedHead = 12;

std::uint32_t fnv1a(std::uint32_t hash, const std::uint8_t* b, std::size_t n) {
  // The prime in a register the compiler cannot see through: as a constant it becomes five
  // shifted adds, seven instructions a byte where a multiply makes it three.
  std::uint32_t prime = kPrime;
  asm("" : "+r"(prime));
  std::size_t i = 0;
  // Four bytes a turn: the loop's own counting and branch were half of each byte's cost.
  for (; i + 4 <= n; i += 4) {
    hash = (hash ^ b[i]) * prime;
    hash = (hash ^ b[i + 1]) * prime;
    hash = (hash ^ b[i + 2]) * prime;
    hash = (hash ^ b[i + 3]) * prime;
  }
  for (; i < n; ++i) hash = (hash ^ b[i]) * prime;
  return hash;
}

}  // namespace

extern "C" {

// (bytes, at, count): FNV-1a over the entry's first three words at bytes[at..] and its count
// bytes after its 16-byte head.
// @native com.vorx.rms.RecordJournal.checksum ([BII)I
k::NativeResult brevanic_journal_checksum(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    const std::int32_t count = args.intAt(2);
    if (count < 0 || count > INT32_MAX - kEntryHead) k::throwByCode(k::kErrorIndexOutOfBounds);
    const auto entry = k::checkedArrayRange<const std::uint8_t>(
        args.referenceAt(0), args.intAt(1), kEntryHead + count, k::kErrorIndexOutOfBounds);
    const std::uint32_t head = fnv1a(kBasis, entry.data(), kSummedHead);
    return static_cast<std::int32_t>(
        fnv1a(head, entry.data() + kEntryHead, static_cast<std::size_t>(count)));
  });
}

}  // extern "C"
