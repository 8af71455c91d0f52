/*
 * Disposes of an exception that no Java frame caught, either by passing through the registered
 * manager's monitor or by calling the throwable's own printStackTrace.
 */
#include "lang/uncaught_exception.h"

#include "image_layout.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/class_records.h"
#include "kernel/threads/monitor.h"

namespace brevanic::lang {

namespace {

// Reads the static afresh on each call, so a later registration is noticed; 0 means none.
kernel::Address applicationManager() {
  return kernel::wordAt(ci_header.staticDataStart +
                        image::com_vorx_vm_VMGlobals::kStatic_applicationManager);
}

}  // namespace

void reportUncaughtException(kernel::ExecutionContext& context, kernel::Address throwable) {
  if (kernel::Address manager = applicationManager(); manager != 0) {
    kernel::NativeHandles handles(context);
    // Entering the monitor can wait for another thread, so the manager is held across both calls.
    handles.hold(manager);
    kernel::guardedEntry(context, [&] {
      kernel::monitorEnter(context, manager);
      kernel::monitorExit(context, manager);
    });
    // Drops whatever the guarded block left pending.
    context.pendingException = 0;
    return;
  }
  printStackTrace(context, throwable);
}

void printStackTrace(kernel::ExecutionContext& context, kernel::Address throwable) {
  constexpr std::uint32_t kPrintStackTrace = image::java_lang_Throwable::kSlot_printStackTrace___7_8V;
  // Virtual dispatch lets an overriding printStackTrace run; the call's result, including anything
  // thrown, is ignored.
  kernel::callJava(context, kernel::virtualMethod(throwable, kPrintStackTrace), {throwable});
}

}  // namespace brevanic::lang
