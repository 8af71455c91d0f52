// The natives of com.vorx.net.http.HttpConnectionBase: the proxy settings of the data
// connection, and the proxy's credentials, which only the HTTP classes read (System.getProperty
// does not show them to suites).
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "net/data_connection.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace net = brevanic::net;

extern "C" {

// @native com.vorx.net.http.HttpConnectionBase.updateProxy ()V
k::NativeResult brevanic_net_updateProxy(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    net::OPL_conn_acquire();
    net::OPL_conn_readProxySettings();
    net::OPL_conn_release();
  });
}

// @native com.vorx.net.http.HttpConnectionBase.proxyCredential (I)Ljava/lang/String;
k::NativeResult brevanic_net_proxyCredential(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const std::int32_t which = args.intAt(0);
    const char* value = brevanic::system::OPL_os_getProperty(
        which == 0 ? "com.sun.midp.io.http.proxy.login" : "com.sun.midp.io.http.proxy.password");
    return value == nullptr ? 0 : k::newStringFromUtf8(reinterpret_cast<const std::uint8_t*>(value), -1, false);
  });
}

}  // extern "C"
