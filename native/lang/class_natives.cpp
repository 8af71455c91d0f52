// The kernel steps of java.lang.Class: finding a class by name (or throwing the error it
// failed to load with), initialising it, making an
// instance through its constructor without arguments, and the assignability test. Class's
// Java code has made every check its contract asks for before it calls these.
#include <cstdint>

#include "kernel/calls/call_in.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/class_initialization.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/native_strings.h"

namespace k = brevanic::kernel;

namespace {

// Lookups by name see no primitive class and no hidden one. An array class is seen when
// its innermost element class is primitive or seen: its name is a descriptor, which names
// primitive elements by letter.
bool seenByName(k::Address record) {
  if (k::isPrimitiveClass(k::classRecordAt(record))) return false;
  k::Address element = record;
  while (k::isArrayClass(k::classRecordAt(element))) element = k::classRecordAt(element).superclass;
  return k::isPrimitiveClass(k::classRecordAt(element)) || k::isVisible(element);
}

}  // namespace

// @native java.lang.Class.lookup (Ljava/lang/String;)Ljava/lang/Class;
extern "C" k::NativeResult brevanic_lang_classLookup(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address name = args.referenceAt(0);
    const std::u16string text = k::stringCharacters(name);
    if (k::kernel().throwLoadError != nullptr) k::kernel().throwLoadError(text);
    const k::Address record = k::kernel().lookupClass(text);
    return record != 0 && seenByName(record) ? record : 0;
  });
}

// @native java.lang.Class.initialize ()V
extern "C" k::NativeResult brevanic_lang_classInitialize(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address classRecord = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
    k::ensureInitialized(context, classRecord);
  });
}

// @native java.lang.Class.instantiate ()Ljava/lang/Object;
extern "C" k::NativeResult brevanic_lang_classInstantiate(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address classRecord = args.referenceAt(0);
    k::ExecutionContext& context = k::currentContext();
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

// @native java.lang.Class.isAssignableFrom (Ljava/lang/Class;)Z
extern "C" k::NativeResult brevanic_lang_classIsAssignableFrom(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint32_t {
    const k::Address target = args.referenceAt(0);
    const k::Address other = args.referenceAt(1);
    if (other == 0) k::throwByCode(k::kErrorNullPointer);
    return k::isAssignableFrom(target, other) ? 1 : 0;
  });
}
