// The kernel steps of java.lang.Class: finding a class by name, initialising it, making an
// instance through its constructor without arguments, and the assignability test. Class's
// Java code has made every check its contract asks for before it calls these.
#include <cstdint>

#include "kernel/call_in.h"
#include "kernel/class_initialization.h"
#include "kernel/class_records.h"
#include "kernel/exception_support.h"
#include "kernel/heap.h"
#include "kernel/kernel_classes.h"
#include "kernel/native_frame.h"
#include "kernel/native_strings.h"
#include "kernel/native_throw.h"

namespace k = brevanic::kernel;

// The class of this name that lookups by name may see: no primitive class, no hidden one.
extern "C" k::Address brevanic_lang_classLookup(k::Address name) {
  return k::guardedEntry(k::currentContext(), [name]() -> k::Address {
    const k::Address record = k::kernel().lookupClass(k::stringCharacters(name));
    if (record == 0 || k::isPrimitiveClass(k::classRecordAt(record)) || !k::isVisible(record))
      return 0;
    return record;
  });
}

extern "C" void brevanic_lang_classInitialize(k::Address classRecord) {
  k::ExecutionContext& context = k::currentContext();
  k::guardedEntry(context, [&] { k::ensureInitialized(context, classRecord); });
}

extern "C" k::Address brevanic_lang_classInstantiate(k::Address classRecord) {
  k::ExecutionContext& context = k::currentContext();
  return k::guardedEntry(context, [&]() -> k::Address {
    k::NativeHandles handles(context);
    k::Address record = classRecord;
    handles.hold(record);
    k::ensureInitialized(context, record);
    k::Address object = 0;
    handles.hold(object) = k::kernel().heap->newObject(record);
    const k::JavaCall call =
        k::callJava(context, k::classRecordAt(record).constructor, {object});
    if (call.thrown != 0) k::throwObject(call.thrown);
    return object;
  });
}

extern "C" std::uint32_t brevanic_lang_classIsAssignableFrom(k::Address target, k::Address other) {
  return k::guardedEntry(k::currentContext(), [=]() -> std::uint32_t {
    if (other == 0) k::throwByCode(k::kErrorNullPointer);
    return k::isAssignableFrom(target, other) ? 1 : 0;
  });
}
