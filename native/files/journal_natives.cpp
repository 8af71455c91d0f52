// The natives of the record stores' rollback files: the FNV-1a sum that seals each saved
// entry. A compaction saves nearly the whole record area once, so the sum runs over
// megabytes at a store's close, and every replacement or deletion seals two or three
// entries; one call fills in an entry's head (its three big-endian words and the sum of
// them and its bytes), one fills in a change's first write whole (the file's head and the
// one or two entries behind it), another sums an entry read back. Every range is checked
// against the array's own length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/journal_seal.h"
#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

namespace {

constexpr std::uint32_t kBasis = 0x811C9DC5u;
constexpr std::uint32_t kPrime = 0x01000193u;
// An entry's head: offset, count and change number, which the sum covers, then the sum.
constexpr std::int32_t kEntryHead = 16;
constexpr std::int32_t kSummedHead = 12;
// The rollback file's head: {magic, change number, record-area length, the three xored with
// kCheck}; RecordJournal reads it back with the same words.
constexpr std::int32_t kFileHead = 16;
constexpr std::uint32_t kMagic = 0x524D534Au;
constexpr std::uint32_t kCheck = 0x5A17C0DEu;

// On 256 bytes, more than its code (about 150): its loop, which every entry's write and check
// runs over the whole entry, never straddles a 4 KB page, where qemu-arm leaves generated code
// on every turn (docs/build.md, "Loops across a page under qemu").
__attribute__((aligned(256))) std::uint32_t fnv1a(std::uint32_t hash, const std::uint8_t* b, std::size_t n) {
  // The prime in a register the compiler cannot see through: as a constant it becomes five
  // shifted adds, seven instructions a byte where a multiply makes it three.
  std::uint32_t prime = kPrime;
  asm("" : "+r"(prime));
  std::size_t i = 0;
  // Eight bytes a turn: the loop's own counting and branch were half of each byte's cost at
  // one a turn, and at four a turn still a byte's 1.25 of 4.25 instructions.
  for (; i + 8 <= n; i += 8) {
    hash = (hash ^ b[i]) * prime;
    hash = (hash ^ b[i + 1]) * prime;
    hash = (hash ^ b[i + 2]) * prime;
    hash = (hash ^ b[i + 3]) * prime;
    hash = (hash ^ b[i + 4]) * prime;
    hash = (hash ^ b[i + 5]) * prime;
    hash = (hash ^ b[i + 6]) * prime;
    hash = (hash ^ b[i + 7]) * prime;
  }
  for (; i < n; ++i) hash = (hash ^ b[i]) * prime;
  return hash;
}

// The entry at bytes[at..]: its head and count bytes after it; throws when that range does
// not lie inside the array.
std::span<std::uint8_t> entryRange(k::Address bytes, std::int32_t at, std::int32_t count) {
  if (count < 0 || count > INT32_MAX - kEntryHead) k::throwByCode(k::kErrorIndexOutOfBounds);
  // arrayRange, inline, where checkedArrayRange is a call of its own (two a first save).
  const auto range = k::arrayRange<std::uint8_t>(bytes, at, kEntryHead + count);
  if (!range) k::throwByCode(bytes == 0 ? k::kErrorNullPointer : k::kErrorIndexOutOfBounds);
  return *range;
}

std::uint32_t entrySum(std::span<const std::uint8_t> entry) {
  const std::uint32_t head = fnv1a(kBasis, entry.data(), kSummedHead);
  return fnv1a(head, entry.data() + kEntryHead, entry.size() - kEntryHead);
}

void putBigEndian(std::uint8_t* at, std::uint32_t word) {
  at[0] = static_cast<std::uint8_t>(word >> 24);
  at[1] = static_cast<std::uint8_t>(word >> 16);
  at[2] = static_cast<std::uint8_t>(word >> 8);
  at[3] = static_cast<std::uint8_t>(word);
}

// Writes the three words of the entry whose count bytes follow it, saved from dataOffset in
// change number, then their sum with the bytes'.
void seal(std::span<std::uint8_t> entry, std::int32_t dataOffset, std::int32_t count,
          std::int32_t number) {
  putBigEndian(entry.data(), static_cast<std::uint32_t>(dataOffset));
  putBigEndian(entry.data() + 4, static_cast<std::uint32_t>(count));
  putBigEndian(entry.data() + 8, static_cast<std::uint32_t>(number));
  putBigEndian(entry.data() + kSummedHead, entrySum(entry));
}

}  // namespace

namespace brevanic::files {

namespace {

// The file's head {MAGIC, number, startLength, check word} at head.
void putHead(std::uint8_t* head, std::int32_t number, std::int32_t startLength) {
  const auto word = static_cast<std::uint32_t>(number);
  const auto length = static_cast<std::uint32_t>(startLength);
  putBigEndian(head, kMagic);
  putBigEndian(head + 4, word);
  putBigEndian(head + 8, length);
  putBigEndian(head + 12, word ^ length ^ kCheck);
}

}  // namespace

void sealFirstWrite(k::Address bytes, std::int32_t at, std::int32_t dataOffset,
                    std::int32_t count, std::int32_t number, std::int32_t startLength,
                    std::int32_t ending) {
  const auto entry = entryRange(bytes, at, count);
  if (k::arrayLength(bytes) < kFileHead) k::throwByCode(k::kErrorIndexOutOfBounds);
  putHead(k::arrayElements<std::uint8_t>(bytes).data(), number, startLength);
  if (ending > 0) seal(entryRange(bytes, kFileHead, ending), 0, ending, number);
  seal(entry, dataOffset, count, number);
}

void sealFirstBytes(std::span<std::uint8_t> bytes, std::int32_t at, std::int32_t dataOffset,
                    std::int32_t count, std::int32_t number, std::int32_t startLength,
                    std::int32_t ending) {
  putHead(bytes.data(), number, startLength);
  if (ending > 0) seal(bytes.subspan(kFileHead, kEntryHead + ending), 0, ending, number);
  seal(bytes.subspan(at, kEntryHead + count), dataOffset, count, number);
}

}  // namespace brevanic::files

extern "C" {

// (bytes, at, count): FNV-1a over the entry's first three words at bytes[at..] and its count
// bytes after its 16-byte head.
// @native com.vorx.rms.RecordJournal.checksum ([BII)I
k::NativeResult brevanic_journal_checksum(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    return static_cast<std::int32_t>(
        entrySum(entryRange(args.referenceAt(0), args.intAt(1), args.intAt(2))));
  });
}

// (bytes, at, dataOffset, count, number): writes the head of the entry at bytes[at..] whose
// count bytes follow it, saved from dataOffset in change number: the three words, then their
// sum with the bytes'.
// @native com.vorx.rms.RecordJournal.seal ([BIIII)V
k::NativeResult brevanic_journal_seal(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) {
    const std::int32_t count = args.intAt(3);
    seal(entryRange(args.referenceAt(0), args.intAt(1), count), args.intAt(2), count,
         args.intAt(4));
  });
}

// (bytes, at, dataOffset, count, number, startLength, ending): sealFirstWrite.
// @native com.vorx.rms.RecordJournal.sealFirst ([BIIIIII)V
k::NativeResult brevanic_journal_sealFirst(k::NativeWords words) {
  return k::nativeCall<7>(words, [](const auto& args) {
    brevanic::files::sealFirstWrite(args.referenceAt(0), args.intAt(1), args.intAt(2),
                                    args.intAt(3), args.intAt(4), args.intAt(5), args.intAt(6));
  });
}

}  // extern "C"
