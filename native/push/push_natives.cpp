// The natives of com.vorx.ams.session.PushDispatcher over the process's push list. Strings from
// class code cross as UTF-8 through kernel::suiteText: one holding an unpaired surrogate is
// refused (registered, matched or removed never); results are codes the class side turns
// into its exceptions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "net/socket_layer.h"
#include "platform/system_time.h"
#include "push/process_push.h"
#include "system/text_conversion.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace push = brevanic::push;

namespace {

// A suite's text as UTF-8; a null string is empty, and one with an unpaired surrogate is
// nothing.
std::optional<std::string> utf8(k::Address string) {
  if (string == 0) return std::string();
  return k::suiteText(string);
}

// A text of the list as a String: UTF-8, or Latin-1 for a line an older runtime wrote.
k::Address newListString(std::string_view text) {
  if (std::optional<std::u16string> chars = brevanic::system::utf8ToUtf16Exact(text))
    return k::newString(*chars);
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

// @native com.vorx.ams.session.PushDispatcher.pushRegister (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)I
k::NativeResult brevanic_push_register(k::NativeWords words) {
  return k::nativeCall<6>(words, [](const auto& args) -> std::int32_t {
    const std::optional<std::string> connection = utf8(args.referenceAt(0));
    const std::optional<std::string> filter = utf8(args.referenceAt(1));
    const std::optional<std::string> midlet = utf8(args.referenceAt(2));
    const std::optional<std::string> storageName = utf8(args.referenceAt(3));
    const std::optional<std::string> flags = utf8(args.referenceAt(4));
    if (!connection || !filter || !midlet || !storageName || !flags) return push::kRegisterNotPush;
    switch (push::processPushList().registerConnection(*connection, *filter, *midlet,
                                                       *storageName, *flags, args.intAt(5) != 0)) {
      case push::PushList::Registered::kDone: return push::kRegisterDone;
      case push::PushList::Registered::kBadPort: return push::kRegisterBadPort;
      case push::PushList::Registered::kNotPush: return push::kRegisterNotPush;
      case push::PushList::Registered::kInUse: return push::kRegisterInUse;
      case push::PushList::Registered::kTooLong: return push::kRegisterTooLong;
    }
    return push::kRegisterNotPush;
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushRegisterAlarm (JLjava/lang/String;Ljava/lang/String;Z)J
k::NativeResult brevanic_push_registerAlarm(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) -> std::int64_t {
    const std::int64_t time = args.longAt(0);
    const std::optional<std::string> midlet = utf8(args.referenceAt(2));
    const std::optional<std::string> storageName = utf8(args.referenceAt(3));
    if (args.intAt(4) == 0 || !midlet || !storageName) return time;
    return push::processPushList().registerAlarm(time, *midlet, *storageName);
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushUnregister (Ljava/lang/String;Ljava/lang/String;)I
k::NativeResult brevanic_push_unregister(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address connection = args.referenceAt(0);
    const k::Address storageName = args.referenceAt(1);
    const std::optional<std::string> connectionText = utf8(connection);
    const std::optional<std::string> name = utf8(storageName);
    if (!connectionText || !name) return push::kUnregisterNone;
    switch (push::processPushList().unregister(*connectionText, *name)) {
      case push::PushList::Unregistered::kNotRegistered: return push::kUnregisterNone;
      case push::PushList::Unregistered::kOtherSuite: return push::kUnregisterOtherSuite;
      case push::PushList::Unregistered::kRemoved: return push::kUnregisterRemoved;
    }
    return push::kUnregisterNone;
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushFlagSuite (Ljava/lang/String;Z)V
k::NativeResult brevanic_push_flagSuite(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address storageName = args.referenceAt(0);
    const std::int32_t replaced = args.intAt(1);
    if (const std::optional<std::string> name = utf8(storageName))
      push::processPushList().flagSuite(*name, replaced != 0);
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushCommit (Ljava/lang/String;ZZ)V
k::NativeResult brevanic_push_commit(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    const k::Address storageName = args.referenceAt(0);
    const std::int32_t activate = args.intAt(1);
    const std::int32_t apiMode = args.intAt(2);
    if (const std::optional<std::string> name = utf8(storageName))
      push::processPushList().commit(*name, activate != 0, apiMode != 0);
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushGetField (Ljava/lang/String;Ljava/lang/String;I)Ljava/lang/String;
k::NativeResult brevanic_push_getField(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) -> k::Address {
    const k::Address connection = args.referenceAt(0);
    const k::Address storageName = args.referenceAt(1);
    const std::int32_t field = args.intAt(2);
    const std::optional<std::string> connectionText = utf8(connection);
    const std::optional<std::string> name = utf8(storageName);
    if (!connectionText || !name) return 0;
    const std::optional<std::string> value =
        push::processPushList().getField(*connectionText, *name, field);
    return value ? newListString(*value) : 0;
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushConnectionOwner (Ljava/lang/String;)Ljava/lang/String;
k::NativeResult brevanic_push_connectionOwner(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address connection = args.referenceAt(0);
    const std::optional<std::string> connectionText = utf8(connection);
    if (!connectionText) return 0;
    const std::optional<std::string> owner = push::processPushList().ownerOf(*connectionText);
    return owner ? newListString(*owner) : 0;
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushEntryField (II)Ljava/lang/String;
k::NativeResult brevanic_push_entryField(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> k::Address {
    const std::int32_t handle = args.intAt(0);
    const std::int32_t field = args.intAt(1);
    const push::PushEntry* entry = push::processPushList().entry(handle);
    return entry == nullptr ? 0 : newListString(entry->field(field));
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushListHandles (ZZLjava/lang/String;[I)I
k::NativeResult brevanic_push_listHandles(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t available = args.intAt(0);
    const std::int32_t withAlarms = args.intAt(1);
    const k::Address storageName = args.referenceAt(2);
    const k::Address array = args.referenceAt(3);
    const std::optional<std::string> name = utf8(storageName);
    if (!name) return 0;
    return storeHandles(
        push::processPushList().listHandles(available != 0, withAlarms != 0, *name), array);
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushListAll ([I)I
k::NativeResult brevanic_push_listAll(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address array = args.referenceAt(0);
    return storeHandles(push::processPushList().listAll(), array);
  });
}

// The entry to dispatch, or 0: at once with immediate; otherwise the calling thread's
// asynchronous call waits until an event may have come (a listener's input, a registration,
// a save) or the nearest alarm's time. Entries dispatched before and not yet launched or
// released (their question stands) are not found again, and hold back no other.
// @native com.vorx.ams.session.PushDispatcher.pushWaitForEvent (Z)I
k::NativeResult brevanic_push_waitForEvent(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t immediate = args.intAt(0);
    push::PushList& list = push::processPushList();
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

// @native com.vorx.ams.session.PushDispatcher.pushLaunched (I)V
k::NativeResult brevanic_push_launched(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t handle = args.intAt(0);
    push::processPushList().launched(handle);
  });
}

// @native com.vorx.ams.session.PushDispatcher.pushRelease (I)V
k::NativeResult brevanic_push_release(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t handle = args.intAt(0);
    push::processPushList().release(handle);
  });
}

// The running suite's "socket://:port" takes the port's registration: its handle, or a
// kOpen... code.
// @native com.vorx.net.PushedSocketNotifier.open0 (Ljava/lang/String;Ljava/lang/String;)I
k::NativeResult brevanic_push_openSocket(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::optional<std::string> connection = utf8(args.referenceAt(0));
    const std::optional<std::string> storageName = utf8(args.referenceAt(1));
    if (!connection || !storageName) return push::kOpenNone;
    std::int32_t handle = 0;
    switch (push::processPushList().openForReader(*connection, *storageName, &handle)) {
      case push::PushList::Opened::kOpened: return handle;
      case push::PushList::Opened::kNone: return push::kOpenNone;
      case push::PushList::Opened::kOtherSuite: return push::kOpenOtherSuite;
      case push::PushList::Opened::kInUse: return push::kOpenInUse;
    }
    return push::kOpenNone;
  });
}

// The next accepted connection of the registration, as a socket of the socket layer that
// now belongs to the caller; the calling thread's asynchronous call waits until one comes.
// kAcceptClosed once the registration is closed or gone.
// @native com.vorx.net.PushedSocketNotifier.accept0 (I)I
k::NativeResult brevanic_push_acceptSocket(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
    const k::Address event = call.event();
    const std::int32_t socket = push::processPushList().takeAccepted(handle, [event] {
      k::completeAsyncCall(event, 0);
      brevanic::upcall::vmWakeupEvent().set();
    });
    if (socket != -1) return socket;
    call.waitFor(0);
    return push::kAcceptClosed;
  });
}

// @native com.vorx.net.PushedSocketNotifier.close0 (I)V
k::NativeResult brevanic_push_closeSocket(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    push::processPushList().detachReader(args.intAt(0));
  });
}

// The address the registration listens on (host order); 0 for every interface.
// @native com.vorx.net.PushedSocketNotifier.localAddress0 (I)I
k::NativeResult brevanic_push_socketAddress(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const push::PushEntry* entry = push::processPushList().entry(args.intAt(0));
    std::uint32_t address = 0;
    std::int32_t port = 0;
    if (entry == nullptr || entry->listener < 0 ||
        brevanic::net::processSocketLayer().getLocalAddress(entry->listener, &address, &port) != 0)
      return 0;
    return static_cast<std::int32_t>(address);
  });
}

}  // extern "C"
