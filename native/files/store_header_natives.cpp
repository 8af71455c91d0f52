// The natives of the record stores' engine: the store header packed for its write at the end
// of every change. Packed in class code, its words cost four checked byte stores each and the
// clock a native call of its own; here they are one call, the time read where it is packed.
// commitHeader also writes it and clears the rollback file's magic, reading the engine's
// header fields and the files' handles where the class side keeps them (the image builder's
// layout header): three crossings of the class side's layers were one fifth of a deletion.
// readBlock reads the block a change is about and takes its header in the same call, where
// the read's layers and the header's parse in class code were a sixth of a deletion.
// deleteInside is a whole deletion of a block inside the area, from its read to the clearing:
// its first save, its block header and its ending were a dozen class-code steps apart.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "files/journal_seal.h"
#include "files/process_files.h"
#include "image_layout.h"
#include "kernel/calls/native_call.h"
#include "layout/memory_words.h"
#include "platform/system_time.h"

namespace k = brevanic::kernel;
namespace engine = brevanic::image::com_vorx_rms_RecordStoreImpl;
namespace native_file = brevanic::image::com_vorx_io_NativeFile;
namespace record_file = brevanic::image::com_vorx_rms_RecordFile;
namespace journal = brevanic::image::com_vorx_rms_RecordJournal;
namespace block_fields = brevanic::image::com_vorx_rms_RecordBlock;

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

// Packs the header words at `at` with the time now; answers that time.
std::int64_t packHeader(std::uint8_t* at, std::int32_t records, std::int32_t mode,
                        std::int32_t version, std::int32_t nextId, std::int32_t lastBlock,
                        std::int32_t freeHead, std::int32_t dataEnd) {
  const std::int64_t now = OPL_os_currentTimeMillis();
  putHeaderWord(at, static_cast<std::uint32_t>(records));
  putHeaderWord(at + 4, static_cast<std::uint32_t>(mode));
  putHeaderWord(at + 8, static_cast<std::uint32_t>(version));
  putHeaderWord(at + 12, static_cast<std::uint32_t>(nextId));
  putHeaderWord(at + 16, static_cast<std::uint32_t>(lastBlock));
  putHeaderWord(at + 20, static_cast<std::uint32_t>(freeHead));
  putHeaderWord(at + 24, static_cast<std::uint32_t>(static_cast<std::uint64_t>(now) >> 32));
  putHeaderWord(at + 28, static_cast<std::uint32_t>(now));
  putHeaderWord(at + 32, kDataStart);
  putHeaderWord(at + 36, static_cast<std::uint32_t>(dataEnd));
  return now;
}

// The engine's own 40-byte buffer: the check inline, where checkedArrayRange is a call of its
// own.
std::uint8_t* headerBytes(k::Address array) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  if (k::arrayLength(array) < kStoreHeader) k::throwByCode(k::kErrorIndexOutOfBounds);
  return k::arrayElements<std::uint8_t>(array).data();
}

std::int32_t intField(k::Address object, std::uint32_t offset) {
  return *k::at<std::int32_t>(object + offset);
}

// Elements [from, from + count) of the byte array at the reference field of object, or an
// ArrayIndexOutOfBoundsException.
std::uint8_t* bytesOf(k::Address object, std::uint32_t field, std::int32_t from,
                      std::int32_t count) {
  // arrayRange, inline, where checkedArrayRange is a call of its own.
  const k::Address array = k::wordAt(object + field);
  const auto range = k::arrayRange<std::uint8_t>(array, from, count);
  if (!range) {
    k::throwByCode(array == 0 ? k::kErrorNullPointer : k::kErrorArrayIndexOutOfBounds);
  }
  return range->data();
}

// Where the store header lies in its file: behind the file's 72-byte header
// (RecordFile.HEADER_SIZE).
constexpr std::int64_t kStoreHeaderPosition = 72;
// What clears a rollback file's magic.
constexpr std::uint8_t kCleared[4] = {};
// A block's header: {ID, previous block, size, length}, big-endian (RecordBlock).
constexpr std::int32_t kBlockHeader = 16;

std::int32_t headerWord(const std::uint8_t* at) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(at[0]) << 24) |
                                   (static_cast<std::uint32_t>(at[1]) << 16) |
                                   (static_cast<std::uint32_t>(at[2]) << 8) | at[3]);
}

