#pragma once
// Name tables: member names and packed signatures stand in class records as 16-bit values.
//
// A table has an image part (read-only bucket byte strings built with the class image) and a
// run-time part that loaded classes add to and that reset() drops. A bucket byte string is a
// run of entries, each a length prefix (7-bit groups, most significant first, bit 7 set on
// the last prefix byte) and that many bytes, ended by a 0 byte.
//
// Values: 0 no name; 1..0x7FFF image entry (bucket << shift) + position (1-based);
// 0x8000..0xEFFF run-time entry 0x8000 + bucket * 256 + position; 0xF000..0xFFFF inline
// signatures (signature.h), never table entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "compiler/core/error.h"

namespace brevanic::compiler::names {

using NameValue = std::uint16_t;

// h = 31 * h + byte over the unsigned bytes, 32-bit wrap-around, from 0.
std::uint32_t nameHash(std::span<const std::uint8_t> bytes);

inline std::span<const std::uint8_t> bytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct TableShape {
  std::uint32_t buckets;    // a power of two
  std::uint32_t shift;      // value = bucket << shift | position
  std::uint32_t positions;  // most names in one image bucket (the position mask)
};
inline constexpr TableShape kNameShape{4096, 3, 7};
inline constexpr TableShape kSignatureShape{2048, 4, 15};

inline constexpr NameValue kRunTimeBase = 0x8000;
inline constexpr NameValue kInlineSignatureBase = 0xF000;
inline constexpr std::uint32_t kRunTimeBuckets = 112;

// The image part of a table as the table reads it: one byte string per bucket.
class ImageBuckets {
 public:
  virtual ~ImageBuckets() = default;
  // The bucket's entries up to and including the 0 terminator; empty for an empty bucket.
  virtual std::span<const std::uint8_t> bucket(std::uint32_t index) const = 0;
};

// Builds a table's image part in the host image builder. Overflow of a bucket is an error
// naming the table and the bucket.
class ImageTableBuilder final : public ImageBuckets {
 public:
  ImageTableBuilder(std::string_view tableName, TableShape shape);
  ~ImageTableBuilder() override;

  // The value of the name, adding it when absent.
  Result<NameValue> add(std::span<const std::uint8_t> name);
  std::span<const std::uint8_t> bucket(std::uint32_t index) const override;
  TableShape shape() const { return shape_; }

 private:
  std::string tableName_;
  TableShape shape_;
  std::vector<std::vector<std::uint8_t>> buckets_;
  std::vector<std::uint8_t> counts_;
};

class NameTable {
 public:
  // image may be null (a table with an empty image part); it must outlive the table.
  NameTable(TableShape shape, const ImageBuckets* image);
  ~NameTable();
  NameTable(NameTable&&) noexcept;
  NameTable& operator=(NameTable&&) noexcept;

  TableShape shape() const { return shape_; }

  // Image part only: the value or 0.
  NameValue find(std::span<const std::uint8_t> name) const;
  // Image part, then run-time part, appending there when absent and add is set: the value or
  // 0. Fails (ErrorKind::OutOfMemory) when a run-time bucket already holds 255 names.
  NameValue findOrAdd(std::span<const std::uint8_t> name, bool add);
  NameValue findOrAdd(std::string_view name, bool add) { return findOrAdd(bytesOf(name), add); }

  // The bytes of the entry a value names, or nothing when it names nothing (0, a run-time
  // value without such an entry, a position past the bucket's end, an inline signature).
  std::optional<std::span<const std::uint8_t>> name(NameValue value) const;
  // The length of the name, copying its bytes into dest when dest is long enough; -1 when
  // the value names nothing.
  int nameBytes(NameValue value, std::span<std::uint8_t> dest) const;

  // Drops the run-time part.
  void reset();

 private:
  TableShape shape_;
  const ImageBuckets* image_;
  std::unique_ptr<std::vector<std::uint8_t>[]> runTime_;  // kRunTimeBuckets byte strings, or none
};

// The three tables of the system.
struct NameTables {
  NameTable methodNames;
  NameTable fieldNames;
  NameTable signatures;

  void reset() {
    methodNames.reset();
    fieldNames.reset();
    signatures.reset();
  }
};

}  // namespace brevanic::compiler::names
