// The natives of com.vorx.suite.SuiteCompiler: one compile at a time in steps (begin over
// the JAR at a device path with the entries the class side read from its directory, define
// each entry, end the loading, compile class by class, finish into memory or into the
// store), and the load of a store. Between the steps class code runs, so nothing here
// holds a heap address across calls: the compile works on its own copies. The compile's
// steps run on the compile worker (runtime/compile_worker.h) while the calling class thread
// waits and the others run; its console lines are kept and written on the VM thread after
// each step. The compile's failures become the Java errors the driver expects: a plain
// OutOfMemoryError when its memory ran out, CompilerOutOfMemoryError when the code found no
// room, IOException when the swap file failed, java.lang.Error with the message otherwise.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "image_layout.h"
#include "kernel/calls/async_native_call.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "kernel/threads/thread_scheduler.h"
#include "runtime/compile_worker.h"
#include "runtime/running_suite.h"
#include "suites/code_store.h"
#include "suites/image_views.h"
#include "suites/jar_file.h"
#include "suites/suite_answers.h"
#include "suites/suite_compiler.h"
#include "suites/suite_installer.h"
#include "system/text_conversion.h"

namespace k = brevanic::kernel;
namespace suites = brevanic::suites;
namespace runtime = brevanic::runtime;
namespace entry_class = brevanic::image::com_vorx_io_JarEntry;

namespace {

// A step over this many bytecode bytes at most runs on the VM thread at once (a few
// milliseconds under emulation); a larger one goes to the worker.
constexpr std::size_t kStepBytesInPlace = 2048;
// How long a step on the worker may take before the class thread stops waiting for it and
// lets the others run.
constexpr std::chrono::microseconds kQuickStep{3000};
// How often a class thread waiting for a step looks at its compile's listener.
constexpr std::int32_t kWaitingMs = 100;

struct Compile {
  Compile(suites::JarFile archive, const suites::CompileMemory& memory)
      : jar(std::move(archive)), target(keptLines(runtime::suiteTarget())), steps(jar, target, memory) {}

  // The lines a step wrote, written out by the VM thread.
  void writeLines() {
    const suites::SuiteTarget& out = runtime::suiteTarget();
    for (const std::string& line : lines) out.console(line);
    lines.clear();
  }

  // Writes the lines when the native's step ends, whether it throws or not.
  struct LinesWritten {
    Compile& compile;
    ~LinesWritten() { compile.writeLines(); }
  };

  suites::JarFile jar;
  std::vector<std::string> lines;
  suites::SuiteTarget target;
  suites::SuiteCompile steps;
  suites::CompileStep answer = suites::CompileStep::kNone;

 private:
  suites::SuiteTarget keptLines(suites::SuiteTarget t) {
    t.console = [this](const std::string& line) { lines.push_back(line); };
    return t;
  }
};

// Shared with the step under way on the worker, which may outlive the compile's end.
std::shared_ptr<Compile> current;

// Ends the compile: a step under way is stopped and waited for.
void endCurrent() {
  if (!current) return;
  runtime::CompileWorker& worker = runtime::CompileWorker::instance();
  if (worker.busy()) {
    current->steps.stop();
    try {
      worker.collect();
    } catch (...) {
    }
  }
  current->writeLines();
  current.reset();
}

// At the process's exit a step still under way is stopped before the statics it may use go.
void endAtExit() {
  static const bool registered = [] { return std::atexit(endCurrent) == 0; }();
  (void)registered;
}

suites::StoreHeader storeHeader() {
  return {ci_header.buildConstant, ci_header.imageStart + 16, 0};
}

std::string hostPath(k::Address devicePath) {
  if (devicePath == 0) k::throwByCode(k::kErrorNullPointer);
  std::optional<std::string> path = runtime::hostPathOf(k::stringCharacters(devicePath));
  if (!path) k::throwNew("java/io/IOException", nullptr);
  return *path;
}

[[noreturn]] void throwFor(const suites::SuiteCompileError& error) {
  switch (error.reason()) {
    case suites::SuiteCompileError::kOutOfMemory:
      k::throwNew("java/lang/OutOfMemoryError", nullptr);
    case suites::SuiteCompileError::kCodeSpaceFull:
      k::throwNew("com/vorx/suite/CompilerOutOfMemoryError", error.what());
    case suites::SuiteCompileError::kSwapFile:
      k::throwNew("java/io/IOException", error.what());
    default: {
      // A failed compile names classes: class-file text, read as such.
      const k::Address message =
          k::newStringFromUtf8(reinterpret_cast<const std::uint8_t*>(error.what()), -1, false);
      k::throwObject(k::exceptionByName(u"java/lang/Error", message));
    }
  }
}

// The class side's JarEntry[] as the compile's directory: the archive's directory is read
// once, by com.vorx.io.JarFile.
std::vector<suites::JarEntry> directoryOf(k::Address array) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  const std::int32_t count = k::at<k::ArrayHeader>(array)->length;
  std::vector<suites::JarEntry> entries(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const k::Address entry = k::at<k::Address>(array + k::kArrayElementsOffset)[i];
    if (entry == 0) k::throwByCode(k::kErrorNullPointer);
    const k::Address name = *k::at<k::Address>(entry + entry_class::kField_name);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    suites::JarEntry& e = entries[static_cast<std::size_t>(i)];
    e.name = brevanic::system::utf16ToUtf8String(k::stringCharacters(name));
    e.method = static_cast<std::uint16_t>(*k::at<std::int32_t>(entry + entry_class::kField_method));
    e.crc = *k::at<std::uint32_t>(entry + entry_class::kField_crc);
    e.compressedSize = *k::at<std::uint32_t>(entry + entry_class::kField_compressedSize);
    e.size = *k::at<std::uint32_t>(entry + entry_class::kField_size);
    e.headerOffset = *k::at<std::uint32_t>(entry + entry_class::kField_headerOffset);
  }
  return entries;
}

