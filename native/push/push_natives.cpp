// The natives of com.vorx.ams.PushDispatcher over the process's push list. Strings from
// class code are kept as Latin-1 (characters outside 1..255 become '?'); results are codes
// the class side turns into its exceptions.
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/calls/async_native_call.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "layout/object_layout.h"
#include "platform/system_time.h"
#include "push/process_push.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace push = brevanic::push;

namespace {

// Answers of pushRegister and pushUnregister.
constexpr std::int32_t kRegistered = 0;
constexpr std::int32_t kBadPort = 1;
constexpr std::int32_t kNotPush = 2;
constexpr std::int32_t kInUse = 3;
constexpr std::int32_t kOtherSuite = 1;
constexpr std::int32_t kRemoved = 2;

std::string latin1(k::Address string) {
  std::string text;
  if (string == 0) return text;
  for (char16_t c : k::stringCharacters(string))
    text += c == 0 || c > 0xff ? '?' : static_cast<char>(c);
  return text;
}

k::Address newLatin1String(std::string_view text) {
  std::u16string chars;
  for (char c : text) chars += static_cast<char16_t>(static_cast<unsigned char>(c));
  return k::newString(chars);
}

// Stores the handles while the array has room; answers their count.
std::int32_t storeHandles(const std::vector<std::int32_t>& handles, k::Address array) {
  if (array != 0) {
    const auto length = static_cast<std::size_t>(k::at<k::ArrayHeader>(array)->length);
    auto* elements = k::at<std::int32_t>(array + k::kArrayElementsOffset);
    for (std::size_t i = 0; i < handles.size() && i < length; ++i) elements[i] = handles[i];
  }
  return static_cast<std::int32_t>(handles.size());
}

}  // namespace

extern "C" {

// @native com.vorx.ams.PushDispatcher.pushRegister (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)I
std::int32_t brevanic_push_register(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                    std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<6> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&]() -> std::int32_t {
    switch (push::processPushList().registerConnection(
        latin1(args.referenceAt(0)), latin1(args.referenceAt(1)), latin1(args.referenceAt(2)),
        latin1(args.referenceAt(3)), latin1(args.referenceAt(4)), args.intAt(5) != 0)) {
      case push::PushList::Registered::kDone: return kRegistered;
      case push::PushList::Registered::kBadPort: return kBadPort;
      case push::PushList::Registered::kNotPush: return kNotPush;
      case push::PushList::Registered::kInUse: return kInUse;
    }
    return kNotPush;
  });
}

// @native com.vorx.ams.PushDispatcher.pushRegisterAlarm (JLjava/lang/String;Z)J
std::int64_t brevanic_push_registerAlarm(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                         std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<4> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&]() -> std::int64_t {
    const std::int64_t time = args.longAt(0);
    const std::string text = latin1(args.referenceAt(2));
    if (args.intAt(3) == 0) return time;
    return push::processPushList().registerAlarm(time, text);
  });
}

// @native com.vorx.ams.PushDispatcher.pushUnregister (Ljava/lang/String;Ljava/lang/String;)I
std::int32_t brevanic_push_unregister(k::Address connection, k::Address storageName) {
  return k::guardedEntry(k::currentContext(), [&]() -> std::int32_t {
    switch (push::processPushList().unregister(latin1(connection), latin1(storageName))) {
      case push::PushList::Unregistered::kNotRegistered: return 0;
      case push::PushList::Unregistered::kOtherSuite: return kOtherSuite;
      case push::PushList::Unregistered::kRemoved: return kRemoved;
    }
    return 0;
  });
}

// @native com.vorx.ams.PushDispatcher.pushFlagSuite (Ljava/lang/String;Z)V
void brevanic_push_flagSuite(k::Address storageName, std::int32_t replaced) {
  k::guardedEntry(k::currentContext(), [&] {
    push::processPushList().flagSuite(latin1(storageName), replaced != 0);
  });
}

