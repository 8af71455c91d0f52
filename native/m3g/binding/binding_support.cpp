/*
 * Links Java objects to the engine in both directions: handleOf reads the handle word stored
 * inside an object, and the throw functions turn an engine error index into a Java exception.
 * Natives reach these through self, object and call in the header.
 */
#include "m3g/binding/binding.h"

#include "image_layout.h"
#include "kernel/calls/native_throw.h"

namespace brevanic::m3g::binding {

namespace {
namespace layout = brevanic::image;
constexpr std::uint32_t kHandleOffset = layout::javax_microedition_m3g_Object3D::kField_engineHandle;
// One offset serves every class that holds a handle: each declares it first.
static_assert(layout::javax_microedition_m3g_Transform::kField_engineHandle == kHandleOffset);
static_assert(layout::javax_microedition_m3g_RayIntersection::kField_engineHandle == kHandleOffset);
static_assert(layout::javax_microedition_m3g_Graphics3D::kField_engineHandle == kHandleOffset);
static_assert(layout::javax_microedition_m3g_Loader::kField_engineHandle == kHandleOffset);
}  // namespace

std::uint32_t handleOf(Address object) {
  // Null must be answered before the read, which would otherwise use the bare field offset as an
  // address.
  if (object == 0) return 0;
  return *kernel::at<std::uint32_t>(object + kHandleOffset);
}

void throwNullPointer() { kernel::throwNew("java/lang/NullPointerException", ""); }

void throwEngineError(ErrorIndex index) {
  const char* name;
  // Every branch, the default included, sets name, so it is never read uninitialised below.
  switch (static_cast<int>(index)) {
    case 1: case 4: name = "java/lang/RuntimeException"; break;
    case 2: name = "java/lang/OutOfMemoryError"; break;
    case 3: case 5: case 6: case 7: name = "java/lang/ArithmeticException"; break;
    case 8: name = "java/lang/IndexOutOfBoundsException"; break;
    case 9: case 10: case 11: case 12: case 13: name = "java/io/IOException"; break;
    case 14: name = "java/lang/IllegalStateException"; break;
    case 15: name = "java/lang/IllegalArgumentException"; break;
    case 16: name = "java/lang/NullPointerException"; break;
    default: name = "java/lang/RuntimeException"; break;
  }
  // The function is declared noreturn, so control must leave through this throw.
  kernel::throwNew(name, "");
}

}  // namespace brevanic::m3g::binding
