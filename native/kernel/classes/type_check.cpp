/*
 * Decides whether an object is an instance of a class, and builds the checked cast and the checked
 * reference-array store on that answer. isInstanceOf tries cheap tests on the object's VTable
 * first and leaves arrays and deep classes to isAssignableFrom.
 */
#include "kernel/classes/type_check.h"

#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"

namespace brevanic::kernel {

Address interfaceGroup(Address object, Address interfaceClass) {
  Address group = at<VTable>(at<ObjectHeader>(object)->classWord)->interfaceTable;
  while (group != 0 && at<InterfaceGroup>(group)->interfaceClass != interfaceClass) {
    group = at<InterfaceGroup>(group)->next;
  }
  return group;
}

bool isInstanceOf(Address object, Address classRecord) {
  if (object == 0) return false;
  Address vtable = at<ObjectHeader>(object)->classWord;
  const ClassRecord& c = classRecordAt(classRecord);
  if (vtable == c.vtable) return true;
  // Interfaces lie at depth 0 beside java.lang.Object: neither the depth nor the display
  // decides for them.
  if (isInterface(c)) return interfaceGroup(object, classRecord) != 0;
  std::uint32_t depth = classDepth(c);
  if (depth > kVTableDisplayDepthMax) return isAssignableFrom(classRecord, classOf(object));
  // The display word at the class's depth names the object's ancestor at that depth, so one
  // comparison settles a match.
  if (depth == 0 || vtableWord(vtable, vtableDisplayWord(depth)) == classRecord) return true;
  // For a non-array object a display mismatch is final; an array may still be assignable through
  // its element class.
  return isArrayCode(vtableWord(vtable, kVTableSizeWord)) &&
         isAssignableFrom(classRecord, classOf(object));
}

Address checkCast(Address object, Address classRecord) {
  if (object != 0 && !isInstanceOf(object, classRecord)) {
    throwJava(newException(kernel().classes.classCastException));
  }
  return object;
}

void checkArrayStore(Address array, std::int32_t index, Address value) {
  // Nothing below tests the array again, so this relies on raiseTrap not returning.
  if (array == 0) raiseTrap(kTrapNullPointer);
  // An array class keeps its element class in the superclass field.
  if (value != 0 && !isInstanceOf(value, classRecordAt(classOf(array)).superclass)) {
    throwJava(newException(kernel().classes.arrayStoreException));
  }
  auto* header = at<ArrayHeader>(array);
  if (index < 0 || index >= header->length) raiseTrap(kTrapArrayIndex);
  wordAt(array + kArrayElementsOffset + 4 * static_cast<std::uint32_t>(index)) = value;
}

}  // namespace brevanic::kernel
