// System.currentTimeMillis, System.gc, System.nativeProperty and Runtime's memory figures.
#include <cstdint>

#include "kernel/exception_support.h"
#include "kernel/heap.h"
#include "kernel/kernel_classes.h"
#include "kernel/memory_entries.h"
#include "kernel/native_strings.h"
#include "kernel/modified_utf8.h"
#include "platform/system_time.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;

namespace {

// Keys are looked up as zero-terminated modified UTF-8 in a buffer of this size; a longer
// key is no property.
constexpr std::int32_t kKeyBufferBytes = 128;

}  // namespace

extern "C" std::int64_t brevanic_lang_currentTimeMillis() { return OPL_os_currentTimeMillis(); }

extern "C" void brevanic_lang_gc() {
  k::guardedEntry(k::currentContext(), [] { k::systemGc(*k::kernel().heap); });
}

extern "C" std::int64_t brevanic_lang_freeMemory(k::Address /*runtime*/) {
  return k::runtimeFreeMemory(*k::kernel().heap);
}

extern "C" std::int64_t brevanic_lang_totalMemory(k::Address /*runtime*/) {
  return k::runtimeTotalMemory(*k::kernel().heap);
}

// The value of a property that was set (command line, registry, the runtime); the native
// default table stays with native callers, so class code's built-in table answers the rest.
extern "C" k::Address brevanic_lang_nativeProperty(k::Address key) {
  return k::guardedEntry(k::currentContext(), [key]() -> k::Address {
    std::uint8_t buffer[kKeyBufferBytes];
    if (k::encodeModifiedUtf8(k::stringCharacters(key), buffer, kKeyBufferBytes) < 0) return 0;
    const char* value = brevanic::system::processProperties().recorded(
        reinterpret_cast<const char*>(buffer));
    if (value == nullptr) return 0;
    return k::newStringFromUtf8(reinterpret_cast<const std::uint8_t*>(value), -1, false);
  });
}
