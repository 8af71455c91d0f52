#include "runtime/vm_main.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "events/shared_event_queue.h"
#include "files/process_files.h"
#include "kernel/threads/thread_scheduler.h"
#include "media/media_layer.h"
#include "midp/url_requests.h"
#include "net/class_connections.h"
#include "platform/system_time.h"
#include "push/process_push.h"
#include "runloop/run_loop.h"
#include "runloop/services.h"
#include "runloop/timed_waiters.h"
#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "runtime/crash_handler.h"
#include "runtime/heap_area.h"
#include "runtime/vm_start.h"
#include "startup/instance_inbox.h"
#include "startup/stopped_command.h"
#include "system/property_store.h"
#include "system/text_conversion.h"
#include "uithread/ui_thread.h"
#include "upcall/process_queues.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "wma/class_messaging.h"

namespace brevanic::runtime {

namespace {

runloop::RunLoop::Mode modeFromEnvironment() {
  const char* value = std::getenv("BREVANIC_TEST_EXIT");
  return value != nullptr && std::strcmp(value, "1") == 0 ? runloop::RunLoop::Mode::testExit
                                                          : runloop::RunLoop::Mode::normal;
}

// The services around the class side: the UI thread, which a second instance's request to
// come to the front activates, the push registrations, the sockets a class side leaves,
// the media layer, whose players the end of the run loop releases, and the messaging
// layer's ports and wait. The 3D layer holds nothing yet, so its start and shutdown have
// nothing to do.
class ProcessServices final : public runloop::Services {
 public:
  ProcessServices(uithread::UiThread& ui, startup::InstanceInbox& inbox, const ImageClassSide& classSide)
      : ui_(ui), inbox_(inbox), classSide_(classSide) {}

  void startUiThread() override {
    ui_.start();
    // Class code asks whether a person sees the screen: a question nobody can see is not
    // put on it (the error dialogue is then only printed).
    if (ui_.windowId() != 0) system::processProperties().set("com.vorx.window", "on");
    inbox_.attachForegroundReceiver([this] { ui_.bringToFront(); });
    // A MIDlet's web URLs go to the main window, which asks before it opens them. The send
    // returns once the window has its copy.
    midp::setUrlHandoff([this](const std::string& url) {
      const window::Hwnd main = ui_.mainWindow();
      const std::optional<std::u16string> text = system::utf8ToUtf16Exact(url);
      if (main == window::kNoWindow || !text) return false;
      window::sendMessage(main, uithread::MainWindow::kUrlRequest,
                          reinterpret_cast<window::WParam>(&*text), 0);
      return true;
    });
  }
  void stopUiThread() override {
    midp::setUrlHandoff(nullptr);
    inbox_.attachForegroundReceiver(nullptr);
    // A plain runtime that ran neither the application manager nor a suite (a -jar or
    // -suite launch that failed) keeps its window until it is closed; one that ran either
    // has nothing left to show.
    if (programEntry().mainClassName == nullptr && !classSide_.ranSuite() && ui_.windowId() != 0)
      ui_.waitForClose();
    ui_.stop();
  }
  void loadPushList(bool listen) override { push::processPushList().load(listen); }
  void startPush() override { push::processPushList().startAll(); }
  void closeConnections() override { net::endClassSide(); }
  void revivePush() override { push::processPushList().reviveEntries(); }
  void shutdownMessaging() override { wma::endClassSide(); }
  void shutdownPush() override { push::processPushList().shutdown(); }
  void shutdownMedia() override { media::processMediaLayer().end(); }

 private:
  uithread::UiThread& ui_;
  startup::InstanceInbox& inbox_;
  const ImageClassSide& classSide_;
};

// The object heap: "-heapsize" (which the memory check demanded), whole pages of it; else all of
// the heap area.
std::uint32_t heapBytes(const startup::NativeOptions& options) {
  if (options.heapSize <= 0) return kHeapAreaBytes;
  return std::min(kHeapAreaBytes, static_cast<std::uint32_t>(options.heapSize) & ~0xFFFu);
}

// The screen as the options configure it, and the UI thread's window, the form window of the
// native screens, snapshots, signals and storage-card watch.
uithread::UiOptions uiOptions(const startup::NativeOptions& options) {
  window::screen().configure(options.screenSize ? options.screenSize->first : window::Screen::kDefaultWidth,
                             options.screenSize ? options.screenSize->second : window::Screen::kDefaultHeight,
                             options.orientation.value_or(0));
  uithread::UiOptions ui;
  ui.window = true;
  ui.scale = options.scale;
  ui.snapshotPath = options.snapshotPath;
  ui.signals = true;
  ui.cardRoot = files::processFileLayer().root().hostDirectory();
  ui.nativeForms = true;
  return ui;
}

}  // namespace

int runVm(startup::StartBlock& block) {
  // Only faults interrupt the VM thread, and they are reported.
  blockAsynchronousSignals();
  installCrashHandler();
  if (files::OPL_file_init() != files::kSuccess) {
    std::fprintf(stderr, "brevanic: cannot make the device root in the instance directory\n");
    startup::removeHostCopies(block);
    return 1;
  }
  const runloop::RunLoop::Mode mode = modeFromEnvironment();
  ImageClassSide classSide(programEntry(), runloop::processVmState(), heapBytes(block.options));
  runloop::RunLoop* loopInUse = nullptr;
  runloop::WakeupPath wakeupPath(upcall::vmWakeupEvent(), [&loopInUse] {
    if (loopInUse != nullptr) loopInUse->requestShutdown();
  });
  // Packed events go into the queue the class side registers, dropped while there is none.
  wakeupPath.registerQueue([](int32_t word) { events::processEventQueue().post(word); });
  uithread::UiThread ui(runloop::processVmState(), wakeupPath, system::processProperties(),
                        uithread::processPlatformServices(), uiOptions(block.options));
  runloop::RunLoop loop({classSide, runloop::processVmState(), runloop::processTimedWaiters(),
                         upcall::processUpcallQueues(), upcall::vmWakeupEvent(), ui.background(),
                         OPL_os_currentTimeMillis},
                        mode);
  loopInUse = &loop;
  kernel::ThreadScheduler::setRunLoopWakeup(&upcall::vmWakeupEvent());
  ProcessServices services(ui, startup::processInstanceInbox(), classSide);
  // The device's preinstall runs ahead of the command given; a failed one ends the program.
  if (!block.preinstall.empty()) loop.setFirstStart(block.preinstall);
  const int32_t status = loop.run(block.arguments, services);
  files::OPL_file_finalize();
  // A stop that came before the class side could start the command (or the preinstall, or
  // between the two) leaves it undone, and no install will use the host files brought in
  // for it: said, and the run fails.
  if (programEntry().mainClassName == nullptr && loop.shutdownRequested() &&
      !loop.argumentsStarted() && !classSide.commandFailed()) {
    const std::string reason = startup::stoppedCommandReason(block, !loop.firstStartDone());
    startup::removeHostCopies(block);
    if (!reason.empty()) {
      std::fprintf(stderr, "brevanic: %s\n", reason.c_str());
      return 1;
    }
  }
  // In the test exit mode an unusable suite is the program's failure to start (1); 4 is a
  // MIDlet's failure.
  // A snapshot that could not be written fails a run that went well otherwise.
  if (mode == runloop::RunLoop::Mode::testExit) {
    if (classSide.launchFailed()) return kNoMainStatus;
    return status == 0 && ui.snapshotFailed() ? 1 : status;
  }
  return classSide.commandFailed() || ui.snapshotFailed() ? 1 : 0;
}

}  // namespace brevanic::runtime
