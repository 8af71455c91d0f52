// Test natives of the connection tests: net.TestProperties sets a system property of the
// process (the HTTP proxy, which a connection reads when it is made), as the registry would.
#include <cstdint>
#include <string>

#include "kernel/strings/native_strings.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;

namespace {

std::string latin1(k::Address string) {
  char buffer[512];
  k::getStringLatin1(string, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// @native net.TestProperties.set (Ljava/lang/String;Ljava/lang/String;)V
extern "C" void brevanic_net_test_setProperty(k::Address key, k::Address value) {
  brevanic::system::OPL_os_setProperty(latin1(key).c_str(), latin1(value).c_str());
}
