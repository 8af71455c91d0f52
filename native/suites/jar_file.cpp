#include "suites/jar_file.h"

#include <algorithm>

#include "suites/raw_inflate.h"
#include "system/crc32.h"
#include "system/text_conversion.h"

namespace brevanic::suites {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kEndRecordSize = 22;
constexpr std::uint32_t kDirectoryRecordSize = 46;
constexpr std::uint32_t kLocalHeaderSize = 30;
constexpr std::uint32_t kMaxCommentSize = 0xFFFF;

std::uint32_t le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool namesEqual(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

}  // namespace

const char* JarError::javaClassName() const {
  return kind_ == Kind::EndOfFile ? "java.io.EOFException" : "java.io.IOException";
}

void JarError::io(const std::string& message) { throw JarError(Kind::IO, message); }
void JarError::endOfFile() { throw JarError(Kind::EndOfFile, ""); }

JarFile::JarFile(std::unique_ptr<JarSource> source) : source_(std::move(source)) {
  readDirectory();
}

JarFile::JarFile(std::unique_ptr<JarSource> source, std::vector<JarEntry> entries)
    : source_(std::move(source)), entries_(std::move(entries)) {}

JarFile JarFile::openPath(const std::string& path) {
  return JarFile(std::make_unique<FileSource>(path));
}

std::uint64_t JarFile::findEndRecord() const {
  const std::int64_t length = source_->length();
  if (length < kEndRecordSize) JarError::io("Invalid ZIP header");
  const std::uint64_t last = static_cast<std::uint64_t>(length) - kEndRecordSize;
  std::uint8_t word[4];
  source_->readAt(last, word, 4);
  if (le32(word) == kEndSignature) return last;
  // Backwards through the comment range, a window at a time, for the last signature.
  const std::uint64_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  std::uint8_t window[1024 + 3];
  std::uint64_t end = last;  // the window covers record starts [start, end)
  while (end > first) {
    std::uint64_t start = end - std::min<std::uint64_t>(end - first, 1024);
    std::size_t n = static_cast<std::size_t>(end - start);
    source_->readAt(start, window, n + 3);
    for (std::size_t i = n; i-- > 0;)
      if (le32(window + i) == kEndSignature) return start + i;
    end = start;
  }
  JarError::io("Invalid ZIP header");
}

void JarFile::readDirectory() {
  if (source_->length() < 0) JarError::io("Stream must have a known length!");
  std::uint8_t record[kDirectoryRecordSize];
  source_->readAt(findEndRecord(), record, kEndRecordSize);
  const std::uint32_t count = le16(record + 10);
  std::uint64_t at = le32(record + 16);
  entries_.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    source_->readAt(at, record, kDirectoryRecordSize);
    if (le32(record) != kDirectorySignature) JarError::io("Invalid ZIP header");
    JarEntry e;
    e.method = static_cast<std::uint16_t>(le16(record + 10));
    e.crc = le32(record + 16);
    e.compressedSize = le32(record + 20);
    e.size = le32(record + 24);
    e.headerOffset = le32(record + 42);
    const std::uint32_t nameLength = le16(record + 28);
    e.name.resize(nameLength);
    source_->readAt(at + kDirectoryRecordSize, reinterpret_cast<std::uint8_t*>(e.name.data()),
                    nameLength);
    at += kDirectoryRecordSize + nameLength + le16(record + 30) + le16(record + 32);
    // Names are UTF-8: an entry whose name is not well-formed is no entry.
    if (system::utf8ToUtf16Exact(e.name)) entries_.push_back(std::move(e));
  }
}

const JarEntry* JarFile::findEntry(std::string_view name, bool ignoreCase) const {
  for (const JarEntry& e : entries_)
    if (namesEqual(e.name, name, ignoreCase)) return &e;
  return nullptr;
}

std::uint64_t JarFile::dataOffset(const JarEntry& entry) const {
  std::uint8_t header[kLocalHeaderSize];
  source_->readAt(entry.headerOffset, header, kLocalHeaderSize);
  if (le32(header) != kLocalSignature) JarError::io("Invalid File Header");
  if (le16(header + 8) != entry.method) JarError::io("Compression methods don't match");
  return std::uint64_t{entry.headerOffset} + kLocalHeaderSize + le16(header + 26) +
         le16(header + 28);
}

std::vector<std::uint8_t> JarFile::readEntryBytes(const JarEntry& entry, bool checkCrc) const {
  const std::uint64_t at = dataOffset(entry);
  // Checked before anything is allocated: a directory may claim any size.
  if (at + entry.compressedSize > static_cast<std::uint64_t>(source_->length()))
    JarError::endOfFile();
  // An archive from anyone may claim gigabytes for an entry that a few megabytes of deflate
  // data make: none read whole may be larger than the heap it is for.
  std::vector<std::uint8_t> bytes;
  if (entry.method == kStored) {
    if (entry.compressedSize > kMaxEntryBytes) JarError::io("Entry too large");
    bytes.resize(entry.compressedSize);
    source_->readAt(at, bytes.data(), bytes.size());
  } else if (entry.method == kDeflated) {
    // No deflate stream of this size makes more: the directory lies, the data ends early.
    if (entry.size > inflateBound(entry.compressedSize)) JarError::endOfFile();
    if (entry.size > kMaxEntryBytes) JarError::io("Entry too large");
    std::vector<std::uint8_t> compressed(entry.compressedSize);
    source_->readAt(at, compressed.data(), compressed.size());
    bytes.resize(entry.size);
    switch (inflateRaw(compressed.data(), compressed.size(), bytes.data(), bytes.size())) {
      case InflateOutcome::Complete: break;
      case InflateOutcome::Short: JarError::endOfFile();
      case InflateOutcome::Failed: JarError::io("inflate failed");
    }
  } else {
    JarError::io("Unknown compression method " + std::to_string(entry.method));
  }
  if (checkCrc && system::OPL_os_crc32(0, bytes.data(), bytes.size()) != entry.crc)
    JarError::io("Bad File CRC");
  return bytes;
}

std::optional<std::vector<std::uint8_t>> JarFile::readEntryFully(std::string_view name,
                                                                 bool ignoreCase) const {
  const JarEntry* e = findEntry(name, ignoreCase);
  if (!e) return std::nullopt;
  return readEntryBytes(*e, true);
}

}  // namespace brevanic::suites
