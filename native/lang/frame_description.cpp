#include "lang/frame_description.h"

#include <cstdint>
#include <span>

#include "compiler/names/name_table.h"
#include "kernel/class_records.h"
#include "kernel/image_header.h"
#include "kernel/kernel_classes.h"
#include "kernel/modified_utf8.h"
#include "kernel/native_strings.h"
#include "kernel/object_layout.h"

namespace brevanic::lang {

namespace k = kernel;
namespace names = compiler::names;

namespace {

// The image's method-name table as the name table reads it: an int[] holding the shift,
// then one address per bucket of the bucket's byte string (empty buckets share a 0 byte).
class ImageNameBuckets final : public names::ImageBuckets {
 public:
  explicit ImageNameBuckets(k::Address table) : table_(table) {}

  std::uint32_t bucketCount() const {
    return static_cast<std::uint32_t>(k::at<k::ArrayHeader>(table_)->length) - 1;
  }
  std::uint32_t shift() const { return element(0); }

  std::span<const std::uint8_t> bucket(std::uint32_t index) const override {
    const auto* bytes = k::at<std::uint8_t>(element(index + 1));
    // Entries: a length in 7-bit groups (bit 7 set on its last byte), that many bytes;
    // a 0 byte where the next entry would start ends the bucket.
    std::size_t end = 0;
    while (bytes[end] != 0) {
      std::size_t length = 0;
      std::uint8_t prefix;
      do {
        prefix = bytes[end++];
        length = length << 7 | (prefix & 0x7F);
      } while ((prefix & 0x80) == 0);
      end += length;
    }
    return {bytes, end + 1};
  }

 private:
  std::uint32_t element(std::uint32_t i) const {
    return k::wordAt(table_ + k::kArrayElementsOffset + 4 * i);
  }
  k::Address table_;
};

std::u16string methodName(std::uint16_t nameValue) {
  const ImageNameBuckets buckets(k::at<k::ImageHeader>(k::kernel().imageHeader)->methodNameTable);
  const std::uint32_t shift = buckets.shift();
  const names::NameTable table({buckets.bucketCount(), shift, (1u << shift) - 1}, &buckets);
  const auto bytes = table.name(nameValue);
  if (!bytes) return {};
  return k::decodeModifiedUtf8(*bytes, false, false);
}

}  // namespace

std::optional<std::u16string> describeCodeAddress(k::Address address) {
  const k::Address classTable = k::at<k::ImageHeader>(k::kernel().imageHeader)->classTable;
  const std::int32_t classes = k::at<k::ArrayHeader>(classTable)->length;
  for (std::int32_t i = 0; i < classes; ++i) {
    const k::Address record = k::wordAt(classTable + k::kArrayElementsOffset + 4 * i);
    if (record == 0) continue;
    const k::ClassRecord& c = k::classRecordAt(record);
    const auto* methods = reinterpret_cast<const k::MethodRecord*>(&c + 1);
    for (std::uint32_t m = 0; m < k::methodRecordCount(c); ++m) {
      const std::uint32_t size = methods[m].sizeAndSlot >> 16;
      if (address < methods[m].code || address - methods[m].code >= size) continue;
      std::u16string description = c.name != 0 ? k::stringCharacters(c.name) : u"";
      description += u'.';
      description += methodName(static_cast<std::uint16_t>(methods[m].key & 0xFFFF));
      return description;
    }
  }
  return std::nullopt;
}

}  // namespace brevanic::lang
