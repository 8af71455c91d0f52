/*
 * Searches the FieldRecords behind image class records in two directions: from a name and
 * signature to an instance offset or static address, and from such an offset or address back to
 * the field's type. fieldOffsetByName reduces its strings to two 16-bit values, which fieldOffset
 * joins into one key and compares; fieldAt compares the stored offset or address instead. Both
 * search through findIn, and for instance fields both climb the superclass chain.
 * fieldOffsetByName and classOfTypeValue answer 0 while the kernel has no image header.
 */
#include "kernel/classes/field_offsets.h"

#include <string>

#include "kernel/classes/class_records.h"
#include "kernel/classes/code_owner.h"
#include "kernel/classes/kernel_classes.h"
#include "layout/class_layout.h"
#include "layout/image_header.h"
#include "layout/object_layout.h"

namespace brevanic::kernel {

namespace {

// The first of the class's own FieldRecords that `matches`; only image classes have them.
template <class Match>
const FieldRecord* findIn(const ClassRecord& record, Match matches) {
  // The flag has to be tested before the pointers below are used: the memory behind the class
  // record holds MethodRecords and then FieldRecords only for image classes.
  if ((record.flags & class_flags::kStateImage16) == 0) return nullptr;
  const auto* methods = reinterpret_cast<const MethodRecord*>(&record + 1);
  const auto* fields = reinterpret_cast<const FieldRecord*>(methods + methodRecordCount(record));
  for (std::uint32_t n = 0; n < fieldRecordCount(record); ++n) {
    const FieldRecord& f = fields[n];
    // A constant has no storage whose address a native could use.
    if ((f.flags & field_flags::kConstant) == 0 && matches(f)) return &f;
  }
  return nullptr;
}

bool isStaticField(const FieldRecord& f) { return (f.flags & field_flags::kStatic) != 0; }

// The key holds the type value in its high half, above the name value.
std::uint16_t typeValueOf(const FieldRecord& f) { return static_cast<std::uint16_t>(f.key >> 16); }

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
  // Only a plain class signature loses its wrapping: "Ljava/lang/String;" becomes
  // "java.lang.String", while "[Ljava/lang/String;" keeps bracket, L and semicolon and becomes
  // "[Ljava.lang.String;".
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
  // The static flag must agree as well, so a field of the right name and type but the other kind
  // is passed over.
  auto named = [&](const FieldRecord& f) { return f.key == key && isStaticField(f) == isStatic; };
  for (Address c = classRecord; c != 0; c = at<ClassRecord>(c)->superclass) {
    if (const FieldRecord* f = findIn(*at<ClassRecord>(c), named)) return f->value;
    if (isStatic) break;
  }
  return 0;
}

Address fieldOffsetByName(Address classRecord, std::string_view name, std::u16string_view signature,
                          bool isStatic) {
  if (kernel().imageHeader == 0) return 0;
  const std::uint16_t nameValue = imageNameValue(
      at<ImageHeader>(kernel().imageHeader)->fieldNameTable,
      {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
  const std::uint16_t typeValue = fieldTypeValue(signature);
  // 0 stands for unknown in both values, so it must not go into a key.
  if (nameValue == 0 || typeValue == 0) return 0;
  return fieldOffset(classRecord, nameValue, typeValue, isStatic);
}

FieldAt fieldAt(Address object, Address field) {
  auto instanceAt = [&](const FieldRecord& f) { return !isStaticField(f) && f.value == field; };
  // Instance fields are tried first, so for a class record an offset among the Class object's own
  // fields wins over a static address.
  for (Address c = classOf(object); c != 0; c = at<ClassRecord>(c)->superclass) {
    if (const FieldRecord* f = findIn(*at<ClassRecord>(c), instanceAt)) return {typeValueOf(*f), false};
  }
  // Class records are the Class objects; their statics lie at absolute addresses.
  if (at<ObjectHeader>(object)->classWord == classRecordAt(classOf(object)).header.classWord) {
    auto staticAt = [&](const FieldRecord& f) { return isStaticField(f) && f.value == field; };
    // The records searched here are those of the object itself, not of its class, and statics of
    // its superclasses are not considered.
    if (const FieldRecord* f = findIn(*at<ClassRecord>(object), staticAt)) return {typeValueOf(*f), true};
  }
  return {};
}

Address classOfTypeValue(std::uint16_t typeValue) {
  if (kernel().imageHeader == 0) return 0;
  Address table = at<ImageHeader>(kernel().imageHeader)->classTable;
  // Primitive type values lie below the base of 16 and give a negative position: 10 (int) gives -6
  // and is rejected below.
  std::int32_t position = static_cast<std::int32_t>(typeValue) - kImageClassIndexBase;
  if (table == 0 || position < 0 || position >= at<ArrayHeader>(table)->length) return 0;
  return wordAt(table + kArrayElementsOffset + 4 * static_cast<std::uint32_t>(position));
}

}  // namespace brevanic::kernel
