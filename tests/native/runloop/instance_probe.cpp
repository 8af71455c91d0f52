// A first instance for the two-process hand-over tests: the real process start and run loop
// over a class side that only waits. Its application-manager queue is made once the file
// "go" exists in the instance directory, so install URLs handed over before that arrive
// while the instance is still starting. It prints every event the run loop delivers and
// ends when an install request has arrived.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ams/ams_event_queue.h"
#include "platform/instance_directory.h"
#include "platform/system_time.h"
#include "runloop/run_loop.h"
#include "startup/process_start.h"
#include "system/text_conversion.h"
#include "upcall/application_manager_event_posts.h"
#include "upcall/process_queues.h"

namespace {

using namespace brevanic;

class WaitingClassSide : public runloop::ClassSide {
 public:
  explicit WaitingClassSide(ams::AmsEventQueue& queue) : queue_(queue) {}

  void start(const std::vector<std::string>& arguments) override {
    std::printf("started with %zu arguments\n", arguments.size());
    std::fflush(stdout);
  }
  int32_t runThreads(int32_t) override {
    if (installed_) return kEnded;
    if (queue_.queue() == nullptr &&
        std::filesystem::exists(std::filesystem::path(platform::instance_directory()) / "go"))
      queue_.create();
    return 10;
  }
  int32_t exitStatus() override { return 0; }
  void end() override { queue_.destroy(); }
  bool deliver(upcall::UpcallEventReader& event) override {
    std::string line = "event " + std::to_string(event.eventId()) + "/" +
                       std::to_string(event.subCode());
    for (int32_t i = 0; i < event.argumentCount(); ++i) {
      const upcall::UpcallEventReader::Argument argument = event.nextArgument();
      if (argument.isString) {
        std::u16string units(static_cast<size_t>(argument.length), u'\0');
        event.readUnits(units.data());
        line += " [" + system::utf16ToUtf8String(units) + "]";
      } else {
        std::vector<int32_t> values(static_cast<size_t>(argument.length));
        event.readInts(values.data());
        for (int32_t value : values) line += " " + std::to_string(value);
      }
    }
    event.commit();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    installed_ = installed_ || event.subCode() == upcall::kEventInstallRequest;
    return true;
  }

 private:
  ams::AmsEventQueue& queue_;
  bool installed_ = false;
};

int runVm(startup::StartBlock& block) {
  ams::AmsEventQueue queue(upcall::processUpcallQueues(), runloop::processVmState(),
                           startup::processInstanceInbox());
  WaitingClassSide classSide(queue);
  static const std::atomic<int32_t> background{0};
  runloop::RunLoop loop({classSide, runloop::processVmState(), runloop::processTimedWaiters(),
                         upcall::processUpcallQueues(), upcall::vmWakeupEvent(), background,
                         OPL_os_currentTimeMillis},
                        runloop::RunLoop::Mode::testExit);
  runloop::Services none;
  return loop.run(block.arguments, none);
}

}  // namespace

int main(int argc, char** argv) {
  startup::ProcessSetup setup;
  setup.instanceDirectory = platform::instance_directory();
  setup.vmMain = runVm;
  return startup::startProcess(argc, argv, setup);
}
