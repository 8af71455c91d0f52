/*
 * Passes install URLs from the instance inbox to the application manager as queued events. create
 * publishes a new queue to the VM state and then to the inbox; destroy withdraws it from both
 * before the queue goes away. Both can be called repeatedly.
 */
#include "ams/ams_event_queue.h"

#include <optional>
#include <string>

#include "system/text_conversion.h"
#include "upcall/application_manager_event_posts.h"

namespace brevanic::ams {

namespace {

bool isDescriptorUrl(std::u16string_view url) {
  constexpr std::u16string_view kSuffix = u".jad";
  // Without this check the subtraction below would wrap for a short URL and substr would throw.
  if (url.size() < kSuffix.size()) return false;
  const std::u16string_view end = url.substr(url.size() - kSuffix.size());
  for (size_t i = 0; i < kSuffix.size(); ++i) {
    char16_t c = end[i];
    // Folds ASCII capitals only, enough for .JAD to match.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kSuffix[i]) return false;
  }
  return true;
}

}  // namespace

int32_t AmsEventQueue::create() {
  if (queue_ != nullptr) return 1;
  queue_ = queues_.createQueue(kEventQueueWords, kEventQueuePriority);
  if (queue_ == nullptr) return 0;
  state_.setApplicationManagerQueue(queue_);
  // Attached last, since postInstallRequest drops a URL that arrives while queue_ is null.
  inbox_.attachInstallReceiver([this](const std::string& url) { postInstallRequest(url); });
  return 1;
}

int32_t AmsEventQueue::destroy() {
  if (queue_ == nullptr) return 1;
  // Once both have let go, no post is under way.
  inbox_.attachInstallReceiver(nullptr);
  state_.setApplicationManagerQueue(nullptr);
  queues_.destroyQueue(queue_);
  queue_ = nullptr;
  return 1;
}

void AmsEventQueue::postInstallRequest(std::string_view url) {
  if (queue_ == nullptr || url.empty()) return;
  const std::optional<std::u16string> units = system::utf8ToUtf16Exact(url);
  if (!units) return;
  const std::u16string_view url16 = *units;
  // app.JAD travels in the first string, app.jar in the second.
  if (isDescriptorUrl(url16)) {
    upcall::postInstallRequest(*queue_, url16, u"");
  } else {
    upcall::postInstallRequest(*queue_, u"", url16);
  }
}

}  // namespace brevanic::ams
