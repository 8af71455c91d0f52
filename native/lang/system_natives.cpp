// System.currentTimeMillis, System.gc, System.nativeProperty and Runtime's memory figures.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/memory_entries.h"
#include "kernel/strings/native_strings.h"
#include "platform/system_time.h"
#include "system/property_store.h"
#include "system/text_conversion.h"

namespace k = brevanic::kernel;

namespace {

// Keys are looked up as zero-terminated UTF-8 of at most this size with the zero; a longer
// key is no property.
constexpr std::int32_t kKeyBufferBytes = 128;

}  // namespace

// @native java.lang.System.currentTimeMillis ()J
extern "C" k::NativeResult brevanic_lang_currentTimeMillis(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int64_t {
    return OPL_os_currentTimeMillis();
  });
}

// @native java.lang.System.gc ()V
extern "C" k::NativeResult brevanic_lang_gc(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    k::systemGc(*k::kernel().heap);
  });
}

// @native java.lang.Runtime.freeMemory ()J
extern "C" k::NativeResult brevanic_lang_freeMemory(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto&) -> std::int64_t {
    return k::runtimeFreeMemory(*k::kernel().heap);
  });
}

// @native java.lang.Runtime.totalMemory ()J
extern "C" k::NativeResult brevanic_lang_totalMemory(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto&) -> std::int64_t {
    return k::runtimeTotalMemory(*k::kernel().heap);
  });
}

namespace {

// The answer of lookup for key as a new string, or 0 when it has none. The keys, like the
// values, are host text: a key that has no UTF-8 (an unpaired surrogate) or holds U+0000 is
// none of them.
template <typename Lookup>
k::Address propertyString(k::Address key, Lookup lookup) {
  const std::optional<std::string> name =
      brevanic::system::utf16ToUtf8Exact(k::stringCharacters(key));
  if (!name || name->size() >= kKeyBufferBytes || name->find('\0') != std::string::npos) return 0;
  const char* value = lookup(name->c_str());
  if (value == nullptr) return 0;
  return k::newStringFromHostText(value);
}

}  // namespace

// System.getProperty asks the records (what the command line, the registry and the runtime
// set), then its own built-in table, then the default table.
// @native java.lang.System.nativeProperty (Ljava/lang/String;)Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_nativeProperty(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address key = args.referenceAt(0);
    return propertyString(key, [](const char* name) {
      return brevanic::system::processProperties().recorded(name);
    });
  });
}

// @native java.lang.System.nativeDefaultProperty (Ljava/lang/String;)Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_nativeDefaultProperty(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address key = args.referenceAt(0);
    return propertyString(key, brevanic::system::PropertyStore::defaultValue);
  });
}
