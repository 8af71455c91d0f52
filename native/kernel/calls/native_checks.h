// The checks natives ask for before they touch objects directly. A violation is a
// programming error of the native, not a condition of class code: a fatal VM error with
// the check's own text.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// "KNI_FatalError called: " and the message, then the VM stops.
[[noreturn]] void nativeFatalError(const char* message);

// True when [offset, offset + count) lies within [0, limit); never wraps.
constexpr bool rangeWithin(std::int32_t offset, std::int32_t count, std::int32_t limit) {
  return offset >= 0 && count >= 0 && offset <= limit && count <= limit - offset;
}

// Kinds: 'o' any object, 'S' a String, 'C' a class, 'A' an array; the lower-case forms
// allow null. Texts: "Invalid NULL pointer", "Object Invalid", "Object not of type
// java.lang.String", "Object not of type java.lang.Class", "Object not an array".
void verifyObject(Address object, char kind);

// Characters [start, start + count) of the string: "Bad offset/index of string".
void verifyStringRange(Address string, std::int32_t start, std::int32_t count);

// Element `index` of the array: "Array index out of bounds.".
void verifyArrayIndex(Address array, std::int32_t index);

// An access of type `typeCode` to element `index` of the array, about to store `value` when
// it is a reference: the index as verifyArrayIndex; a primitive array only with its own
// element's type value (4-11, read from the array class's name), "Array referenced with
// wrong component"; an Object array only with kObjectTypeCode, "Attempting to store
// primitive in an object array", and a value that is null or an instance of the element
// class, "Array element being set to Object of invalid type!".
void verifyArray(Address array, std::int32_t index, std::uint16_t typeCode, Address value);

// Bytes [offset, offset + count) of a primitive array: "raw array access is only for
// primitive types", "Invalid array range". Answers the address of the first byte.
Address verifyArrayRegion(Address array, std::int32_t offset, std::int32_t count);

// Stores `value` (null or an instance of the element class) into element `index` of an
// Object array: "Array index out of bounds.", "Attempt to set array element to wrong type".
void setObjectArrayElement(Address array, std::int32_t index, Address value);

// The type code natives give for a reference; 4-11 are the primitives of field type values.
inline constexpr std::uint16_t kObjectTypeCode = 2;

// An access of type `typeCode` to the field `field` of `object` (an instance offset, or the
// storage address of a static field of the class record `object`), about to store `value`
// when it is a reference: "Attempt to access field with a NULL KNI jfieldID", "Field
// referenced as invalid primitive", "Field being set to Object of invalid type!".
void verifyField(Address object, Address field, std::uint16_t typeCode, Address value);

// Stores `value` into the reference field after verifyField's checks.
void setObjectField(Address object, Address field, Address value);

// Every element of an Object array null or an instance of the element class: "Invalid
// object type in array".
void verifyObjectArrayElements(Address array);

}  // namespace brevanic::kernel
