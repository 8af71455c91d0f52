// System.currentTimeMillis, System.gc, System.nativeProperty and Runtime's memory figures.
#include <cstdint>

#include "kernel/calls/exception_support.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/memory_entries.h"
#include "kernel/strings/modified_utf8.h"
#include "kernel/strings/native_strings.h"
#include "platform/system_time.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;

namespace {

// Keys are looked up as zero-terminated modified UTF-8 in a buffer of this size; a longer
// key is no property.
constexpr std::int32_t kKeyBufferBytes = 128;

}  // namespace

// @native java.lang.System.currentTimeMillis ()J
extern "C" std::int64_t brevanic_lang_currentTimeMillis() { return OPL_os_currentTimeMillis(); }

// @native java.lang.System.gc ()V
extern "C" void brevanic_lang_gc() {
  k::guardedEntry(k::currentContext(), [] { k::systemGc(*k::kernel().heap); });
}

// @native java.lang.Runtime.freeMemory ()J
extern "C" std::int64_t brevanic_lang_freeMemory(k::Address /*runtime*/) {
  return k::runtimeFreeMemory(*k::kernel().heap);
}

// @native java.lang.Runtime.totalMemory ()J
extern "C" std::int64_t brevanic_lang_totalMemory(k::Address /*runtime*/) {
  return k::runtimeTotalMemory(*k::kernel().heap);
}

namespace {

// The answer of lookup for key as a new string, or 0 when it has none.
template <typename Lookup>
k::Address propertyString(k::Address key, Lookup lookup) {
  return k::guardedEntry(k::currentContext(), [key, lookup]() -> k::Address {
    std::uint8_t buffer[kKeyBufferBytes];
    if (k::encodeModifiedUtf8(k::stringCharacters(key), buffer, kKeyBufferBytes) < 0) return 0;
    const char* value = lookup(reinterpret_cast<const char*>(buffer));
    if (value == nullptr) return 0;
    return k::newStringFromUtf8(reinterpret_cast<const std::uint8_t*>(value), -1, false);
  });
}

}  // namespace

// System.getProperty asks the records (what the command line, the registry and the runtime
// set), then its own built-in table, then the default table.
// @native java.lang.System.nativeProperty (Ljava/lang/String;)Ljava/lang/String;
extern "C" k::Address brevanic_lang_nativeProperty(k::Address key) {
  return propertyString(key, [](const char* name) {
    return brevanic::system::processProperties().recorded(name);
  });
}

// @native java.lang.System.nativeDefaultProperty (Ljava/lang/String;)Ljava/lang/String;
extern "C" k::Address brevanic_lang_nativeDefaultProperty(k::Address key) {
  return propertyString(key, brevanic::system::PropertyStore::defaultValue);
}
