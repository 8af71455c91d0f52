// NativeCertStore: the device's "Root" and "My" certificate stores for the trusted store,
// from the folders that the properties "com.vorx.certs.root" (the system's CA folder when
// unset) and "com.vorx.certs.my" (none when unset) name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "crypto/device_certificates.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace crypto = brevanic::crypto;

namespace {

// Only the VM thread calls these natives, between open and close.
crypto::DeviceStores& snapshot() {
  static crypto::DeviceStores* const stores = new crypto::DeviceStores();
  return *stores;
}

std::string folderSetting(const char* key, const char* fallback) {
  const char* value = brevanic::system::processProperties().recorded(key);
  return value != nullptr ? value : fallback;
}

}  // namespace

extern "C" {

// @native com.vorx.security.NativeCertStore.open ()V
k::NativeResult brevanic_crypto_certStoreOpen(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    snapshot().open(folderSetting(crypto::kRootStoreProperty, crypto::kDefaultRootStore),
                    folderSetting(crypto::kMyStoreProperty, ""));
  });
}

// The next certificate's DER encoding as a new byte[], or null at the end.
// @native com.vorx.security.NativeCertStore.next (Z)[B
k::NativeResult brevanic_crypto_certStoreNext(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    crypto::Encoding der;
    if (!snapshot().next(args.intAt(0) != 0, der)) return 0;
    const k::Address array = k::kernel().heap->newArray(static_cast<std::int32_t>(der.size()),
                                                        k::kernel().classes.byteArray);
    std::copy(der.begin(), der.end(), k::at<std::uint8_t>(array + k::kArrayElementsOffset));
    return array;
  });
}

// @native com.vorx.security.NativeCertStore.close ()V
k::NativeResult brevanic_crypto_certStoreClose(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { snapshot().close(); });
}

}  // extern "C"
