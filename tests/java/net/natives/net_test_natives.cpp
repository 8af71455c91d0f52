// Test natives of the connection tests: net.TestProperties sets a system property of the
// process (the HTTP proxy, which a connection reads when it is made), as the registry would.
#include <cstdint>
#include <string>

#include "kernel/calls/native_call.h"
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
extern "C" k::NativeResult brevanic_net_test_setProperty(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address key = args.referenceAt(0);
    const k::Address value = args.referenceAt(1);
    brevanic::system::OPL_os_setProperty(latin1(key).c_str(), latin1(value).c_str());
  });
}
