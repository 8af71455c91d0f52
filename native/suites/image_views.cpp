#include "suites/image_views.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kernel/strings/modified_utf8.h"
#include "layout/class_layout.h"
#include "layout/name_bucket.h"
#include "layout/string_layout.h"

namespace brevanic::suites {

namespace {

using compiler::link::FieldDesc;
using compiler::link::MethodDesc;
using kernel::Address;
using kernel::at;
using kernel::ClassRecord;
using kernel::wordAt;
namespace acc = compiler::classfile::acc;

std::uint32_t arrayLength(Address array) { return std::uint32_t(at<kernel::ArrayHeader>(array)->length); }
Address arrayElement(Address array, std::uint32_t i) {
  return wordAt(array + kernel::kArrayElementsOffset + 4 * i);
}

const ClassRecord& record(Address a) { return *at<ClassRecord>(a); }

char primitiveLetter(std::string_view name) {
  static constexpr std::pair<std::string_view, char> kLetters[] = {
      {"boolean", 'Z'}, {"byte", 'B'}, {"char", 'C'},  {"short", 'S'}, {"int", 'I'},
      {"long", 'J'},    {"float", 'F'}, {"double", 'D'}, {"void", 'V'}};
  for (auto [n, letter] : kLetters)
    if (n == name) return letter;
  return 0;
}

std::string_view packageOf(std::string_view dottedName) {
  const std::size_t dot = dottedName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : dottedName.substr(0, dot);
}

}  // namespace

std::span<const std::uint8_t> ImageNameBuckets::bucket(std::uint32_t index) const {
  if (index + 1 >= arrayLength(table_)) return {};
  return kernel::imageBucket(at<const std::uint8_t>(arrayElement(table_, index + 1)));
}

std::string ImageViews::nameOf(Address a) {
  const auto& s = *at<kernel::StringObject>(record(a).name);
  const std::u16string_view chars(at<const char16_t>(kernel::firstCharacter(s)), std::size_t(s.count));
  std::string name(std::size_t(kernel::encodeModifiedUtf8(chars, nullptr, 0)), '\0');
  kernel::encodeModifiedUtf8(chars, reinterpret_cast<std::uint8_t*>(name.data()), std::int32_t(name.size()));
  name.pop_back();  // the terminating zero
  return name;
}

bool ImageViews::named(Address a, std::string_view dottedName) {
  if (record(a).name == 0) return false;
  const auto& s = *at<kernel::StringObject>(record(a).name);
  if (std::size_t(s.count) != dottedName.size()) return false;
  const char16_t* chars = at<const char16_t>(kernel::firstCharacter(s));
  for (std::size_t i = 0; i < dottedName.size(); ++i)
    if (chars[i] != char16_t(static_cast<unsigned char>(dottedName[i]))) return false;
  return true;
}

ImageViews::ImageViews(const kernel::ImageHeader& image)
    : methodNames_(image.methodNameTable),
      fieldNames_(image.fieldNameTable),
      signatures_(image.signatureTable),
      internTable_(image.internTable) {
  namespace flags = kernel::class_flags;
  const Address table = image.classTable;
  std::vector<std::pair<std::string, Address>> arrays;
  for (std::uint32_t i = 0; i < arrayLength(table); ++i) {
    const Address a = arrayElement(table, i);
    if (a == 0 || record(a).name == 0) continue;
    const std::uint32_t f = record(a).flags;
    allNames_.insert(nameOf(a));
    // Platform classes are initialised with the image, or on first use and then never visible
    // by name; program classes of the image (initialised lazily, visible by name) leave their
    // packages open.
    const bool platform = (f & flags::kNoInitCheck) || !(f & flags::kVisibleByName);
    if (platform && !(f & (flags::kArray | flags::kPrimitive)))
      platformPackages_.insert(std::string(packageOf(nameOf(a))));
    if (f & flags::kArray) {
      arrays.emplace_back(nameOf(a), a);
    } else if (f & (flags::kNamed | flags::kVisibleByName | flags::kPrimitive)) {
      byName_.emplace(nameOf(a), a);
    }
  }
  // An array class is linkable with its element class; shorter descriptors first, so the
  // element of an array of arrays is decided before it.
  std::sort(arrays.begin(), arrays.end(),
            [](const auto& x, const auto& y) { return x.first.size() < y.first.size(); });
  for (auto& [name, a] : arrays)
    if (byName_.count(nameOf(record(a).superclass))) byName_.emplace(std::move(name), a);
}

std::unique_ptr<compiler::names::NameTables> ImageViews::nameTables() const {
  using compiler::names::NameTable;
  return std::make_unique<compiler::names::NameTables>(compiler::names::NameTables{
      NameTable(compiler::names::kNameShape, &methodNames_),
      NameTable(compiler::names::kNameShape, &fieldNames_),
      NameTable(compiler::names::kSignatureShape, &signatures_)});
}

Address ImageViews::methodCode(Address a, std::uint16_t nameValue, std::uint16_t signatureValue) {
  const Address methods = a + sizeof(ClassRecord);
  for (std::uint32_t i = 0; i < kernel::methodRecordCount(record(a)); ++i) {
    const auto& r = *at<kernel::MethodRecord>(methods + sizeof(kernel::MethodRecord) * i);
    if (r.key == kernel::memberKey(signatureValue, nameValue)) return r.code;
  }
  return 0;
}

bool ImageViews::inSystemPackage(std::string_view dottedName) const {
  if (dottedName.starts_with("java.") || dottedName.starts_with("javax.")) return true;
  return platformPackages_.count(std::string(packageOf(dottedName))) != 0;
}

Address ImageViews::find(std::string_view dottedName) const {
  auto found = byName_.find(std::string(dottedName));
  return found == byName_.end() ? 0 : found->second;
}

bool ImageViews::view(std::string_view dottedName, compiler::link::ImageClassView& view) const {
  const Address a = find(dottedName);
  if (a == 0) return false;
  namespace flags = kernel::class_flags;
  const ClassRecord& c = record(a);
  view.index = kernel::classIndex(c);
  view.flags = c.flags;
  if (c.flags & flags::kArray) {
    view.elementName = nameOf(c.superclass);
  } else if (c.flags & flags::kPrimitive) {
    view.primitive = primitiveLetter(dottedName);
  } else if (c.superclass != 0) {
    view.superName = nameOf(c.superclass);
  }
  if (c.interfaces != 0) {
    for (std::uint32_t i = 0; i < arrayLength(c.interfaces); ++i)
      view.interfaceNames.push_back(nameOf(arrayElement(c.interfaces, i)));
  }
  view.instanceSize = c.instanceSize;
  view.depth = static_cast<std::uint16_t>(kernel::classDepth(c));
  view.virtualSlots = static_cast<std::uint16_t>(kernel::virtualSlotCount(c));

  // Member records follow the record: its methods, then its fields.
  Address member = a + sizeof(ClassRecord);
  for (std::uint32_t i = 0; i < kernel::methodRecordCount(c); ++i, member += sizeof(kernel::MethodRecord)) {
    const auto& r = *at<kernel::MethodRecord>(member);
    MethodDesc m;
    m.flags = r.flags & kernel::class_flags::kAccessMask;
    if (r.flags & kernel::method_flags::kConstructor) m.flags |= acc::kConstructor;
    m.nameValue = static_cast<std::uint16_t>(r.key);
    m.signatureValue = static_cast<std::uint16_t>(r.key >> 16);
    m.defined = (r.flags & kernel::method_flags::kAlways) != 0;
    const std::uint32_t slot = r.sizeAndSlot & 0xFFFF;
    m.slot = slot == kernel::kNotVirtualSlot ? -1 : static_cast<std::int32_t>(slot);
    view.methods.push_back(m);
  }
  for (std::uint32_t i = 0; i < kernel::fieldRecordCount(c); ++i, member += sizeof(kernel::FieldRecord)) {
    const auto& r = *at<kernel::FieldRecord>(member);
    FieldDesc f;
    f.flags = r.flags & kernel::class_flags::kAccessMask;
    f.nameValue = static_cast<std::uint16_t>(r.key);
    f.typeValue = static_cast<std::uint16_t>(r.key >> 16);
    f.defined = (r.flags & kernel::field_flags::kNamed) != 0;
    if (r.flags & kernel::field_flags::kConstant) {
      f.flags |= acc::kConstantInRecord;
      // Long and double constants: the low word, then the high word.
      const bool wide = f.typeValue == compiler::names::kTypeLong ||
                        f.typeValue == compiler::names::kTypeDouble;
      f.value = wide ? r.zero : r.value;
      f.value2 = wide ? r.value : 0;
    } else if (f.isStatic()) {
      f.value = r.value;  // the static's storage address
    } else {
      f.offset = static_cast<std::int32_t>(r.value);
    }
    view.fields.push_back(f);
  }
  return true;
}

}  // namespace brevanic::suites
