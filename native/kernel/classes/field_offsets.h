// Fields by name for natives: the instance offset or the static storage address of a
// field, found through the FieldRecords of a class and its superclasses.
#pragma once

#include <cstdint>
#include <string_view>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// The type value of a field signature: "Z" 4, "C" 5, "F" 6, "D" 7, "B" 8, "S" 9, "I" 10,
// "J" 11; a class ("L...;") or array signature the index of the named class ('/' read as
// '.'), 0 when no such class is known.
std::uint16_t fieldTypeValue(std::u16string_view signature);

// The field with the name value and type value: for an instance field its byte offset,
// searched in the class and then each superclass in turn; for a static field (in the class
// itself) its storage address. 0 when there is none, and for constants (no storage). Only image classes carry their
// FieldRecords behind the class record; other classes find nothing.
Address fieldOffset(Address classRecord, std::uint16_t nameValue, std::uint16_t typeValue,
                    bool isStatic);

// fieldOffset with the field's name (modified UTF-8) looked up in the image's field-name
// table and its signature read by fieldTypeValue; 0 when either is unknown.
Address fieldOffsetByName(Address classRecord, std::string_view name, std::u16string_view signature,
                          bool isStatic);

// The field that `field` names: the instance field at that byte offset in the object's
// class or a superclass, else, when the object is a class record, its static field stored
// at that address. Type value 0 when there is none.
struct FieldAt {
  std::uint16_t typeValue = 0;
  bool isStatic = false;
};
FieldAt fieldAt(Address object, Address field);

// The image class of a type value above the primitives, or 0 (run-time classes included).
Address classOfTypeValue(std::uint16_t typeValue);

}  // namespace brevanic::kernel
