/*
 * Checks what natives pass in and store, and ends the VM with a fatal error when a check fails
 * instead of raising a Java exception. An object's type is read from the object: its class word
 * leads to a VTable, and that to the class record. The set functions run their checks before they
 * store, so a rejected value never reaches the heap. The string and array checks dereference their
 * object at once, so null has to be ruled out earlier, as verifyObject does for upper-case kinds.
 */
#include "kernel/calls/native_checks.h"

#include <string>

#include "kernel/classes/field_offsets.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/classes/type_check.h"
#include "kernel/strings/native_strings.h"
#include "layout/class_layout.h"
#include "layout/object_layout.h"
#include "layout/string_layout.h"
#include "system/fatal.h"

namespace brevanic::kernel {

namespace {

[[noreturn]] void fail(const char16_t* text) { system::OPL_os_fatalError(text); }

const ClassRecord& recordOf(Address object) {
  Address vtable = at<ObjectHeader>(object)->classWord;
  return *at<ClassRecord>(at<VTable>(vtable)->classRecord);
}

// Class records are the java.lang.Class objects: all carry Class's VTable.
Address classVTable() { return at<ClassRecord>(kernel().classes.string)->header.classWord; }

std::int32_t arrayLength(Address array) { return at<ArrayHeader>(array)->length; }

constexpr std::uint16_t kFirstPrimitiveTypeValue = 4;  // "Z"
constexpr std::uint16_t kLastPrimitiveTypeValue = 11;  // "J"

// An array's class record names its element class in the superclass word, which is what stored
// values are tested against.
Address elementClass(Address array) { return recordOf(array).superclass; }

// Elements are taken as 4-byte words, so this fits reference arrays only: index 3 lies 12 bytes
// behind the first element.
Address& elementAt(Address array, std::int32_t index) {
  return wordAt(array + kArrayElementsOffset + 4 * static_cast<std::uint32_t>(index));
}

}  // namespace

void nativeFatalError(const char* message) {
  std::u16string text = u"KNI_FatalError called: ";
  // The cast keeps bytes from 0x80 up in the Latin-1 range: 0xE9 becomes U+00E9, where a signed
  // char would widen to 0xFFE9.
  for (const char* c = message; *c != 0; ++c) text.push_back(static_cast<unsigned char>(*c));
  system::OPL_os_fatalError(text);
}

void verifyObject(Address object, char kind) {
  // A lower-case kind admits null and its upper-case form does not. Kinds without a case in the
  // switch get only the null and class record checks.
  bool nullable = kind == 'o' || kind == 'c' || kind == 's' || kind == 'a';
  if (object == 0) {
    if (nullable) return;
    fail(u"Invalid NULL pointer");
  }
  const ClassRecord& record = recordOf(object);
  // The record reached through the object must itself be a Class object. This tests that the
  // address names an object at all, before its kind matters.
  if (record.header.classWord != classVTable()) fail(u"Object Invalid");
  switch (kind) {
    case 'S':
    case 's':
      // String is final, so comparing the class record directly is enough and no superclass needs
      // to be searched.
      if (at<VTable>(at<ObjectHeader>(object)->classWord)->classRecord != kernel().classes.string) {
        fail(u"Object not of type java.lang.String");
      }
      break;
    case 'C':
    case 'c':
      if (at<ObjectHeader>(object)->classWord != classVTable()) {
        fail(u"Object not of type java.lang.Class");
      }
      break;
    case 'A':
    case 'a':
      if ((record.flags & class_flags::kArray) == 0) fail(u"Object not an array");
      break;
    default: break;
  }
}

void verifyStringRange(Address string, std::int32_t start, std::int32_t count) {
  if (!rangeWithin(start, count, at<StringObject>(string)->count)) {
    fail(u"Bad offset/index of string");
  }
}

void verifyArrayIndex(Address array, std::int32_t index) {
  if (index < 0 || index >= arrayLength(array)) fail(u"Array index out of bounds.");
}

void verifyArray(Address array, std::int32_t index, std::uint16_t typeCode, Address value) {
  verifyArrayIndex(array, index);
  const std::uint32_t sizeWord = wordAt(at<ObjectHeader>(array)->classWord - 4);
  if (!holdsReferences(sizeWord)) {
    // "[I" names int[]: its component's type value is the one of the signature "I".
    const Address nameString = recordOf(array).name;
    const std::u16string name = nameString == 0 ? u"" : stringCharacters(nameString);
    if (name.size() != 2 || fieldTypeValue(std::u16string_view(name).substr(1)) != typeCode) {
      fail(u"Array referenced with wrong component");
    }
    return;
  }
  if (typeCode != kObjectTypeCode) fail(u"Attempting to store primitive in an object array");
  // Null fits every reference array; any other value must be an instance of the element class.
  if (value != 0 && !isInstanceOf(value, elementClass(array))) {
    fail(u"Array element being set to Object of invalid type!");
  }
}

void setObjectArrayElement(Address array, std::int32_t index, Address value) {
  verifyArrayIndex(array, index);
  if (value != 0 && !isInstanceOf(value, elementClass(array))) {
    fail(u"Attempt to set array element to wrong type");
  }
  elementAt(array, index) = value;
}

namespace {

// Returns the declaration it looked up, so setObjectField can store without a second search.
FieldAt checkedField(Address object, Address field, std::uint16_t typeCode, Address value) {
  if (field == 0) fail(u"Attempt to access field with a NULL KNI jfieldID");
  const FieldAt declared = fieldAt(object, field);
  const bool primitive = declared.typeValue >= kFirstPrimitiveTypeValue &&
                         declared.typeValue <= kLastPrimitiveTypeValue;
  // Type values 4 to 11 are primitive. An object access accepts any value outside them except 0,
  // while a primitive access needs the exact code, so an int field cannot be used as another
  // primitive.
  const bool matches = typeCode == kObjectTypeCode ? declared.typeValue != 0 && !primitive
                                                   : declared.typeValue == typeCode;
  if (!matches) fail(u"Field referenced as invalid primitive");
  if (typeCode == kObjectTypeCode && value != 0) {
    // A class the image does not know cannot be checked here.
    Address declaredClass = classOfTypeValue(declared.typeValue);
    if (declaredClass != 0 && !isInstanceOf(value, declaredClass)) {
      fail(u"Field being set to Object of invalid type!");
    }
  }
  return declared;
}

}  // namespace

void verifyField(Address object, Address field, std::uint16_t typeCode, Address value) {
  checkedField(object, field, typeCode, value);
}

void setObjectField(Address object, Address field, Address value) {
  const FieldAt declared = checkedField(object, field, kObjectTypeCode, value);
  // For a static field the ID is the address of the field's word; for an instance field it is the
  // offset from the object.
  wordAt(declared.isStatic ? field : object + field) = value;
}

// Takes a reference array. Null elements pass, and the first element of a wrong type is fatal.
void verifyObjectArrayElements(Address array) {
  Address element = elementClass(array);
  for (std::int32_t i = 0; i < arrayLength(array); ++i) {
    Address value = elementAt(array, i);
    if (value != 0 && !isInstanceOf(value, element)) fail(u"Invalid object type in array");
  }
}

// Offset and count are in bytes, not elements. For an int[3] the limit is 3 << 2 = 12, so offset 4
// with count 8 fits and count 9 does not.
Address verifyArrayRegion(Address array, std::int32_t offset, std::int32_t count) {
  // The VTable's size word (word -1) holds the array code.
  std::uint32_t sizeWord = wordAt(at<ObjectHeader>(array)->classWord - 4);
  if (!isArrayCode(sizeWord) || holdsReferences(sizeWord)) {
    fail(u"raw array access is only for primitive types");
  }
  std::int64_t bytes = static_cast<std::int64_t>(arrayLength(array)) << elementShift(sizeWord);
  // The size is computed in 64 bits and capped, since a long[0x10000000] has 0x80000000 bytes, one
  // more than an int32 can hold.
  auto limit = static_cast<std::int32_t>(bytes > 0x7fffffff ? 0x7fffffff : bytes);
  if (!rangeWithin(offset, count, limit)) fail(u"Invalid array range");
  return array + kArrayElementsOffset + static_cast<std::uint32_t>(offset);
}

}  // namespace brevanic::kernel
