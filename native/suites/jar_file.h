#pragma once
// A JAR (ZIP archive) read through its central directory: one disk, entries stored or
// deflated, no ZIP64, no encryption. Names, sizes and CRCs come from the directory only; a
// local header is read for its signature, method and the lengths that lead to the data. Every
// failure is a JarError with the texts class code shows. An entry whose name is not
// well-formed UTF-8 is left out (suites/entry_names.h).
//
// On the device a suite's directory is read once, by the class side (com.vorx.io.JarFile):
// the suite compiler is handed those entries and reads only entry data here. The host tools
// (classcheck, the image builder's class path, jartool) read whole archives here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suites/jar_error.h"
#include "suites/jar_source.h"

namespace brevanic::suites {

inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;
// The largest entry readEntryBytes reads whole, as large as the heap: a class file or
// resource beyond it could not be used anyway.
inline constexpr std::uint32_t kMaxEntryBytes = 8u << 20;

struct JarEntry {
  std::string name;  // the directory's name bytes, well-formed UTF-8
  std::uint16_t method = kStored;
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t headerOffset = 0;  // the entry's local header
};

class JarFile {
 public:
  // Reads the directory at once: "Stream must have a known length!" for a source without a
  // length, "Invalid ZIP header" when no end record lies in the last 64 KB or a directory
  // record is damaged, end of file when the directory runs past the source.
  explicit JarFile(std::unique_ptr<JarSource> source);
  // A JarFile whose directory was read elsewhere: entries are taken as they stand and only
  // their data is read from source (each local header checked as always).
  JarFile(std::unique_ptr<JarSource> source, std::vector<JarEntry> entries);
  // A JarFile over the file at path (IOException without message when it cannot be opened).
  static JarFile openPath(const std::string& path);

  const std::vector<JarEntry>& entries() const { return entries_; }
  // The first entry in directory order named name, exactly or with the ASCII letters a-z
  // folded; nullptr when there is none.
  const JarEntry* findEntry(std::string_view name, bool ignoreCase) const;

  // The entry's bytes ("Invalid File Header", "Compression methods don't match", "Unknown
  // compression method N", "inflate failed", "Bad File CRC" with the check, "Entry too
  // large" beyond kMaxEntryBytes, end of file when the data is shorter than the directory
  // says).
  std::vector<std::uint8_t> readEntryBytes(const JarEntry& entry, bool checkCrc) const;
  // The named entry's bytes, CRC-checked; nothing when absent.
  std::optional<std::vector<std::uint8_t>> readEntryFully(std::string_view name,
                                                          bool ignoreCase) const;

  // Offset of the entry's data in the archive, its local header checked.
  std::uint64_t dataOffset(const JarEntry& entry) const;

 private:
  void readDirectory();
  std::uint64_t findEndRecord() const;

  std::unique_ptr<JarSource> source_;
  std::vector<JarEntry> entries_;
};

}  // namespace brevanic::suites
