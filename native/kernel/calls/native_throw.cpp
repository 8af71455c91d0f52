#include "kernel/calls/native_throw.h"

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/modified_utf8.h"
#include "kernel/strings/native_strings.h"
#include "layout/class_layout.h"
#include "layout/throwable_layout.h"

namespace brevanic::kernel {

namespace {

Address throwableClassNamed(std::u16string_view name) {
  if (kernel().lookupClass == nullptr) return 0;
  Address record = kernel().lookupClass(name);
  if (record == 0 || (at<ClassRecord>(record)->flags & class_flags::kThrowable) == 0) return 0;
  return record;
}

std::u16string dotted(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (c == u'/') c = u'.';
  }
  return out;
}

// A new instance of the class, no constructor run, with `message` as its detail message.
Address instanceWithMessage(Address record, Address message) {
  NativeHandles handles;
  handles.hold(message);
  Address exception = newException(record);
  if (exception != kernel().heap->outOfMemoryError()) {
    at<ThrowableObject>(exception)->detailMessage = message;
  }
  return exception;
}

}  // namespace

Address exceptionForCode(std::int32_t code) {
  const KernelClasses& classes = kernel().classes;
  switch (code) {
    case kErrorNullPointer: return newException(classes.nullPointerException);
    case kErrorArrayIndexOutOfBounds: return newException(classes.arrayIndexOutOfBoundsException);
    case kErrorStringIndexOutOfBounds:
      return newException(classes.stringIndexOutOfBoundsException);
    case kErrorIllegalArgument: return newException(classes.illegalArgumentException);
    case kErrorOutOfMemory: return kernel().heap->outOfMemoryError();
    case kErrorIO: return newException(classes.ioException);
    case kErrorIndexOutOfBounds: return newException(classes.indexOutOfBoundsException);
    default: return newException(classes.error);
  }
}

Address exceptionByName(std::u16string_view name, Address message) {
  std::u16string className = dotted(name);
  if (Address record = throwableClassNamed(className)) {
    return instanceWithMessage(record, message);
  }
  NativeHandles handles;
  handles.hold(message);
  std::u16string text = className;
  if (message != 0) text += u": " + stringCharacters(message);
  Address fallbackMessage = newStringOrNull(text);
  return instanceWithMessage(kernel().classes.runtimeException, fallbackMessage);
}

void throwByCode(std::int32_t code) { throwJava(exceptionForCode(code)); }

void throwObject(Address throwable) { throwJava(throwable); }

void throwNew(const char* name, const char* message) {
  std::u16string className = decodeModifiedUtf8(name, true);
  Address messageString = message == nullptr ? 0 : newStringFromHostText(message);
  throwJava(exceptionByName(className, messageString));
}

std::int32_t throwNewByName(Address nameString, Address message) {
  NativeHandles handles;
  handles.hold(message);
  std::u16string name = dotted(stringCharacters(nameString));
  bool known = throwableClassNamed(name) != 0;
  currentContext().pendingException = exceptionByName(name, message);
  return known ? 0 : -1;
}

}  // namespace brevanic::kernel
