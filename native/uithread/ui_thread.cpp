#include "uithread/ui_thread.h"

namespace brevanic::uithread {

void UiThread::start() {
  if (thread_.joinable()) return;
  closing_.store(false, std::memory_order_release);
  ready_.reset();
  ended_.reset();
  queue_.clear();
  thread_ = std::thread([this] { main(); });
  ready_.wait_for(kReadyWaitMs);
}

void UiThread::stop() {
  if (!thread_.joinable()) return;
  if (!closing_.exchange(true, std::memory_order_acq_rel)) post({MessageKind::close});
  if (ended_.wait_for(kStopWaitMs))
    thread_.join();
  else
    thread_.detach();
}

void UiThread::main() {
  looping_ = true;
  handle({MessageKind::create});
  ready_.set();
  while (looping_) handle(queue_.take());
  ended_.set();
}

void UiThread::handle(const WindowMessage& message) {
  switch (message.kind) {
    case MessageKind::create:
      break;
    case MessageKind::close:
      handle({MessageKind::destroy});
      break;
    case MessageKind::destroy:
      post({MessageKind::quit});
      // A window closed from outside asks the VM to shut down.
      if (!closing_.exchange(true, std::memory_order_acq_rel))
        wakeup_.post(runloop::WakeupPath::kShutdownRequest);
      break;
    case MessageKind::activate:
      activate(message.argument != 0);
      break;
    case MessageKind::quit:
      looping_ = false;
      break;
  }
}

void UiThread::activate(bool foreground) {
  if (properties_.get("TCKRunnerMIDP.URL") != nullptr) return;
  if (foreground) {
    background_.store(0, std::memory_order_release);
    state_.requestState(runloop::kRunning, 0);
    wakeup_.setWakeup();
    return;
  }
  state_.requestState(runloop::kPaused, 0);
  wakeup_.setWakeup();
  platform::Event(platform::Event::Reset::manual).wait_for(kPauseDeliveryMs);
  background_.store(1, std::memory_order_release);
}

}  // namespace brevanic::uithread
