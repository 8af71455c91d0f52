#include "runtime/vm_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <string>

#include "codemap/image_maps.h"
#include "events/shared_event_queue.h"
#include "files/file_codes.h"
#include "files/process_files.h"
#include "graphics/image_budget.h"
#include "image_layout.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/classes/class_code_cleaner.h"
#include "kernel/classes/class_initialization.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/code_owner.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/collector_start.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/heap/native_memory.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "kernel/threads/vm_exit.h"
#include "kernel/threads/waitable_event.h"
#include "lang/event_delivery.h"
#include "lang/exception_trace.h"
#include "lang/frame_description.h"
#include "lang/identity_hashes.h"
#include "lang/uncaught_exception.h"
#include "layout/object_layout.h"
#include "platform/clock.h"
#include "runtime/heap_area.h"
#include "runtime/running_suite.h"
#include "startup/shown_text.h"
#include "suites/suite_installer.h"
#include "system/console.h"
#include "system/text_conversion.h"

// End of the image's writable data (the image builder's label).
extern "C" char ci_image_data_end[];
// MidletLauncher.main(String[]), which runs a MIDlet of the suite.
extern "C" char ci_m_com_vorx_ams_MidletLauncher__main___7_3Ljava_lang_String_4_8V[];
// Main.main(String[]), the application manager's class side.
extern "C" char ci_m_com_vorx_ams_Main__main___7_3Ljava_lang_String_4_8V[];
// SuiteLauncher.launch(String, boolean): makes the suite of the JAR at a device path live,
// compiled into memory or through its compiled-code store.
extern "C" char ci_m_com_vorx_suite_SuiteLauncher__launch___7Ljava_lang_String_4Z_8V[];