// Reads count bytes at file position position of the file with handle into bytes, zeros past
// length (the file's length as the class side knows it), reading on after a short read as
// RecordFile.readFully does: a failure behind the bytes read fails the read (false), the
// file's end ends it.
// Inline: readBlock runs on every replacement.
[[gnu::always_inline]] inline bool readAt(std::int32_t handle, std::int64_t position,
                                          std::int64_t length, std::uint8_t* bytes,
                                          std::int32_t count) {
  const std::int64_t left = position < length ? length - position : 0;
  const auto want = static_cast<std::int32_t>(std::min<std::int64_t>(count, left));
  auto& layer = brevanic::files::processFileLayer();
  std::int32_t got = 0;
  while (got < want) {
    const std::int32_t n = layer.read(handle, position + got, bytes + got, want - got);
    if (n == brevanic::files::kEndOfFile || n == 0) break;
    if (n < 0) return false;
    got += n;
  }
  std::fill(bytes + got, bytes + count, std::uint8_t{0});
  return true;
}

// Whether a block header {id, prev, size, length} read at data offset at can be one, against
// the store's data end (RecordBlock.parse's checks).
bool soundBlock(std::int32_t at, std::int32_t id, std::int32_t prev, std::int32_t size,
                std::int32_t recordLength, std::int32_t dataEnd) {
  return !(size < kBlockHeader || (size & 15) != 0 || size > dataEnd - at || prev < 0 ||
           prev >= at || (id >= 0 && (recordLength < 0 || recordLength > size - kBlockHeader)));
}

// A change's first write to the rollback file when it saves one block header: the file's head,
// the entry of the store header (saved with it, as the change ends by writing it), then the
// block header's entry (RecordJournal.append's layout for a first save).
constexpr std::int32_t kJournalHead = 16;
constexpr std::int32_t kSavedEntryHead = 16;
constexpr std::int32_t kBlockEntry = kJournalHead + kSavedEntryHead + kStoreHeader;
constexpr std::int32_t kFirstAlone = kBlockEntry + kSavedEntryHead + kBlockHeader;

}  // namespace

extern "C" {

// (engine, store, partner): packs the engine's store header (its fields records, mode,
// version, nextId, lastBlock, freeHead and dataEnd) into its headerBuffer with the system
// time, which goes into its lastModified, and writes it at its place in the store's file;
// once that write is whole, clears the magic of the rollback file partner (its first four
// bytes), unless partner is the store's file itself. Answers the writes made whole: 0, 1 or
// 2 (2 also when there was nothing to clear). The caller has checked that both writes lie
// inside the files' lengths.
// @native com.vorx.rms.RecordStoreImpl.commitHeader (Lcom/vorx/io/NativeFile;Lcom/vorx/io/NativeFile;)I
k::NativeResult brevanic_rms_commitHeader(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const k::Address store = args.referenceAt(1);
    const k::Address partner = args.referenceAt(2);
    if (store == 0 || partner == 0) k::throwByCode(k::kErrorNullPointer);
    std::uint8_t* const at = headerBytes(k::wordAt(self + engine::kField_headerBuffer));
    *k::at<std::int64_t>(self + engine::kField_lastModified) = packHeader(
        at, intField(self, engine::kField_numRecords), intField(self, engine::kField_mode),
        intField(self, engine::kField_version), intField(self, engine::kField_nextId),
        intField(self, engine::kField_lastBlock), intField(self, engine::kField_freeHead),
        intField(self, engine::kField_dataEnd));
    brevanic::files::FileLayer& files = brevanic::files::processFileLayer();
    if (files.write(intField(store, native_file::kField_nativeHandle), kStoreHeaderPosition, at,
                    kStoreHeader) != kStoreHeader) {
      return 0;
    }
    if (partner == store) return 2;
    return files.write(intField(partner, native_file::kField_nativeHandle), 0, kCleared, 4) == 4
               ? 2
               : 1;
  });
}

