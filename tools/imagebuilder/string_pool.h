#pragma once
// The image's string objects: one interned String per distinct text, their characters in one
// shared UTF-16 area, and the intern table's buckets.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::tools::image {

inline constexpr std::uint32_t kInternBuckets = 2048;

// String.hashCode: h = 31 * h + c over the UTF-16 units, 32-bit wrap-around, from 0.
std::int32_t stringHash(std::u16string_view text);

class StringPool {
 public:
  // The index of the string of this text, adding it when new.
  std::uint32_t add(std::u16string_view text);
  // The same for modified UTF-8 bytes (class files) and plain ASCII names; -1 when the bytes
  // are not modified UTF-8.
  std::int64_t addModifiedUtf8(std::string_view bytes);

  std::size_t size() const { return texts_.size(); }
  const std::u16string& text(std::uint32_t index) const { return texts_[index]; }
  // Index of the first character in the shared character area.
  std::uint32_t characterIndex(std::uint32_t index) const { return firstCharacter_[index]; }
  const std::u16string& characters() const { return characters_; }
  static std::string symbol(std::uint32_t index) { return "ci_str_" + std::to_string(index); }

  // Bucket heads and chain links: the strings of each bucket in the order they were added.
  std::vector<std::int64_t> bucketHeads() const;   // -1 for an empty bucket
  std::vector<std::int64_t> chainLinks() const;    // next string of the same bucket, or -1

 private:
  std::vector<std::u16string> texts_;
  std::vector<std::uint32_t> firstCharacter_;
  std::map<std::u16string, std::uint32_t, std::less<>> index_;
  std::u16string characters_;
};

}  // namespace brevanic::tools::image
