// Fields by name for natives: the instance offset or the static storage address of a
// field, found through the FieldRecords of a class and its superclasses.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/memory_words.h"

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

}  // namespace brevanic::kernel
