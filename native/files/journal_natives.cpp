// The native of the record stores' rollback files: the FNV-1a sum that seals each saved
// range. A compaction saves nearly the whole record area once, so the sum runs over
// megabytes at a store's close; the range is checked against the array's own length.
#include <cstddef>
#include <cstdint>

#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

extern "C" {

// (hash, bytes, offset, count): hash carried on over the count bytes from offset.
// @native com.vorx.rms.RecordJournal.fnv1a (I[BII)I
k::NativeResult brevanic_journal_fnv1a(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) {
    const auto bytes = k::checkedArrayRange<const std::uint8_t>(
        args.referenceAt(1), args.intAt(2), args.intAt(3), k::kErrorIndexOutOfBounds);
    constexpr std::uint32_t kPrime = 0x01000193u;
    std::uint32_t hash = static_cast<std::uint32_t>(args.intAt(0));
    const std::uint8_t* b = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Four bytes a turn: the loop's own counting and branch were half of each byte's cost.
    for (; i + 4 <= n; i += 4) {
      hash = (hash ^ b[i]) * kPrime;
      hash = (hash ^ b[i + 1]) * kPrime;
      hash = (hash ^ b[i + 2]) * kPrime;
      hash = (hash ^ b[i + 3]) * kPrime;
    }
    for (; i < n; ++i) hash = (hash ^ b[i]) * kPrime;
    return static_cast<std::int32_t>(hash);
  });
}

}  // extern "C"
