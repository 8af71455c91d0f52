/*
 * Numbers distinct texts in the order they first arrive, then derives the intern table from those
 * numbers as bucket heads and next links. Both arrays reflect the texts present at the call, so a
 * later add needs both rebuilt.
 */
#include "string_pool.h"

#include "kernel/strings/modified_utf8.h"

namespace brevanic::tools::image {

std::int32_t stringHash(std::u16string_view text) {
  std::uint32_t h = 0;
  for (char16_t c : text) h = 31 * h + c;
  return static_cast<std::int32_t>(h);
}

std::uint32_t StringPool::add(std::u16string_view text) {
  auto found = index_.find(text);
  if (found != index_.end()) return found->second;
  std::uint32_t index = std::uint32_t(texts_.size());
  texts_.emplace_back(text);
  // Read before the append: adding "ab" then "c" gives offsets 0 and 2, with no terminator between
  // texts.
  firstCharacter_.push_back(std::uint32_t(characters_.size()));
  characters_ += text;
  index_.emplace(std::u16string(text), index);
  return index;
}

std::int64_t StringPool::addModifiedUtf8(std::string_view bytes) {
  std::u16string text;
  if (!kernel::decodeWellFormedModifiedUtf8(bytes, &text)) return -1;
  return add(text);
}

std::vector<std::int64_t> StringPool::bucketHeads() const {
  std::vector<std::int64_t> heads(kInternBuckets, -1);
  // Going backwards, the earliest string of a bucket writes last and stays head, where chainLinks
  // begins its chain.
  for (std::size_t i = texts_.size(); i-- > 0;) {
    heads[std::uint32_t(stringHash(texts_[i])) & (kInternBuckets - 1)] = std::int64_t(i);
  }
  return heads;
}

std::vector<std::int64_t> StringPool::chainLinks() const {
  std::vector<std::int64_t> next(texts_.size(), -1);
  std::vector<std::int64_t> last(kInternBuckets, -1);
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    // Must match the bucket formula in bucketHeads: "ab" hashes to 31 * 97 + 98 = 3105, and 3105 &
    // 2047 = 1057.
    std::uint32_t bucket = std::uint32_t(stringHash(texts_[i])) & (kInternBuckets - 1);
    if (last[bucket] >= 0) next[std::size_t(last[bucket])] = std::int64_t(i);
    last[bucket] = std::int64_t(i);
  }
  return next;
}

}  // namespace brevanic::tools::image