namespace brevanic::runtime {

// Members of ImageClassSide::Run, so not of the file's anonymous namespace.
struct MainThreadWork {
  ProgramEntry program;
  std::vector<std::string> arguments;
  int status = 0;
  std::string mainName = {};  // a suite's main class
  bool ranManager = false;
  // The line is the application manager's (no program, no launch): it takes part in the
  // run-state hand-shake once its main runs, so a stop that comes while the initialisers
  // still run waits for it, and it says what became of its command.
  bool forManager = false;
  bool ranMidlet = false;  // a MIDlet class given to "-jar"/"-suite", run by the manager
  bool launchFailed = false;  // the suite given to "-jar"/"-suite" could not run
};

// The platform tells the class side of each run-state request through this listener: it
// signals the start-up object's run-state event (VMStartup.getRunStateEvent) with the state
// as result B, from whichever OS thread made the request.
struct RunStateListener : runloop::VmState::Listener {
  void signal(int32_t state) override {
    kernel::signalFromAnyThread(event, kernel::ResultWord::kB, state);
  }
  kernel::Address event = 0;  // pinned
};

namespace {

using kernel::Address;
using kernel::addressOf;

constexpr std::uint32_t kKernelStackBytes = 256 * 1024;
constexpr std::int32_t kMainThreadPriority = 5;

Address classAddress(const kernel::ClassRecord& record) { return addressOf(&record); }

// The plain runtime's "-jar JAR CLASS ..." or "-suite JAR CLASS ...": a suite launched
// without the manager's command line.
bool launchesSuite(const MainThreadWork& work) {
  return work.program.mainClassName == nullptr && work.arguments.size() >= 3 &&
         (work.arguments[0] == "-jar" || work.arguments[0] == "-suite");
}

kernel::KernelClasses imageKernelClasses() {
  kernel::KernelClasses c;
  c.nullPointerException = classAddress(ci_class_java_lang_NullPointerException);
  c.arithmeticException = classAddress(ci_class_java_lang_ArithmeticException);
  c.arrayIndexOutOfBoundsException = classAddress(ci_class_java_lang_ArrayIndexOutOfBoundsException);
  c.arrayStoreException = classAddress(ci_class_java_lang_ArrayStoreException);
  c.classCastException = classAddress(ci_class_java_lang_ClassCastException);
  c.error = classAddress(ci_class_java_lang_Error);
  c.noClassDefFoundError = classAddress(ci_class_java_lang_NoClassDefFoundError);
  c.negativeArraySizeException = classAddress(ci_class_java_lang_NegativeArraySizeException);
  c.outOfMemoryError = classAddress(ci_class_java_lang_OutOfMemoryError);
  c.runtimeException = classAddress(ci_class_java_lang_RuntimeException);
  c.illegalArgumentException = classAddress(ci_class_java_lang_IllegalArgumentException);
  c.illegalMonitorStateException = classAddress(ci_class_java_lang_IllegalMonitorStateException);
  c.illegalThreadStateException = classAddress(ci_class_java_lang_IllegalThreadStateException);
  c.stackOverflowMemoryError = classAddress(ci_class_com_vorx_vm_StackOverflowMemoryError);
  c.lockRecord = classAddress(ci_class_com_vorx_vm_LockRecord);
  c.vmThread = classAddress(ci_class_com_vorx_vm_VMThread);
  c.waitableEvent = classAddress(ci_class_com_vorx_vm_WaitableEvent);
  c.byteArray = classAddress(ci_class__3B);
  c.stackTraceRecord = classAddress(ci_class_com_vorx_vm_StackTraceRecord);
  c.string = classAddress(ci_class_java_lang_String);
  c.charArray = classAddress(ci_class__3C);
  c.stringIndexOutOfBoundsException =
      classAddress(ci_class_java_lang_StringIndexOutOfBoundsException);
  c.indexOutOfBoundsException = classAddress(ci_class_java_lang_IndexOutOfBoundsException);
  c.ioException = classAddress(ci_class_java_io_IOException);
  return c;
}

// A class of the running suite that failed to load throws its error when looked up.
void throwLoadError(std::u16string_view name) {
  const suites::LoadedSuite* suite = runningSuite();
  if (suite == nullptr) return;
  const suites::FailedClass* failed = suite->failure(name);
  if (failed == nullptr) return;
  // The message is class-file text (the compile's names), read as such.
  const Address message = kernel::newStringFromUtf8(
      reinterpret_cast<const std::uint8_t*>(failed->message.c_str()), -1, false);
  kernel::throwObject(kernel::exceptionByName(
      failed->kind == suites::FailureKind::NoClassDefFoundError ? u"java/lang/NoClassDefFoundError"
                                                                : u"java/lang/Error",
      message));
}

// The image class of a dotted name, else the running suite's. An array class ("[LX;",
// "[[I") that neither has is made for the running suite when its element class exists.
Address lookupClass(std::u16string_view name) {
  Address table = ci_header.classTable;
  const auto& array = *kernel::at<kernel::ArrayHeader>(table);
  for (std::int32_t i = 0; i < array.length; ++i) {
    Address record = kernel::wordAt(table + sizeof(kernel::ArrayHeader) + 4 * i);
    if (record == 0) continue;
    Address className = kernel::classRecordAt(record).name;
    if (className != 0 && kernel::stringCharacters(className) == name) return record;
  }
  suites::LoadedSuite* suite = runningSuite();
  if (suite == nullptr) return 0;
  if (Address record = suite->find(name)) return record;
  if (name.size() < 2 || name[0] != u'[' || name.find_first_not_of(u'[') > 255) return 0;
  Address element = 0;
  if (name[1] == u'[') {
    element = lookupClass(name.substr(1));
  } else if (name[1] == u'L' && name.back() == u';' && name.size() > 3) {
    const std::u16string_view elementName = name.substr(2, name.size() - 3);
    if (elementName[0] == u'[') return 0;
    throwLoadError(elementName);
    element = lookupClass(elementName);
  }
  if (element == 0 || kernel::isPrimitiveClass(kernel::classRecordAt(element)) ||
      !kernel::isVisible(element))
    return 0;
  return suites::makeArrayClass(*suite, suiteTarget(), name, element);
}

[[noreturn]] void startFailure(const char* what, const char* reason) {
  std::fprintf(stderr, "brevanic: %s: %s\n", what, reason);
  std::fflush(stderr);
  std::_Exit(1);
}

// Whether the class record is a subclass of MIDlet.
bool isMidletClass(Address record) {
  const Address midlet = classAddress(ci_class_javax_microedition_midlet_MIDlet);
  for (Address r = record; r != 0; r = kernel::classRecordAt(r).superclass) {
    if (r == midlet) return true;
  }
  return false;
}

// The launch of a suite by the stand-in for the application manager: "-jar <JAR> <main
// class> [arguments]" compiles the JAR (a device path) into memory, "-suite <JAR> <main
// class> [arguments]" goes through its compiled-code store; then the main class's public
// static void main(String[]) runs with the arguments that follow. A main class without
// one that is a MIDlet is run as a MIDlet instead (com.vorx.ams.MidletLauncher). False,
// with the failed command's status set, when the suite cannot run: the program ends, and
// the application manager does not start in its place.
bool launchSuite(kernel::ExecutionContext& context, MainThreadWork& work) {
  const bool throughStore = work.arguments[0] == "-suite";
  const std::string jarPath = work.arguments[1];
  const std::string mainName = work.arguments[2];
  work.arguments.erase(work.arguments.begin(), work.arguments.begin() + 3);
  auto fail = [&](const std::string& problem) {
    std::fprintf(stderr, "brevanic: %s\n", problem.c_str());
    std::fflush(stderr);
    work.status = kFailedCommandStatus;
    work.launchFailed = true;
    return false;
  };
  // The JAR is named by its device path: a path of this computer (or a folder) is said to
  // be one before anything tries to open it.
  const std::optional<std::u16string> device = system::utf8ToUtf16Exact(jarPath);
  if (!device || files::processFileLayer().getType(*device) != files::kTypeFile) {
    std::string root = files::processFileLayer().root().hostDirectory();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return fail(std::string(throughStore ? "-suite " : "-jar ") + startup::shownText(jarPath) +
                ": no such file in the device; the JAR is named by its device path (the device "
                "root is " + startup::shownText(root) + ", so " + startup::shownText(root) +
                "/app.jar is /app.jar)");
  }
  const Address launch = addressOf(ci_m_com_vorx_suite_SuiteLauncher__launch___7Ljava_lang_String_4Z_8V);
  const kernel::JavaCall call =
      kernel::callJava(context, launch,
                       {kernel::newStringFromHostText(jarPath), throughStore ? 1u : 0u});
  if (call.thrown != 0) {
    lang::reportUncaughtException(context, call.thrown);
    return fail(startup::shownText(jarPath) + ": the suite cannot run");
  }
  const suites::LoadedSuite* suite = runningSuite();
  const std::u16string dotted = kernel::hostTextCharacters(mainName);
  work.mainName = mainName;
  work.program.mainClassName = work.mainName.c_str();
  work.program.mainClass = suite != nullptr ? suite->find(dotted) : 0;
  if (work.program.mainClass == 0) return fail("main class not found: " + startup::shownText(mainName));
  work.program.mainMethod = suite->mainMethod(work.program.mainClass);
  if (work.program.mainMethod == 0 && isMidletClass(work.program.mainClass)) {
    work.arguments.insert(work.arguments.begin(), mainName);
    work.program.mainClass = classAddress(ci_class_com_vorx_ams_MidletLauncher);
    work.program.mainMethod = addressOf(ci_m_com_vorx_ams_MidletLauncher__main___7_3Ljava_lang_String_4_8V);
    work.ranMidlet = true;
  }
  if (work.program.mainMethod == 0)
    return fail(startup::shownText(mainName) +
                " has no method public static void main(String[])");
  return true;
}


// The String[] of main's arguments.
Address argumentArray(const std::vector<std::string>& arguments) {
  kernel::NativeHandles handles;
  Address array = 0;
  handles.hold(array) = kernel::kernel().heap->newArray(
      static_cast<std::int32_t>(arguments.size()), classAddress(ci_class__3Ljava_lang_String_4));
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Address string = kernel::newStringFromHostText(arguments[i]);
    kernel::wordAt(array + kernel::kArrayElementsOffset + 4 * static_cast<std::uint32_t>(i)) =
        string;
  }
  return array;
}

// Why the program cannot start: its main class is missing, or the class does not itself
// declare a public static void main(String[]) (an instance method, one that is not public,
// returns something or is only inherited does not count). Empty when it can.
std::string mainProblem(const ProgramEntry& program) {
  const std::string name = startup::shownText(program.mainClassName);
  if (program.mainClass == 0) return "main class not found: " + name;
  const std::string noMain = name + " has no method public static void main(String[])";
  if (program.mainMethod == 0) return noMain;
  const kernel::ClassRecord& c = kernel::classRecordAt(program.mainClass);
  const auto* methods = kernel::at<kernel::MethodRecord>(program.mainClass + sizeof(kernel::ClassRecord));
  static constexpr std::string_view kMain = "main";
  for (std::uint32_t i = 0; i < kernel::methodRecordCount(c); ++i) {
    const kernel::MethodRecord& m = methods[i];
    std::span<const std::uint8_t> methodName =
        kernel::imageName(ci_header.methodNameTable, m.key & 0xFFFF);
    if (m.code != program.mainMethod ||
        !std::equal(methodName.begin(), methodName.end(), kMain.begin(), kMain.end())) {
      continue;
    }
    constexpr std::uint32_t kPublicStatic = kernel::method_flags::kPublic | kernel::method_flags::kStatic;
    return (m.flags & kPublicStatic) == kPublicStatic ? std::string() : noMain;
  }
  return noMain;
}

// Runs one piece of class code; false when an exception left it, which is then reported
// as the thread's uncaught exception.
bool runToEnd(kernel::ExecutionContext& context, Address code, std::uint32_t argument = 0) {
  kernel::JavaCall call = kernel::callJava(context, code, {argument});
  if (call.thrown != 0) lang::reportUncaughtException(context, call.thrown);
  return call.thrown == 0;
}

void mainThreadBody(void* argument) {
  auto& work = *static_cast<MainThreadWork*>(argument);
  kernel::ExecutionContext& context = kernel::currentContext();
  if (work.program.mainClassName != nullptr) {
    const std::string problem = mainProblem(work.program);
    if (!problem.empty()) {
      std::fprintf(stderr, "brevanic: %s\n", problem.c_str());
      std::fflush(stderr);
      work.status = kNoMainStatus;
      return;
    }
  }
  for (Address list = ci_header.staticInitializers; kernel::wordAt(list) != 0; list += 4) {
    if (!runToEnd(context, kernel::wordAt(list))) {
      work.status = kUncaughtExceptionStatus;
      return;
    }
  }
  for (const std::string& argument : work.arguments) {
    if (argument == "-Xexcept") kernel::kernel().throwReporter = lang::traceThrow;
  }
  if (launchesSuite(work)) {
    if (!launchSuite(context, work)) return;
  } else if (work.program.mainClassName == nullptr) {
    // The application manager takes the options, or the state an earlier class side kept,
    // or runs the test runner that "-tck" asked for; with none of them it shows its list.
    work.program.mainClass = classAddress(ci_class_com_vorx_ams_Main);
    work.program.mainMethod = addressOf(ci_m_com_vorx_ams_Main__main___7_3Ljava_lang_String_4_8V);
    work.ranManager = true;
  }
  if (work.program.mainMethod == 0) return;
  Address arguments = 0;
  Address thrown = 0;
  std::optional<kernel::ThrowRequest> request;
  try {
    kernel::ensureInitialized(context, work.program.mainClass);
    arguments = argumentArray(work.arguments);
  } catch (const kernel::JavaThrow& raised) {
    thrown = raised.throwable;
  } catch (const kernel::ThrowRequest& raised) {
    request = raised;
  }
  // Class code runs outside the handlers: it may switch threads.
  if (request) thrown = kernel::exceptionFor(*request);
  if (thrown != 0) {
    lang::reportUncaughtException(context, thrown);
    work.status = kUncaughtExceptionStatus;
    return;
  }
  if (!runToEnd(context, work.program.mainMethod, arguments)) work.status = kUncaughtExceptionStatus;
}

runloop::ClassRunState* runningRunState = nullptr;

}  // namespace

