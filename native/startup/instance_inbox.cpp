/*
 * Passes messages from other instances to the attached receivers, with one mutex guarding both
 * receivers and the URLs that wait for one.
 */
#include "startup/instance_inbox.h"

namespace brevanic::startup {

int32_t InstanceInbox::receive(const platform::InstanceMessage& message) {
  std::lock_guard lock(mutex_);
  if (message.kind == platform::InstanceMessage::Kind::foreground) {
    if (foregroundReceiver_)
      foregroundReceiver_();
    return 1;
  }
  if (message.code == kInstallUrlDataCode) {
    if (installReceiver_)
      installReceiver_(message.data);
    else
      waiting_.push_back(message.data);
  }
  return 0;
}

void InstanceInbox::attachInstallReceiver(InstallReceiver receiver) {
  std::lock_guard lock(mutex_);
  installReceiver_ = std::move(receiver);
  if (!installReceiver_)
    return;
  // Still under the lock, so a URL arriving now blocks in receive and cannot overtake the older
  // ones.
  for (const std::string& url : waiting_)
    installReceiver_(url);
  waiting_.clear();
}

void InstanceInbox::attachForegroundReceiver(ForegroundReceiver receiver) {
  std::lock_guard lock(mutex_);
  foregroundReceiver_ = std::move(receiver);
}

InstanceInbox& processInstanceInbox() {
  // Held by pointer, so no destructor runs at exit while the channel's thread may still call in.
  static InstanceInbox* const inbox = new InstanceInbox;
  return *inbox;
}

}  // namespace brevanic::startup
