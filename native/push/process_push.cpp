/*
 * Builds the single push list of the process and the socket listeners it depends on, both on the
 * first call, and hands out the same list from then on.
 */
#include "push/process_push.h"

#include <optional>
#include <string>

#include "files/process_files.h"
#include "net/socket_layer.h"
#include "push/socket_watch.h"
#include "runloop/timed_waiters.h"
#include "system/property_store.h"
#include "system/text_conversion.h"
#include "upcall/process_queues.h"

namespace brevanic::push {

namespace {

// The registrations file in the base folder, on the host; empty when the folder does not map.
std::string pushListPath() {
  const char* base = system::OPL_os_getBaseDir();
  const std::optional<std::u16string> folder =
      system::utf8ToUtf16Exact(base != nullptr ? base : "");
  if (!folder) return {};
  const std::optional<std::string> path =
      files::processFileLayer().root().map(*folder + u"/" + kPushListFileName);
  return path.value_or(std::string());
}

}  // namespace

PushList& processPushList() {
  // The listeners come first because the list takes a reference to them; attach then gives them
  // the list in return. Nothing here deletes either object, so no destructor runs while the
  // process exits.
  static SocketListeners* const listeners = new SocketListeners(
      net::processSocketLayer(), runloop::processTimedWaiters(), upcall::vmWakeupEvent());
  static PushList* const list = [] {
    auto* made = new PushList(pushListPath(), *listeners);
    listeners->attach(*made);
    return made;
  }();
  return *list;
}

}  // namespace brevanic::push