runloop::ClassRunState& classRunState() { return *runningRunState; }

std::vector<int32_t>& compilerPairs() {
  static std::vector<int32_t> pairs;
  return pairs;
}

// One started class side: the heap over the heap area, the collector, the VM thread's own
// context as the native thread, and the scheduler with the main thread.
struct ImageClassSide::Run {
  Run(const ProgramEntry& program, const std::vector<std::string>& arguments,
      runloop::VmState& platformState, std::uint32_t heapBytes)
      : provider(moveMode ? heapBytes / 2 : heapBytes), heap(provider),
        work{program, arguments},
        runState(platformState, [] { kernel::ThreadScheduler::instance().wakeNative(); }) {}

  const bool moveMode = kernel::parseGcTorture(std::getenv(kernel::kGcTortureVariable)).mode ==
                        kernel::GcTortureMode::kMove;
  HeapAreaProvider provider;
  kernel::Heap heap;
  kernel::ClassCodeCleaner cleaner{classAddress(ci_class_com_vorx_vm_NativeResource)};
  std::unique_ptr<kernel::CollectorServices> collector;
  kernel::ExecutionContext nativeContext;
  kernel::KernelStack nativeStack{kKernelStackBytes};
  std::unique_ptr<kernel::ThreadScheduler> scheduler;
  MainThreadWork work;
  RunStateListener listener;
  runloop::ClassRunState runState;
};

