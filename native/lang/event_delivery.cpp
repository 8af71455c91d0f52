#include "lang/event_delivery.h"

#include <string>
#include <vector>

#include "image_layout.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/native_strings.h"
#include "layout/object_layout.h"

extern "C" char ci_m_com_vorx_vm_NativeEventDispatcher__deliver___7IIILjava_lang_Object_4_8I[];

namespace brevanic::lang {

namespace {

namespace k = kernel;

constexpr std::int32_t kBusy = -1;  // NativeEventDispatcher.BUSY

// The next argument as a class-side object, or 0 when memory ran out.
k::Address readArgument(upcall::UpcallEventReader& event) {
  const upcall::UpcallEventReader::Argument argument = event.nextArgument();
  if (argument.isString) {
    std::u16string units(static_cast<std::size_t>(argument.length), u'\0');
    event.readUnits(units.data());
    return k::newStringOrNull(units);
  }
  std::vector<std::int32_t> values(static_cast<std::size_t>(argument.length));
  event.readInts(values.data());
  const k::Address array =
      k::kernel().heap->newArrayOrNull(argument.length, k::addressOf(&ci_class__3I));
  if (array != 0 && !values.empty()) {
    std::copy(values.begin(), values.end(), k::at<std::int32_t>(array + k::kArrayElementsOffset));
  }
  return array;
}

}  // namespace

bool deliverUpcallEvent(upcall::UpcallEventReader& event) {
  k::ExecutionContext& context = k::currentContext();
  k::NativeHandles handles(context);
  k::Address argument = 0;
  handles.hold(argument);
  const std::int32_t count = event.argumentCount();
  if (count == 1) {
    argument = readArgument(event);
    if (argument == 0) return false;
  } else if (count > 1) {
    argument = k::kernel().heap->newArrayOrNull(count, k::addressOf(&ci_class__3Ljava_lang_Object_4));
    if (argument == 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      const k::Address element = readArgument(event);
      if (element == 0) return false;
      k::wordAt(argument + k::kArrayElementsOffset + 4 * static_cast<std::uint32_t>(i)) = element;
    }
  }
  const k::JavaCall call = k::callJava(
      context, k::addressOf(ci_m_com_vorx_vm_NativeEventDispatcher__deliver___7IIILjava_lang_Object_4_8I),
      {static_cast<std::uint32_t>(event.sender()), static_cast<std::uint32_t>(event.eventId()),
       static_cast<std::uint32_t>(event.subCode()), argument});
  // An exception here is a failed allocation of the dispatcher: the event waits too.
  if (call.thrown != 0 || static_cast<std::int32_t>(call.result) == kBusy) return false;
  event.commit();
  return true;
}

}  // namespace brevanic::lang
