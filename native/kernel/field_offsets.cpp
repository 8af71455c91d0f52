#include "kernel/field_offsets.h"

#include <string>

#include "kernel/class_layout.h"
#include "kernel/kernel_classes.h"

namespace brevanic::kernel {

namespace {

const FieldRecord* findIn(const ClassRecord& record, std::uint32_t key, bool isStatic) {
  if ((record.flags & class_flags::kStateImage16) == 0) return nullptr;
  const auto* methods = reinterpret_cast<const MethodRecord*>(&record + 1);
  const auto* fields = reinterpret_cast<const FieldRecord*>(methods + methodRecordCount(record));
  for (std::uint32_t n = 0; n < fieldRecordCount(record); ++n) {
    const FieldRecord& f = fields[n];
    bool fieldStatic = (f.flags & field_flags::kStatic) != 0;
    // A constant has no storage whose address a native could use.
    if (f.key == key && fieldStatic == isStatic && (f.flags & field_flags::kConstant) == 0) {
      return &f;
    }
  }
  return nullptr;
}

}  // namespace

std::uint16_t fieldTypeValue(std::u16string_view signature) {
  if (signature.size() == 1) {
    switch (signature[0]) {
      case u'Z': return 4;
      case u'C': return 5;
      case u'F': return 6;
      case u'D': return 7;
      case u'B': return 8;
      case u'S': return 9;
      case u'I': return 10;
      case u'J': return 11;
      default: return 0;
    }
  }
  std::u16string name(signature);
  if (name.size() >= 2 && name.front() == u'L' && name.back() == u';') {
    name = name.substr(1, name.size() - 2);
  }
  for (char16_t& c : name) {
    if (c == u'/') c = u'.';
  }
  Address record = kernel().lookupClass == nullptr ? 0 : kernel().lookupClass(name);
  return record == 0 ? 0 : static_cast<std::uint16_t>(classIndex(*at<ClassRecord>(record)));
}

Address fieldOffset(Address classRecord, std::uint16_t nameValue, std::uint16_t typeValue,
                    bool isStatic) {
  const std::uint32_t key = memberKey(typeValue, nameValue);
  for (Address c = classRecord; c != 0; c = at<ClassRecord>(c)->superclass) {
    if (const FieldRecord* f = findIn(*at<ClassRecord>(c), key, isStatic)) return f->value;
    if (isStatic) break;
  }
  return 0;
}

}  // namespace brevanic::kernel
