// Layouts of the kernel's exception-side objects: java.lang.Throwable's fields and the
// StackTraceRecord chain that holds a captured stack trace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

// java.lang.Throwable: backtrace, then detailMessage; exception classes add no field.
struct ThrowableObject {
  ObjectHeader header;
  std::uint32_t backtrace;      // first StackTraceRecord, or 0
  std::uint32_t detailMessage;  // String, or 0
};
static_assert(offsetof(ThrowableObject, backtrace) == 12);
static_assert(offsetof(ThrowableObject, detailMessage) == 16);

// Four code addresses (0 past the end of the trace) and the next record.
inline constexpr unsigned kStackTraceRecordSlots = 4;
struct StackTraceRecord {
  ObjectHeader header;
  std::uint32_t codeAddress[kStackTraceRecordSlots];
  std::uint32_t next;
};
static_assert(sizeof(StackTraceRecord) == 32);

}  // namespace brevanic::kernel