Compile& compile() {
  if (!current) k::throwNew("java/lang/Error", "no compile");
  return *current;
}

// Runs a step of the compile as kernel::nativeCall runs a native's body; a refusal of the
// compile (SuiteCompileError) becomes its exception.
template <unsigned N, class Body>
k::NativeResult step(k::NativeWords words, Body body) {
  return k::nativeCall<N>(words, [&](const k::NativeArguments<N>& args) {
    try {
      return body(args);
    } catch (const suites::SuiteCompileError& error) {
      throwFor(error);
    }
  });
}

}  // namespace

extern "C" {

// @native com.vorx.suite.SuiteCompiler.beginCompile (Ljava/lang/String;[Lcom/vorx/io/JarEntry;Ljava/lang/String;I)V
k::NativeResult brevanic_suites_beginCompile(k::NativeWords words) {
  return step<4>(words, [](const auto& args) {
    const k::Address jarPath = args.referenceAt(0);
    const k::Address entries = args.referenceAt(1);
    const k::Address swapPath = args.referenceAt(2);
    const std::int32_t classDataBudget = args.intAt(3);
    endCurrent();
    endAtExit();
    std::vector<suites::JarEntry> directory = directoryOf(entries);
    const std::string path = hostPath(jarPath);
    suites::CompileMemory memory;
    memory.classDataBudget = std::size_t(classDataBudget < 0 ? 0 : classDataBudget);
    if (swapPath != 0) {
      memory.swapPath = hostPath(swapPath);
      memory.swapName = brevanic::system::utf16ToUtf8String(k::stringCharacters(swapPath));
    }
    try {
      current = std::make_shared<Compile>(
          suites::JarFile(std::make_unique<suites::FileSource>(path), std::move(directory)), memory);
    } catch (const suites::JarError& error) {
      k::throwNew("java/io/IOException", error.what()[0] ? error.what() : nullptr);
    }
  });
}

// @native com.vorx.suite.SuiteCompiler.defineEntry (I)V
k::NativeResult brevanic_suites_defineEntry(k::NativeWords words) {
  return step<1>(words, [](const auto& args) {
    const std::int32_t index = args.intAt(0);
    Compile& c = compile();
    if (index < 0 || std::size_t(index) >= c.jar.entries().size()) k::throwByCode(k::kErrorIndexOutOfBounds);
    const Compile::LinesWritten written{c};
    c.steps.defineEntry(c.jar.entries()[std::size_t(index)]);
  });
}

// @native com.vorx.suite.SuiteCompiler.endLoading ()I
k::NativeResult brevanic_suites_endLoading(k::NativeWords words) {
  return step<0>(words, [](const auto&) -> std::int32_t {
    const Compile::LinesWritten written{compile()};
    try {
      return static_cast<std::int32_t>(compile().steps.endLoading());
    } catch (const suites::SuiteCompileError& error) {
      if (error.reason() == 0) return -1;
      throw;
    }
  });
}

// One step, in the loop of an asynchronous native call: a short one at once; a long one
// started on the worker at the first call, then kStepWaiting (with the call waiting for the
// step's end, or for kWaitingMs) until it has ended, then its answer. Any call finds the
// step where it is, so a loop that an exception left and a new one take it up again.
// @native com.vorx.suite.SuiteCompiler.compileNext ()I
k::NativeResult brevanic_suites_compileNext(k::NativeWords words) {
  return step<0>(words, [](const auto&) -> std::int32_t {
    std::shared_ptr<Compile> c = current;
    if (!c) compile();
    runtime::CompileWorker& worker = runtime::CompileWorker::instance();
    if (!worker.busy() && c->steps.nextStepBytes() <= kStepBytesInPlace) {
      const Compile::LinesWritten written{*c};
      return static_cast<std::int32_t>(c->steps.compileNext());
    }
    if (!worker.busy()) worker.start([c] { c->answer = c->steps.compileNext(); });
    if (!worker.waitEnd(kQuickStep)) {
      k::AsyncNativeCall call = k::AsyncNativeCall::ofCurrentThread(k::ThreadScheduler::instance());
      call.waitFor(kWaitingMs);
      worker.signalAtEnd(call.event());
      return suites::kStepWaiting;
    }
    const Compile::LinesWritten written{*c};
    worker.collect();
    return static_cast<std::int32_t>(c->answer);
  });
}

// @native com.vorx.suite.SuiteCompiler.stopCompile ()V
k::NativeResult brevanic_suites_stopCompile(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    if (current) current->steps.stop();
  });
}

