// The natives of com.vorx.net.sms: sending through the process's messaging layer, the ports
// the connections listen on, and the receiver thread's wait for the next message, which
// polls the inbox every five seconds and is woken at once by a send of this instance.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image_layout.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "layout/object_layout.h"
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

std::string latin1(k::Address string) {
  std::string text;
  for (char16_t c : k::stringCharacters(string)) text += c > 0xff ? '?' : static_cast<char>(c);
  return text;
}

template <class T>
T& field(k::Address object, std::uint32_t offset) {
  return *k::at<T>(object + offset);
}

}  // namespace

extern "C" {

// (number, sourcePort, destinationPort, encoding, text)
// @native com.vorx.net.sms.SmsConnectionImpl.sendText (Ljava/lang/String;IIILjava/lang/String;)I
std::int32_t brevanic_wma_sendText(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                   std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<5> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const k::Address number = args.referenceAt(0), text = args.referenceAt(4);
    if (number == 0 || text == 0) return wma::kSendError;
    const std::int32_t result = wma::processMessaging().sendText(
        latin1(number), args.intAt(1), args.intAt(2), args.intAt(3), k::stringCharacters(text));
    wakeReader();
    return result;
  });
}

// (number, sourcePort, destinationPort, encoding, data, length)
// @native com.vorx.net.sms.SmsConnectionImpl.sendBinary (Ljava/lang/String;III[BI)I
std::int32_t brevanic_wma_sendBinary(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                     std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<6> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const k::Address number = args.referenceAt(0), data = args.referenceAt(4);
    const std::int32_t length = args.intAt(5);
    if (number == 0 || data == 0 || length < 0 || length > k::at<k::ArrayHeader>(data)->length)
      return wma::kSendError;
    const std::uint8_t* bytes = k::at<std::uint8_t>(data + k::kArrayElementsOffset);
    const std::vector<std::uint8_t> copy(bytes, bytes + length);
    const std::int32_t result = wma::processMessaging().sendBinary(
        latin1(number), args.intAt(1), args.intAt(2), copy.data(), length);
    wakeReader();
    return result;
  });
}

// @native com.vorx.net.sms.SmsReceiverThread.registerPort (II)I
std::int32_t brevanic_wma_registerPort(std::int32_t port, std::int32_t) {
  return wma::processMessaging().registerPort(port) ? 1 : 0;
}

// @native com.vorx.net.sms.SmsReceiverThread.unregisterPort (II)V
void brevanic_wma_unregisterPort(std::int32_t port, std::int32_t) {
  wma::processMessaging().unregisterPort(port);
}

// @native com.vorx.net.sms.SmsReceiverThread.receiveNext ()I
std::int32_t brevanic_wma_receiveNext(k::Address self) {
  return k::guardedEntry(k::currentContext(), [&]() -> std::int32_t {
    k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
    std::optional<wma::ReceivedMessage> message = wma::processMessaging().receiveNext();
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
    return 1;
  });
}

}  // extern "C"

void brevanic::wma::endClassSide() {
  waitingReceiver = 0;
  processMessaging().endClassSide();
}
