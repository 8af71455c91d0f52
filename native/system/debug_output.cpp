/*
 * Sends text through an atomically swapped sink pointer, which starts as one that converts to
 * UTF-8 for the platform.
 */
#include "system/debug_output.h"

#include <atomic>

#include "platform/debug_output.h"
#include "system/text_conversion.h"

namespace brevanic::system {
namespace {

void writeToPlatformOutput(std::u16string_view text) {
  platform::debug_write(utf16ToUtf8String(text));
}

std::atomic<DebugSink> currentSink{&writeToPlatformOutput};

}  // namespace

void writeDebugOutput(std::u16string_view text) {
  currentSink.load(std::memory_order_acquire)(text);
}

DebugSink setDebugSink(DebugSink sink) {
  // Null is replaced here, so writeDebugOutput can call the pointer unchecked.
  return currentSink.exchange(sink ? sink : &writeToPlatformOutput, std::memory_order_acq_rel);
}

}  // namespace brevanic::system