// @native com.vorx.suite.SuiteCompiler.finishInMemory ()V
k::NativeResult brevanic_suites_finishInMemory(k::NativeWords words) {
  return step<0>(words, [](const auto&) {
    const Compile::LinesWritten written{compile()};
    const suites::CompiledSuite suite = compile().steps.finish();
    runtime::setRunningSuite(suites::installSuite(suite, runtime::suiteTarget()));
  });
}

// @native com.vorx.suite.SuiteCompiler.finishToStore (Ljava/lang/String;)V
k::NativeResult brevanic_suites_finishToStore(k::NativeWords words) {
  return step<1>(words, [](const auto& args) {
    const k::Address storePath = args.referenceAt(0);
    const std::string path = hostPath(storePath);
    const Compile::LinesWritten written{compile()};
    const suites::CompiledSuite suite = compile().steps.finish();
    try {
      suites::saveStore(path, suites::writeStore(suite, storeHeader()));
    } catch (const suites::StoreError& error) {
      k::throwNew("java/io/IOException", error.what());
    }
  });
}

// @native com.vorx.suite.SuiteClassLoader.reset ()V
k::NativeResult brevanic_suites_reset(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { endCurrent(); });
}

// @native com.vorx.suite.SuiteCompiler.nativeLoadStore (Ljava/lang/String;)I
k::NativeResult brevanic_suites_loadStore(k::NativeWords words) {
  return step<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address storePath = args.referenceAt(0);
    const std::string path = hostPath(storePath);
    suites::CompiledSuite suite;
    try {
      suite = suites::readStore(suites::loadStoreFile(path), storeHeader());
    } catch (const suites::StoreError& error) {
      // A wrong magic number is no store at all: the suite is compiled again like for a
      // missing one, rather than left without code.
      return error.reason() == 2 || error.reason() == 3 ? suites::kStoreOfAnotherBuild
                                                        : suites::kStoreUnusable;
    }
    try {
      runtime::setRunningSuite(suites::installSuite(suite, runtime::suiteTarget()));
    } catch (const suites::SuiteCompileError& error) {
      if (error.reason() == suites::SuiteCompileError::kFailed) return suites::kStoreUnusable;
      throw;
    }
    return suites::kStoreLoaded;
  });
}

// @native com.vorx.suite.SuiteCompiler.runningSuiteDefines (Ljava/lang/String;)Z
k::NativeResult brevanic_suites_runningSuiteDefines(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address name = args.referenceAt(0);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    const suites::LoadedSuite* suite = runtime::runningSuite();
    return suite != nullptr && suite->find(k::stringCharacters(name)) != 0 ? 1 : 0;
  });
}

// @native com.vorx.suite.SuiteCompiler.isPlatformClass (Ljava/lang/String;)Z
k::NativeResult brevanic_suites_isPlatformClass(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address name = args.referenceAt(0);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    static const suites::ImageViews views(*runtime::suiteTarget().image);
    const std::string dotted = brevanic::system::utf16ToUtf8String(k::stringCharacters(name));
    return views.holds(dotted) || views.inSystemPackage(dotted) ? 1 : 0;
  });
}

}  // extern "C"
