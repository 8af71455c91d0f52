// The natives of the record stores' engine: the store header packed for its write at the end
// of every change. Packed in class code, its words cost four checked byte stores each and the
// clock a native call of its own; here they are one call, the time read where it is packed.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "platform/system_time.h"

namespace k = brevanic::kernel;

namespace {

// The store header: {records, access mode, version, next ID, last block, first free block,
// time of the last change (two words), data start, data end}, big-endian. The data start is
// always the header's own length (RecordStoreImpl.DATA_START; a store opened with another is
// damaged).
constexpr std::int32_t kStoreHeader = 40;
constexpr std::uint32_t kDataStart = 40;

void putHeaderWord(std::uint8_t* at, std::uint32_t word) {
  at[0] = static_cast<std::uint8_t>(word >> 24);
  at[1] = static_cast<std::uint8_t>(word >> 16);
  at[2] = static_cast<std::uint8_t>(word >> 8);
  at[3] = static_cast<std::uint8_t>(word);
}

}  // namespace

extern "C" {

// (header, records, mode, version, nextId, lastBlock, freeHead, dataEnd): packs the store
// header into header[0..39] with the system time (System.currentTimeMillis's) as the time of
// the last change; answers that time.
// @native com.vorx.rms.RecordStoreImpl.stampHeader ([BIIIIIII)J
k::NativeResult brevanic_rms_stampHeader(k::NativeWords words) {
  return k::nativeCall<8>(words, [](const auto& args) -> std::int64_t {
    // The header is the engine's own 40-byte buffer: the check inline, where checkedArrayRange
    // is a call of its own.
    const k::Address array = args.referenceAt(0);
    if (array == 0) k::throwByCode(k::kErrorNullPointer);
    if (k::arrayLength(array) < kStoreHeader) k::throwByCode(k::kErrorIndexOutOfBounds);
    std::uint8_t* const at = k::arrayElements<std::uint8_t>(array).data();
    const std::int64_t now = OPL_os_currentTimeMillis();
    putHeaderWord(at, static_cast<std::uint32_t>(args.intAt(1)));
    putHeaderWord(at + 4, static_cast<std::uint32_t>(args.intAt(2)));
    putHeaderWord(at + 8, static_cast<std::uint32_t>(args.intAt(3)));
    putHeaderWord(at + 12, static_cast<std::uint32_t>(args.intAt(4)));
    putHeaderWord(at + 16, static_cast<std::uint32_t>(args.intAt(5)));
    putHeaderWord(at + 20, static_cast<std::uint32_t>(args.intAt(6)));
    putHeaderWord(at + 24, static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) >> 32));
    putHeaderWord(at + 28, static_cast<std::uint32_t>(now));
    putHeaderWord(at + 32, kDataStart);
    putHeaderWord(at + 36, static_cast<std::uint32_t>(args.intAt(7)));
    return now;
  });
}

}  // extern "C"