// @native com.vorx.ams.PushDispatcher.pushCommit (Ljava/lang/String;ZZ)V
void brevanic_push_commit(k::Address storageName, std::int32_t activate, std::int32_t apiMode) {
  k::guardedEntry(k::currentContext(), [&] {
    push::processPushList().commit(latin1(storageName), activate != 0, apiMode != 0);
  });
}

// @native com.vorx.ams.PushDispatcher.pushGetField (Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/String;
k::Address brevanic_push_getField(k::Address connection, k::Address storageName,
                                  std::int32_t field) {
  return k::guardedEntry(k::currentContext(), [&]() -> k::Address {
    const std::optional<std::string> value =
        push::processPushList().getField(latin1(connection), latin1(storageName), field);
    return value ? newLatin1String(*value) : 0;
  });
}

// @native com.vorx.ams.PushDispatcher.pushConnectionOwner (Ljava/lang/String;)Ljava/lang/String;
k::Address brevanic_push_connectionOwner(k::Address connection) {
  return k::guardedEntry(k::currentContext(), [&]() -> k::Address {
    const std::optional<std::string> owner = push::processPushList().ownerOf(latin1(connection));
    return owner ? newLatin1String(*owner) : 0;
  });
}

// @native com.vorx.ams.PushDispatcher.pushEntryField (II)Ljava/lang/String;
k::Address brevanic_push_entryField(std::int32_t handle, std::int32_t field) {
  return k::guardedEntry(k::currentContext(), [&]() -> k::Address {
    const push::PushEntry* entry = push::processPushList().entry(handle);
    return entry == nullptr ? 0 : newLatin1String(entry->field(field));
  });
}

// @native com.vorx.ams.PushDispatcher.pushListHandles (ZZLjava/lang/String;[I)I
std::int32_t brevanic_push_listHandles(std::int32_t available, std::int32_t withAlarms,
                                       k::Address storageName, k::Address array) {
  return k::guardedEntry(k::currentContext(), [&]() -> std::int32_t {
    const std::string name = latin1(storageName);
    return storeHandles(
        push::processPushList().listHandles(available != 0, withAlarms != 0, name), array);
  });
}

// @native com.vorx.ams.PushDispatcher.pushListAll ([I)I
std::int32_t brevanic_push_listAll(k::Address array) {
  return k::guardedEntry(k::currentContext(), [&]() -> std::int32_t {
    return storeHandles(push::processPushList().listAll(), array);
  });
}

// The entry to dispatch, or 0: at once while another entry is dispatched or with
// immediate; otherwise the calling thread's asynchronous call waits until an event may have
// come (a listener's input, a registration, a save) or the nearest alarm's time.
// @native com.vorx.ams.PushDispatcher.pushWaitForEvent (Z)I
std::int32_t brevanic_push_waitForEvent(std::int32_t immediate) {
  return k::guardedEntry(k::currentContext(), [&]() -> std::int32_t {
    push::PushList& list = push::processPushList();
    if (list.dispatched() != nullptr) return 0;
    k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
    const k::Address event = call.event();
    list.setDispatcherWaiter([event] {
      k::completeAsyncCall(event, 0);
      brevanic::upcall::vmWakeupEvent().set();
    });
    push::PushEntry* found = nullptr;
    const std::int32_t next = list.nextEvent(&found, immediate != 0, OPL_os_currentTimeMillis());
    if (next == push::PushList::kFound) {
      found->dispatch = push::kDispatched;
      list.setDispatched(found);
      list.setDispatcherWaiter(nullptr);
      return found->handle;
    }
    if (immediate != 0) {
      list.setDispatcherWaiter(nullptr);
      return 0;
    }
    call.waitFor(next > 0 ? next : 0);
    return 0;
  });
}

// @native com.vorx.ams.PushDispatcher.pushLaunched (I)V
void brevanic_push_launched(std::int32_t handle) {
  k::guardedEntry(k::currentContext(), [&] { push::processPushList().launched(handle); });
}

// @native com.vorx.ams.PushDispatcher.pushRelease (I)V
void brevanic_push_release(std::int32_t handle) {
  k::guardedEntry(k::currentContext(), [&] { push::processPushList().release(handle); });
}

}  // extern "C"
