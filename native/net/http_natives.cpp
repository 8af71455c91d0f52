// The natives of com.vorx.net.http.HttpConnectionBase: the proxy settings of the data
// connection, and the proxy's credentials, which only the HTTP classes read (System.getProperty
// does not show them to suites).
#include <cstdint>

#include "kernel/calls/exception_support.h"
#include "kernel/strings/native_strings.h"
#include "net/data_connection.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace net = brevanic::net;

extern "C" {

// @native com.vorx.net.http.HttpConnectionBase.updateProxy ()V
void brevanic_net_updateProxy() {
  net::OPL_conn_acquire();
  net::OPL_conn_readProxySettings();
  net::OPL_conn_release();
}

// @native com.vorx.net.http.HttpConnectionBase.proxyCredential (I)Ljava/lang/String;
k::Address brevanic_net_proxyCredential(std::int32_t which) {
  return k::guardedEntry(k::currentContext(), [&]() -> k::Address {
    const char* value = brevanic::system::OPL_os_getProperty(
        which == 0 ? "com.sun.midp.io.http.proxy.login" : "com.sun.midp.io.http.proxy.password");
    return value == nullptr ? 0 : k::newStringFromUtf8(reinterpret_cast<const std::uint8_t*>(value), -1, false);
  });
}

}  // extern "C"
