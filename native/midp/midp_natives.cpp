// The natives of the MIDlet runtime's classes: the task object threads carry, the event
// loops' clock and platform requests.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "midp/url_requests.h"
#include "platform/clock.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace midp = brevanic::midp;

namespace {

// The browser opener the property names, or null.
const char* browserOpener() {
  return brevanic::system::processProperties().recorded("com.vorx.midp.browser");
}

}  // namespace

// @native com.vorx.midp.MIDletMap.currentTask ()Lcom/vorx/midp/MIDletMap;
extern "C" k::NativeResult brevanic_midp_currentTask(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    return k::ThreadScheduler::instance().currentTask();
  });
}

// @native com.vorx.midp.MIDletMap.setCurrentTask (Lcom/vorx/midp/MIDletMap;Z)V
extern "C" k::NativeResult brevanic_midp_setCurrentTask(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address task = args.referenceAt(0);
    k::ThreadScheduler::instance().setCurrentTask(task, args.intAt(1) != 0);
  });
}

// @native com.vorx.midp.MIDletMap.setTaskIsSuite (Lcom/vorx/midp/MIDletMap;Z)V
extern "C" k::NativeResult brevanic_midp_setTaskIsSuite(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address task = args.referenceAt(0);
    k::ThreadScheduler::instance().setTaskIsSuite(task, args.intAt(1) != 0);
  });
}

// @native com.vorx.midp.events.TimedEventLoop.monotonicMicros ()J
extern "C" k::NativeResult brevanic_midp_monotonicMicros(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int64_t {
    return brevanic::platform::monotonic_us();
  });
}

// A URL the class side checked and, for the browser, the user said yes to; one without a
// UTF-8 form (an unpaired surrogate) is refused before anything acts.
// @native com.vorx.midp.PlatformRequests.openUrl (Ljava/lang/String;)I
extern "C" k::NativeResult brevanic_midp_openUrl(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::optional<std::string> url = k::suiteText(args.referenceAt(0));
    if (!url) return 0;
    return midp::notifyPlatform(midp::kOpenUrl, *url, browserOpener());
  });
}

// 1 when the property names an opener that can be started.
// @native com.vorx.midp.PlatformRequests.browserAvailable ()Z
extern "C" k::NativeResult brevanic_midp_browserAvailable(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return midp::browserAvailable(browserOpener()) ? 1 : 0;
  });
}

// The browser on its own start page: 0 when it started, -1 otherwise.
// @native com.vorx.midp.PlatformRequests.openBrowser ()I
extern "C" k::NativeResult brevanic_midp_openBrowser(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    const char* opener = browserOpener();
    return midp::openBrowser(opener == nullptr ? std::string() : opener);
  });
}