// (engine, store, partner, file): commitHeader after two writes: first the rollback file's
// entries waiting (partner's, from 0 of the journal's entryBytes: pending bytes at pendingAt;
// sealed here first when the journal's unsealed says the change's first write is not yet),
// then the store's write waiting with them (file's lastBytes from lastFrom: lastCount bytes
// at lastPosition), each only once the one before is whole. Answers the writes made whole, 0
// to 4. The caller has checked that every write lies inside its file.
// @native com.vorx.rms.RecordStoreImpl.commitAfter (Lcom/vorx/io/NativeFile;Lcom/vorx/io/NativeFile;Lcom/vorx/rms/RecordFile;)I
k::NativeResult brevanic_rms_commitAfter(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const k::Address store = args.referenceAt(1);
    const k::Address partner = args.referenceAt(2);
    const k::Address file = args.referenceAt(3);
    if (store == 0 || partner == 0 || file == 0) k::throwByCode(k::kErrorNullPointer);
    const k::Address saves = k::wordAt(file + record_file::kField_journal);
    if (saves == 0) k::throwByCode(k::kErrorNullPointer);
    const std::int32_t savedCount = intField(saves, journal::kField_pending);
    const std::int32_t count = intField(file, record_file::kField_lastCount);
    if (intField(saves, journal::kField_unsealed) != 0) {
      brevanic::files::sealFirstWrite(
          k::wordAt(saves + journal::kField_entryBytes), intField(saves, journal::kField_unsealedAt),
          intField(saves, journal::kField_unsealedOffset),
          intField(saves, journal::kField_unsealedCount), intField(saves, journal::kField_number),
          intField(saves, journal::kField_startLength),
          intField(saves, journal::kField_unsealedEnding));
    }
    const std::uint8_t* const saved = bytesOf(saves, journal::kField_entryBytes, 0, savedCount);
    const std::uint8_t* const bytes =
        bytesOf(file, record_file::kField_lastBytes, intField(file, record_file::kField_lastFrom),
                count);
    std::uint8_t* const at = headerBytes(k::wordAt(self + engine::kField_headerBuffer));
    brevanic::files::FileLayer& files = brevanic::files::processFileLayer();
    const int journalHandle = intField(partner, native_file::kField_nativeHandle);
    const int storeHandle = intField(store, native_file::kField_nativeHandle);
    if (files.write(journalHandle, intField(saves, journal::kField_pendingAt), saved,
                    savedCount) != savedCount) {
      return 0;
    }
    if (files.write(storeHandle, intField(file, record_file::kField_lastPosition), bytes, count) !=
        count) {
      return 1;
    }
    *k::at<std::int64_t>(self + engine::kField_lastModified) = packHeader(
        at, intField(self, engine::kField_numRecords), intField(self, engine::kField_mode),
        intField(self, engine::kField_version), intField(self, engine::kField_nextId),
        intField(self, engine::kField_lastBlock), intField(self, engine::kField_freeHead),
        intField(self, engine::kField_dataEnd));
    if (files.write(storeHandle, kStoreHeaderPosition, at, kStoreHeader) != kStoreHeader) return 2;
    return files.write(journalHandle, 0, kCleared, 4) == 4 ? 4 : 3;
  });
}

// (engine, store, at, count, block): reads count bytes (16 at least) of the block at data
// offset at of the store's file into the engine's oneRead from 0, zeros past the file's end
// (its length as the class side knows it), and takes the block's header from there into
// block as RecordBlock.parse does (its offset, ID, previous block, size and length; no bytes
// held), against the engine's data end. Answers 1; 0 when the header cannot be a block's
// (damage, as parse finds it); -1 when the read failed.
// @native com.vorx.rms.RecordStoreImpl.readBlock (Lcom/vorx/io/NativeFile;IILcom/vorx/rms/RecordBlock;)I
k::NativeResult brevanic_rms_readBlock(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const k::Address store = args.referenceAt(1);
    const std::int32_t at = args.intAt(2);
    const std::int32_t count = args.intAt(3);
    const k::Address block = args.referenceAt(4);
    if (store == 0 || block == 0) k::throwByCode(k::kErrorNullPointer);
    if (at < 0 || count < kBlockHeader) k::throwByCode(k::kErrorIndexOutOfBounds);
    std::uint8_t* const bytes = bytesOf(self, engine::kField_oneRead, 0, count);
    if (!readAt(intField(store, native_file::kField_nativeHandle), kStoreHeaderPosition + at,
                intField(store, native_file::kField_length), bytes, count)) {
      return -1;
    }
    const std::int32_t id = headerWord(bytes);
    const std::int32_t prev = headerWord(bytes + 4);
    const std::int32_t size = headerWord(bytes + 8);
    const std::int32_t recordLength = headerWord(bytes + 12);
    *k::at<std::int32_t>(block + block_fields::kField_offset) = at;
    *k::at<std::int32_t>(block + block_fields::kField_id) = id;
    *k::at<std::int32_t>(block + block_fields::kField_prev) = prev;
    *k::at<std::int32_t>(block + block_fields::kField_size) = size;
    *k::at<std::int32_t>(block + block_fields::kField_length) = recordLength;
    // Nothing held: a null needs no more than the word.
    *k::at<k::Address>(block + block_fields::kField_held) = 0;
    return soundBlock(at, id, prev, size, recordLength, intField(self, engine::kField_dataEnd))
               ? 1
               : 0;
  });
}

