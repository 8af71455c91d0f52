#include "system/debug_output.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "system/text_conversion.h"

namespace brevanic::system {
namespace {

void writeToStandardError(std::u16string_view text) {
  const std::string bytes = utf16ToUtf8String(text);
  const char* next = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, next, left);
    if (written <= 0) return;  // nowhere left to report the loss
    next += written;
    left -= static_cast<size_t>(written);
  }
}

std::atomic<DebugSink> currentSink{&writeToStandardError};

}  // namespace

void writeDebugOutput(std::u16string_view text) {
  currentSink.load(std::memory_order_acquire)(text);
}

DebugSink setDebugSink(DebugSink sink) {
  return currentSink.exchange(sink ? sink : &writeToStandardError, std::memory_order_acq_rel);
}

}  // namespace brevanic::system
