/*
 * Turns byte strings into 16-bit values and back by keeping them in hashed buckets; a value joins
 * a bucket number to a 1-based position in it. Image and run-time buckets share one encoding and
 * one set of helpers. NameTable looks in the image first, then in run-time buckets created on the
 * first add. Entries are only appended, since moving one would change what values already handed
 * out mean.
 */
#include "compiler/names/name_table.h"

#include "layout/name_bucket.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace brevanic::compiler::names {

namespace {

using kernel::BucketCursor;

// memcmp is skipped for empty spans, whose data pointer may be null.
bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The 1-based position of the name in the bucket, or 0; count receives the entries walked.
unsigned findIn(std::span<const std::uint8_t> bucket, std::span<const std::uint8_t> name,
                unsigned* count = nullptr) {
  BucketCursor cursor(bucket);
  std::span<const std::uint8_t> entry;
  unsigned position = 0;
  while (cursor.next(entry)) {
    ++position;
    if (same(entry, name)) return position;
  }
  // Written only on a miss, when it is the number of entries already in the bucket.
  if (count) *count = position;
  return 0;
}

std::optional<std::span<const std::uint8_t>> entryAt(std::span<const std::uint8_t> bucket,
                                                     unsigned position) {
  BucketCursor cursor(bucket);
  std::span<const std::uint8_t> entry;
  for (unsigned p = 1; cursor.next(entry); ++p)
    if (p == position) return entry;
  return std::nullopt;
}

// Appends a length-prefixed entry in place of the terminator and writes a new terminator.
void append(std::vector<std::uint8_t>& bucket, std::span<const std::uint8_t> name) {
  if (!bucket.empty()) bucket.pop_back();
  std::uint8_t groups[5];
  int n = 0;
  std::size_t length = name.size();
  // Runs at least once, so an empty name still gets the prefix 0x80, which differs from the 0
  // terminator.
  do {
    groups[n++] = length & 0x7F;
    length >>= 7;
  } while (length != 0);
  // Groups were gathered lowest first and go out in reverse: length 200 gives 72 and 1, written as
  // 0x01 0xC8.
  for (int i = n - 1; i >= 0; --i) bucket.push_back(i == 0 ? groups[i] | 0x80 : groups[i]);
  bucket.insert(bucket.end(), name.begin(), name.end());
  bucket.push_back(0);
}

// Shifts the hash until its low 7 bits fall below 112, at the latest when it reaches 0: 0xFF gives
// 127, 127, then 63. Bucket 111 with position 255 is 0xEFFF, just under the inline signatures.
std::uint32_t runTimeBucket(std::uint32_t hash) {
  std::uint32_t b = hash & 0x7F;
  while (b >= kRunTimeBuckets) {
    hash >>= 1;
    b = hash & 0x7F;
  }
  return b;
}

}  // namespace

std::uint32_t nameHash(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 0;
  for (std::uint8_t b : bytes) h = 31 * h + b;
  return h;
}

ImageTableBuilder::ImageTableBuilder(std::string_view tableName, TableShape shape)
    : tableName_(tableName), shape_(shape), buckets_(shape.buckets), counts_(shape.buckets) {}

ImageTableBuilder::~ImageTableBuilder() = default;

Result<NameValue> ImageTableBuilder::add(std::span<const std::uint8_t> name) {
  std::uint32_t b = nameHash(name) & (shape_.buckets - 1);
  std::vector<std::uint8_t>& bucket = buckets_[b];
  unsigned position = findIn(bucket, name);
  if (position == 0) {
    // The limit is also the position mask, so one more entry would spill into the bucket bits.
    if (counts_[b] >= shape_.positions)
      return Error{ErrorKind::Error, "image " + tableName_ + " table: bucket " + std::to_string(b) +
                                         " would hold more than " +
                                         std::to_string(shape_.positions) + " entries"};
    append(bucket, name);
    position = ++counts_[b];
  }
  // With kNameShape, "ab" hashes to 3105 and, as the first entry there, gets 3105 << 3 | 1 =
  // 0x6109.
  return static_cast<NameValue>(b << shape_.shift | position);
}

std::span<const std::uint8_t> ImageTableBuilder::bucket(std::uint32_t index) const {
  if (index >= buckets_.size()) return {};
  return buckets_[index];
}

NameTable::NameTable(TableShape shape, const ImageBuckets* image) : shape_(shape), image_(image) {}
NameTable::~NameTable() = default;
NameTable::NameTable(NameTable&&) noexcept = default;
NameTable& NameTable::operator=(NameTable&&) noexcept = default;

NameValue NameTable::find(std::span<const std::uint8_t> name) const {
  if (!image_) return 0;
  std::uint32_t b = nameHash(name) & (shape_.buckets - 1);
  unsigned position = findIn(image_->bucket(b), name);
  if (position == 0 || position > shape_.positions) return 0;
  return static_cast<NameValue>(b << shape_.shift | position);
}

NameValue NameTable::findOrAdd(std::span<const std::uint8_t> name, bool add) {
  if (NameValue v = find(name)) return v;
  std::uint32_t b = runTimeBucket(nameHash(name));
  if (!runTime_) {
    if (!add) return 0;
    runTime_ = std::make_unique<std::vector<std::uint8_t>[]>(kRunTimeBuckets);
  }
  std::vector<std::uint8_t>& bucket = runTime_[b];
  unsigned count = 0;
  if (unsigned position = findIn(bucket, name, &count)) return kRunTimeBase + b * 256 + position;
  if (!add) return 0;
  // The position has one byte, so a 256th entry would run into the next bucket's values.
  if (count >= 255) fail(ErrorKind::OutOfMemory, "name table bucket full");
  append(bucket, name);
  return static_cast<NameValue>(kRunTimeBase + b * 256 + count + 1);
}

std::optional<std::span<const std::uint8_t>> NameTable::name(NameValue value) const {
  if (value == 0 || value >= kInlineSignatureBase) return std::nullopt;
  if (value >= kRunTimeBase) {
    // 0x8305 is bucket 3, position 5.
    std::uint32_t b = (value >> 8) & 0x7F;
    if (!runTime_ || b >= kRunTimeBuckets) return std::nullopt;
    return entryAt(runTime_[b], value & 0xFF);
  }
  if (!image_) return std::nullopt;
  unsigned position = value & shape_.positions;
  if (position == 0) return std::nullopt;
  return entryAt(image_->bucket((value >> shape_.shift) & (shape_.buckets - 1)), position);
}

// A dest that is too short stays untouched and the full length is still returned, so an empty span
// asks for the size.
int NameTable::nameBytes(NameValue value, std::span<std::uint8_t> dest) const {
  auto bytes = name(value);
  if (!bytes) return -1;
  if (dest.size() >= bytes->size() && !bytes->empty())
    std::memcpy(dest.data(), bytes->data(), bytes->size());
  return static_cast<int>(bytes->size());
}

// Run-time values handed out earlier name nothing afterwards, and may name other entries once
// names are added again; spans from name() into these buckets dangle.
void NameTable::reset() { runTime_.reset(); }

}  // namespace brevanic::compiler::names