// (engine, store, file, at, id): deletes record id, whose block lies at data offset at inside
// the area (not the last block), as the separate steps do and with their writes: reads the
// block header; when it is not a sound header of record id, answers -2 having written nothing
// (-1 when the read failed). Else writes, each once the one before is whole: the change's
// first write to the rollback file (its head for change number journal.number + 1 over
// journal.startLength, the entry of the store header as file.ending holds it, the entry of
// the block header), the block header freed {-1, prev, size, the engine's freeHead}, the
// store header packed into the engine's headerBuffer with one record less, the version one
// more, the block as the free list's head and the time (into lastModified), and the clearing
// of the rollback file's magic. Answers the writes made whole, 0 to 4; the engine's other
// fields and the journal are the caller's to update (RecordFile.endedAlone). The caller has
// checked that the change has saved nothing yet and that every write lies inside its file
// (RecordFile.savesAlone).
// @native com.vorx.rms.RecordStoreImpl.deleteInside (Lcom/vorx/io/NativeFile;Lcom/vorx/rms/RecordFile;II)I
k::NativeResult brevanic_rms_deleteInside(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    const k::Address store = args.referenceAt(1);
    const k::Address file = args.referenceAt(2);
    const std::int32_t at = args.intAt(3);
    const std::int32_t wanted = args.intAt(4);
    if (store == 0 || file == 0) k::throwByCode(k::kErrorNullPointer);
    const k::Address saves = k::wordAt(file + record_file::kField_journal);
    if (saves == 0) k::throwByCode(k::kErrorNullPointer);
    const k::Address partner = k::wordAt(saves + journal::kField_file);
    if (partner == 0) k::throwByCode(k::kErrorNullPointer);
    if (at < kStoreHeader) k::throwByCode(k::kErrorIndexOutOfBounds);
    std::uint8_t first[kFirstAlone];
    std::uint8_t* const old = first + kFirstAlone - kBlockHeader;
    const std::int32_t storeHandle = intField(store, native_file::kField_nativeHandle);
    if (!readAt(storeHandle, kStoreHeaderPosition + at, intField(store, native_file::kField_length),
                old, kBlockHeader)) {
      return -1;
    }
    const std::int32_t id = headerWord(old);
    const std::int32_t dataEnd = intField(self, engine::kField_dataEnd);
    if (id != wanted ||
        !soundBlock(at, id, headerWord(old + 4), headerWord(old + 8), headerWord(old + 12),
                    dataEnd)) {
      return -2;
    }
    std::memcpy(first + kJournalHead + kSavedEntryHead,
                bytesOf(file, record_file::kField_ending, 0, kStoreHeader), kStoreHeader);
    brevanic::files::sealFirstBytes(first, kBlockEntry, at, kBlockHeader,
                                    intField(saves, journal::kField_number) + 1,
                                    intField(saves, journal::kField_startLength), kStoreHeader);
    std::uint8_t freed[kBlockHeader];
    std::memcpy(freed, old, kBlockHeader);
    const std::int32_t freeHead = intField(self, engine::kField_freeHead);
    putHeaderWord(freed, 0xFFFFFFFFu);
    putHeaderWord(freed + 12, static_cast<std::uint32_t>(freeHead));
    std::uint8_t* const header = headerBytes(k::wordAt(self + engine::kField_headerBuffer));
    brevanic::files::FileLayer& files = brevanic::files::processFileLayer();
    const int journalHandle = intField(partner, native_file::kField_nativeHandle);
    if (files.write(journalHandle, 0, first, kFirstAlone) != kFirstAlone) return 0;
    if (files.write(storeHandle, kStoreHeaderPosition + at, freed, kBlockHeader) != kBlockHeader) {
      return 1;
    }
    *k::at<std::int64_t>(self + engine::kField_lastModified) = packHeader(
        header, intField(self, engine::kField_numRecords) - 1,
        intField(self, engine::kField_mode), intField(self, engine::kField_version) + 1,
        intField(self, engine::kField_nextId), intField(self, engine::kField_lastBlock), at,
        dataEnd);
    if (files.write(storeHandle, kStoreHeaderPosition, header, kStoreHeader) != kStoreHeader) {
      return 2;
    }
    return files.write(journalHandle, 0, kCleared, 4) == 4 ? 4 : 3;
  });
}

// (header, records, mode, version, nextId, lastBlock, freeHead, dataEnd): packs the store
// header into header[0..39] with the system time (System.currentTimeMillis's) as the time of
// the last change; answers that time.
// @native com.vorx.rms.RecordStoreImpl.stampHeader ([BIIIIIII)J
k::NativeResult brevanic_rms_stampHeader(k::NativeWords words) {
  return k::nativeCall<8>(words, [](const auto& args) -> std::int64_t {
    return packHeader(headerBytes(args.referenceAt(0)), args.intAt(1), args.intAt(2),
                      args.intAt(3), args.intAt(4), args.intAt(5), args.intAt(6), args.intAt(7));
  });
}

}  // extern "C"
