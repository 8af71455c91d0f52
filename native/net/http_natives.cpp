// The natives of com.vorx.net.http.HttpConnectionBase: the proxy settings of the data
// connection, the proxy's credentials, which only the HTTP classes read (System.getProperty
// does not show them to suites), and the property store's count of records, by which the
// class keeps the settings it read until a property is set.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "net/data_connection.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace net = brevanic::net;

extern "C" {

// Refreshes the proxy properties from the data connection; answers the count of records set
// in the property store, which changes whenever a property is set.
// @native com.vorx.net.http.HttpConnectionBase.updateProxy ()I
k::NativeResult brevanic_net_updateProxy(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    net::OPL_conn_acquire();
    net::OPL_conn_readProxySettings();
    net::OPL_conn_release();
    return static_cast<std::int32_t>(brevanic::system::processProperties().records());
  });
}

// The count of records set in the property store, as updateProxy answers it.
// @native com.vorx.net.http.HttpConnectionBase.propertyRecords ()I
k::NativeResult brevanic_net_propertyRecords(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return static_cast<std::int32_t>(brevanic::system::processProperties().records());
  });
}

// @native com.vorx.net.http.HttpConnectionBase.proxyCredential (I)Ljava/lang/String;
k::NativeResult brevanic_net_proxyCredential(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const std::int32_t which = args.intAt(0);
    const char* value = brevanic::system::OPL_os_getProperty(
        which == 0 ? "com.sun.midp.io.http.proxy.login" : "com.sun.midp.io.http.proxy.password");
    return value == nullptr ? 0 : k::newStringFromHostText(value);
  });
}

}  // extern "C"