ImageClassSide::ImageClassSide(const ProgramEntry& program, runloop::VmState& platformState,
                               std::uint32_t heapBytes)
    : heapBytes_(heapBytes), program_(program), platformState_(platformState) {
  kernel::Kernel& k = kernel::kernel();
  k.imageHeader = addressOf(&ci_header);
  k.classes = imageKernelClasses();
  k.lookupClass = lookupClass;
  k.throwLoadError = throwLoadError;
  lang::setCodeDescriber([](Address address) -> std::optional<std::u16string> {
    const suites::LoadedSuite* suite = runningSuite();
    return suite != nullptr ? suite->describe(address) : std::nullopt;
  });
  if (const char* error = codemap::registerImageMaps(k.codeMaps, ci_header.codeRegionTrailer))
    startFailure("unsound code map in the class image", error);
  const auto* first = reinterpret_cast<const std::uint8_t*>(&ci_header);
  builtImage_.assign(first, reinterpret_cast<const std::uint8_t*>(ci_image_data_end));
}

ImageClassSide::~ImageClassSide() {
  if (run_) end();
}

void ImageClassSide::start(const std::vector<std::string>& arguments) {
  if (imageUsed_) std::memcpy(&ci_header, builtImage_.data(), builtImage_.size());
  imageUsed_ = true;
  kernel::Kernel& k = kernel::kernel();
  k.throwReporter = nullptr;
  lang::restartIdentityHashes();
  run_ = std::make_unique<Run>(program_, arguments, platformState_, heapBytes_);
  run_->work.forManager = program_.mainClassName == nullptr && !launchesSuite(run_->work);
  kernel::Heap& heap = run_->heap;
  heap.initialize({addressOf(&ci_header), addressOf(&ci_vtable_java_lang_Object),
                   k.classes.outOfMemoryError});
  heap.setThrowPointRecorder(kernel::recordThrowPoint);
  k.heap = &heap;
  // Over its limit the image budget collects (the clean-ups of dead images give their
  // surfaces back), then collects and compacts, before it refuses a surface.
  graphics::setImageBudgetHeapControl(&kernel::nativeHeapControl);

  namespace ref = image::java_lang_ref_Reference;
  namespace str = image::java_lang_String;
  k.runtimeInternTableSlot = ci_header.staticDataStart + str::kStatic_internTable;
  run_->collector = std::make_unique<kernel::CollectorServices>(
      k, kernel::CollectorImage{classAddress(ci_class_java_lang_ref_Reference),
                                ci_header.staticDataStart + ref::kStatic_head,
                                ci_header.referenceStaticsStart, ci_header.referenceStaticsEnd,
                                ref::kField_referent, ref::kField_next,
                                ci_header.staticDataStart + str::kStatic_internTable,
                                str::kField_internNext});
  run_->collector->collector().setCleaner(&run_->cleaner);
  // The move torture mode moves every object from one half of the area to the other.
  if (run_->moveMode) heap.addSegment(kHeapAreaAddress + kHeapAreaBytes / 2, heapBytes_ / 2, false);

  kernel::ExecutionContext& nativeContext = run_->nativeContext;
  run_->nativeStack.attach(nativeContext);
  kernel::brevanic_currentContext = &nativeContext;
  kernel::preallocateErrors();
  kernel::kernelRoot(kernel::KernelRoot::kLockSideTable) = heap.newArray(
      static_cast<std::int32_t>(ci_header.lockSideTableSlots), classAddress(ci_class__3Ljava_lang_Object_4));

  kernel::clearExitRequest();
  compilerPairs().clear();
  run_->scheduler = std::make_unique<kernel::ThreadScheduler>();
  run_->listener.event = kernel::newWaitableEvent();
  kernel::wordAt(ci_header.staticDataStart + image::com_vorx_vm_VMStartup::kStatic_runStateEvent) =
      run_->listener.event;
  run_->runState.registerListener(run_->listener);
  runningRunState = &run_->runState;
  kernel::ThreadScheduler& scheduler = *run_->scheduler;
  // This code runs on the VM thread's own stack, which the collector does not scan.
  kernel::NativeHandles handles(nativeContext);
  // Class code that runs on the native thread (event delivery, clean-ups at the end) finds
  // a Thread object of its own too.
  Address nativeThreadObject = 0;
  handles.hold(nativeThreadObject) = heap.newObject(classAddress(ci_class_java_lang_Thread));
  kernel::wordAt(nativeThreadObject + image::java_lang_Thread::kField_vmThread) = scheduler.nativeThread();
  kernel::vmThreadAt(scheduler.nativeThread()).threadObject = nativeThreadObject;
  Address record = 0, threadObject = 0;
  handles.hold(record) = scheduler.newThreadRecord();
  handles.hold(threadObject) = heap.newObject(classAddress(ci_class_java_lang_Thread));
  kernel::wordAt(threadObject + image::java_lang_Thread::kField_vmThread) = record;
  scheduler.initialize(record, threadObject, 0);
  kernel::ThreadScheduler::setPriority(record, kMainThreadPriority);
  scheduler.startChecked(record);
  scheduler.start(record, false, &mainThreadBody, &run_->work);
}

