// The native of the record stores' rollback files: the FNV-1a sum that seals each saved
// range. A compaction saves nearly the whole record area once, so the sum runs over
// megabytes at a store's close; the range is checked against the array's own length.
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
    std::uint32_t hash = static_cast<std::uint32_t>(args.intAt(0));
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x01000193u;
    return static_cast<std::int32_t>(hash);
  });
}

}  // extern "C"
