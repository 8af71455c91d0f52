// The natives of com.vorx.net.sms: sending through the process's messaging layer, the ports
// the connections listen on (and hold while their queue is full), the receiver thread's
// wait for the next message, which polls the inbox every five seconds and is woken at once
// by a send of this instance, a port released, a message given back and the last port
// unregistered, and the messages the class side takes from the inbox or gives back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image_layout.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "upcall/process_queues.h"
#include "wma/class_messaging.h"
#include "wma/wma.h"

namespace k = brevanic::kernel;
namespace wma = brevanic::wma;
namespace receiver = brevanic::image::com_vorx_net_sms_SmsReceiverThread;

namespace {

constexpr std::int32_t kPollMs = 5000;

// The receiver thread's asynchronous call while it waits for a message; 0 for none.
k::Address waitingReceiver = 0;

void wakeReader() {
  if (waitingReceiver == 0) return;
  k::completeAsyncCall(waitingReceiver, 0);
  brevanic::upcall::vmWakeupEvent().set();
  waitingReceiver = 0;
}

template <class T>
T& field(k::Address object, std::uint32_t offset) {
  return *k::at<T>(object + offset);
}

}  // namespace

extern "C" {

// (number, sourcePort, destinationPort, encoding, text)
// @native com.vorx.net.sms.SmsConnectionImpl.sendText (Ljava/lang/String;IIILjava/lang/String;)I
k::NativeResult brevanic_wma_sendText(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) {
    const std::optional<std::string> number = k::suiteText(args.referenceAt(0));
    const k::Address text = args.referenceAt(4);
    if (!number || text == 0) return wma::kSendError;
    const std::int32_t result = wma::processMessaging().sendText(
        *number, args.intAt(1), args.intAt(2), args.intAt(3), k::stringCharacters(text));
    wakeReader();
    return result;
  });
}

// (number, sourcePort, destinationPort, encoding, data, length)
// @native com.vorx.net.sms.SmsConnectionImpl.sendBinary (Ljava/lang/String;III[BI)I
k::NativeResult brevanic_wma_sendBinary(k::NativeWords words) {
  return k::nativeCall<6>(words, [](const auto& args) {
    const std::optional<std::string> number = k::suiteText(args.referenceAt(0));
    const auto bytes = k::arrayRange<const std::uint8_t>(args.referenceAt(4), 0, args.intAt(5));
    if (!number || !bytes) return wma::kSendError;
    const std::vector<std::uint8_t> copy(bytes->begin(), bytes->end());
    const std::int32_t result = wma::processMessaging().sendBinary(
        *number, args.intAt(1), args.intAt(2), copy.data(), args.intAt(5));
    wakeReader();
    return result;
  });
}

// @native com.vorx.net.sms.SmsReceiverThread.registerPort (II)I
k::NativeResult brevanic_wma_registerPort(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t port = args.intAt(0);
    return wma::processMessaging().registerPort(port);
  });
}

// The receiver thread ends once no port is listened: the last unregistering wakes it.
// @native com.vorx.net.sms.SmsReceiverThread.unregisterPort (II)V
k::NativeResult brevanic_wma_unregisterPort(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t port = args.intAt(0);
    wma::processMessaging().unregisterPort(port);
    wakeReader();
  });
}

// @native com.vorx.net.sms.SmsReceiverThread.holdPort (I)V
k::NativeResult brevanic_wma_holdPort(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) { wma::processMessaging().holdPort(args.intAt(0)); });
}

// @native com.vorx.net.sms.SmsReceiverThread.releasePort (I)V
k::NativeResult brevanic_wma_releasePort(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    wma::processMessaging().releasePort(args.intAt(0));
    wakeReader();
  });
}

// (claims): each message that was handed over leaves the inbox; 0 entries are none.
// @native com.vorx.net.sms.SmsReceiverThread.take ([I)V
k::NativeResult brevanic_wma_take(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address claims = args.referenceAt(0);
    if (claims == 0) return;
    for (const std::int32_t claim : k::arrayElements<const std::int32_t>(claims))
      if (claim != 0) wma::processMessaging().take(claim);
  });
}

// (claims): each message that was handed over is found again by the next receiver.
// @native com.vorx.net.sms.SmsReceiverThread.giveBack ([I)V
k::NativeResult brevanic_wma_giveBack(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address claims = args.referenceAt(0);
    if (claims == 0) return;
    for (const std::int32_t claim : k::arrayElements<const std::int32_t>(claims))
      if (claim != 0) wma::processMessaging().giveBack(claim);
    wakeReader();
  });
}

// @native com.vorx.net.sms.SmsReceiverThread.receiveNext ()I
k::NativeResult brevanic_wma_receiveNext(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address self = args.referenceAt(0);
    k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
    wma::Messaging& messaging = wma::processMessaging();
    std::optional<wma::ReceivedMessage> message = messaging.receiveNext();
    if (!message && !messaging.listening()) return 0;
    if (!message) {
      waitingReceiver = call.event();
      call.waitFor(kPollMs);
      return 0;
    }
    if (waitingReceiver == call.event()) waitingReceiver = 0;
    // The thread object stays in place: its address is on this stack.
    const k::Address payload = k::kernel().heap->newArray(
        static_cast<std::int32_t>(message->payload.size()), k::kernel().classes.byteArray);
    std::copy(message->payload.begin(), message->payload.end(),
              k::at<std::uint8_t>(payload + k::kArrayElementsOffset));
    field<k::Address>(self, receiver::kField_payload) = payload;
    const k::Address address = field<k::Address>(self, receiver::kField_address);
    std::int32_t length = 0;
    if (address != 0) {
      length = std::min<std::int32_t>(static_cast<std::int32_t>(message->sender.size()),
                                      k::at<k::ArrayHeader>(address)->length);
      std::memcpy(k::at<std::uint8_t>(address + k::kArrayElementsOffset), message->sender.data(),
                  static_cast<std::size_t>(length));
    }
    field<std::int32_t>(self, receiver::kField_addressLength) = length;
    field<std::int32_t>(self, receiver::kField_sourcePort) = message->sourcePort;
    field<std::int32_t>(self, receiver::kField_destinationPort) = message->destinationPort;
    field<std::int32_t>(self, receiver::kField_type) = message->type;
    field<std::int32_t>(self, receiver::kField_reference) = message->reference;
    field<std::int32_t>(self, receiver::kField_sequence) = message->sequence;
    field<std::int32_t>(self, receiver::kField_total) = message->total;
    field<std::int64_t>(self, receiver::kField_time) = message->timeMs;
    field<std::int32_t>(self, receiver::kField_claim) = message->claim;
    return 1;
  });
}

}  // extern "C"

void brevanic::wma::endClassSide() {
  waitingReceiver = 0;
  processMessaging().endClassSide();
}
