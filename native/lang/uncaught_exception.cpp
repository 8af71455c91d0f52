#include "lang/uncaught_exception.h"

#include "image_layout.h"
#include "kernel/call_in.h"
#include "kernel/class_records.h"

namespace brevanic::lang {

void reportUncaughtException(kernel::ExecutionContext& context, kernel::Address throwable) {
  constexpr std::uint32_t kPrintStackTrace = image::java_lang_Throwable::kSlot_printStackTrace___7_8V;
  kernel::callJava(context, kernel::virtualMethod(throwable, kPrintStackTrace), {throwable});
}

}  // namespace brevanic::lang