int32_t ImageClassSide::runThreads(int32_t ms) {
  kernel::drainForeignSignals();
  // A program (no application manager, no MIDlet session following the run states) ends
  // when the platform stops: its threads stay where they are, as at System.exit.
  if (!run_->work.forManager && run_->runState.stopUnheeded()) return runloop::ClassSide::kEnded;
  // Whatever class code does, the platform's stop ends the class side within its bound; the
  // loop is woken for the bound's end even when no class thread waits on a timer.
  const int64_t stopLeft = run_->runState.stopTimeLeft(platform::monotonic_ms());
  if (stopLeft == 0) {
    std::fprintf(stderr, "brevanic: the class side did not stop within %d s of the request; "
                         "it is ended where it stands\n",
                 static_cast<int>(runloop::ClassRunState::kStopBoundMs / 1000));
    return runloop::ClassSide::kEnded;
  }
  const int32_t answer = run_->scheduler->runSliceFromNative(ms);
  return stopLeft > 0 && answer > stopLeft ? static_cast<int32_t>(stopLeft) : answer;
}

int32_t ImageClassSide::exitStatus() {
  return kernel::exitRequested() ? kernel::exitStatus() : run_->work.status;
}

void ImageClassSide::end() {
  commandFailed_ = (run_->work.ranManager || run_->work.ranMidlet || run_->work.launchFailed) &&
                   exitStatus() == kFailedCommandStatus;
  launchFailed_ = run_->work.launchFailed;
  // What the class side printed without a line end is not lost, nor carried into the next.
  system::OPL_os_consoleFlush();
  // Native posts stop before the queue they write into goes with the heap.
  events::processEventQueue().detach();
  // The native resources of the objects still alive are released while class code can
  // still run their clean-ups.
  run_->heap.finishCollector();
  // No request signals the run-state event once the listener is gone; the signals queued
  // before go with the scheduler.
  run_->runState.unregisterListener();
  runningRunState = nullptr;
  // Threads that are still alive stay where they are: their kernel stacks go with the
  // scheduler, and nothing runs on them again.
  run_->scheduler.reset();
  kernel::brevanic_currentContext = nullptr;
  kernel::Kernel& k = kernel::kernel();
  ranSuite_ = runningSuite() != nullptr || run_->work.ranManager;
  endRunningSuite();
  run_->collector.reset();
  k.roots = nullptr;
  for (Address& slot : kernel::kernelRootSlots()) slot = 0;
  run_->heap.releaseAllSegments();
  k.heap = nullptr;
  run_.reset();
}

bool ImageClassSide::deliver(upcall::UpcallEventReader& event) {
  return lang::deliverUpcallEvent(event);
}

}  // namespace brevanic::runtime
