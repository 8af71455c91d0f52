// What second instances hand to the running one through the instance channel: requests to
// come to the front, and install URLs (data code 0x8002, the URL's UTF-8 bytes).
//
// The channel serves from the moment the single-instance lock is taken, long before the
// application manager can take an install request, so URLs that arrive before an install
// receiver is attached wait here, in order of arrival, and go to the receiver when it is
// attached. Requests to come to the front without a receiver are dropped: the process is
// still starting and comes to the front anyway.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instance_channel.h"

namespace brevanic::startup {

// The data code of an install URL.
constexpr uint32_t kInstallUrlDataCode = 0x8002;

class InstanceInbox {
 public:
  // Receivers run on the channel's thread, or on the attaching thread for waiting URLs,
  // with the inbox locked: they must be short and must not attach receivers.
  using InstallReceiver = std::function<void(const std::string& url)>;
  using ForegroundReceiver = std::function<void()>;

  // The channel's handler: answers 1 for a request to come to the front, 0 for data.
  // Data with another code is dropped.
  int32_t receive(const platform::InstanceMessage& message);

  // Hands over the URLs waiting, then every URL as it arrives; an empty receiver detaches,
  // and URLs wait again.
  void attachInstallReceiver(InstallReceiver receiver);
  void attachForegroundReceiver(ForegroundReceiver receiver);

 private:
  std::mutex mutex_;
  std::vector<std::string> waiting_;
  InstallReceiver installReceiver_;
  ForegroundReceiver foregroundReceiver_;
};

// The process's inbox, never destroyed.
InstanceInbox& processInstanceInbox();

}  // namespace brevanic::startup
