#include "runtime/vm_main.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/process_files.h"
#include "kernel/thread_scheduler.h"
#include "platform/system_time.h"
#include "runloop/run_loop.h"
#include "runloop/timed_waiters.h"
#include "runloop/vm_state.h"
#include "runtime/crash_handler.h"
#include "runloop/wakeup_path.h"
#include "runtime/vm_start.h"
#include "startup/instance_inbox.h"
#include "system/property_store.h"
#include "uithread/ui_thread.h"
#include "upcall/process_queues.h"

namespace brevanic::runtime {

namespace {

runloop::RunLoop::Mode modeFromEnvironment() {
  const char* value = std::getenv("BREVANIC_TEST_EXIT");
  return value != nullptr && std::strcmp(value, "1") == 0 ? runloop::RunLoop::Mode::testExit
                                                          : runloop::RunLoop::Mode::normal;
}

}  // namespace

int runVm(startup::StartBlock& block) {
  // Only faults interrupt the VM thread, and they are reported.
  blockAsynchronousSignals();
  installCrashHandler();
  if (files::OPL_file_init() != files::kSuccess) {
    std::fprintf(stderr, "brevanic: cannot make the device root in the instance directory\n");
    return 1;
  }
  const runloop::RunLoop::Mode mode = modeFromEnvironment();
  ImageClassSide classSide(programEntry(), runloop::processVmState());
  runloop::RunLoop* loopInUse = nullptr;
  runloop::WakeupPath wakeupPath(upcall::vmWakeupEvent(), [&loopInUse] {
    if (loopInUse != nullptr) loopInUse->requestShutdown();
  });
  uithread::UiThread ui(runloop::processVmState(), wakeupPath, system::processProperties());
  runloop::RunLoop loop({classSide, runloop::processVmState(), runloop::processTimedWaiters(),
                         upcall::processUpcallQueues(), upcall::vmWakeupEvent(), ui.background(),
                         OPL_os_currentTimeMillis},
                        mode);
  loopInUse = &loop;
  kernel::ThreadScheduler::setRunLoopWakeup(&upcall::vmWakeupEvent());
  // A second instance's request to come to the front activates the main window.
  startup::InstanceInbox& inbox = startup::processInstanceInbox();
  const int32_t status = loop.run(
      block.arguments,
      [&] {
        ui.start();
        inbox.attachForegroundReceiver([&ui] { ui.post({uithread::MessageKind::activate, 1}); });
      },
      [&] {
        inbox.attachForegroundReceiver(nullptr);
        ui.stop();
      });
  files::OPL_file_finalize();
  return mode == runloop::RunLoop::Mode::testExit ? status : 0;
}

}  // namespace brevanic::runtime
