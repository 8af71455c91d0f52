// Type checks of compiled code over the VTable and class-record layouts, and the
// interface-table lookup of interface calls. Compiled code reaches them through entries
// whose common cases are inline assembly; these are the complete checks.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// instanceof: null → false; same VTable → true; for classes down to depth 4 one display
// word decides (depth 0 is java.lang.Object); interfaces by the object's interface table;
// arrays and deeper classes by isAssignableFrom.
bool isInstanceOf(Address object, Address classRecord);

// checkcast: answers the object; null passes; otherwise raises a new ClassCastException.
Address checkCast(Address object, Address classRecord);

// aastore: a null array raises NullPointerException; a non-null value that is not an
// instance of the element class ArrayStoreException (also when the index is out of
// bounds); then an index outside [0, length) ArrayIndexOutOfBoundsException; otherwise
// the value is stored. Compiled code checks the index before it calls, so an aastore
// raises in the order null, index, type.
void checkArrayStore(Address array, std::int32_t index, Address value);

// The receiver's interface-table group for the interface, or 0 when its class does not
// implement it.
Address interfaceGroup(Address object, Address interfaceClass);

}  // namespace brevanic::kernel
