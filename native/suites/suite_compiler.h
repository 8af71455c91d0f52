#pragma once
// The compile of a suite on the device: every class of the suite's JAR defined, linked
// against the class image, verified and compiled by the same translation core that built
// the image, into a CompiledSuite that an installer makes live at once (a compile into
// memory) or that the compiled-code store keeps for later launches. Classes that fail to
// define, link or verify are reported on the console as "ZOLT Warning: <phase> <class>:
// <message>" and the compile goes on without them (their code traps where it is used).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "layout/image_header.h"
#include "layout/memory_words.h"
#include "suites/block_pool.h"
#include "suites/compiled_suite.h"
#include "suites/jar_file.h"
#include "suites/loaded_suite.h"
#include "suites/suite_answers.h"

namespace brevanic::suites {

// Why a suite was not compiled: the reason of the compile exception (0: no class entry in the
// JAR, or cancelled); kFailed with the message of the Error that ended the compile (an
// unreadable class entry: "<class> not found"; a damaged suite); kOutOfMemory when the
// compile's memory ran out (worth one more attempt once memory was freed); kCodeSpaceFull
// when the code passed a limit of the device, which the message names (another attempt
// cannot help); kSwapFile when the swap
// file could not be made, written or read (a full volume), with the file and the reason.
class SuiteCompileError : public std::runtime_error {
 public:
  static constexpr int kFailed = -1;
  static constexpr int kOutOfMemory = -2;
  static constexpr int kCodeSpaceFull = -3;
  static constexpr int kSwapFile = -4;

  SuiteCompileError(int reason, const std::string& message)
      : std::runtime_error(message), reason_(reason) {}
  int reason() const { return reason_; }

 private:
  int reason_;
};

struct SuiteTarget {
  const kernel::ImageHeader* image = nullptr;
  kernel::Address imageDataEnd = 0;  // the end of the image's records and tables
  // The runtime's code: the image's methods and the natives they name.
  kernel::Address textStart = 0, textEnd = 0;
  BlockPool* pool = nullptr;
  // The static of java.lang.String that holds the run-time intern table.
  kernel::Address internTableStatic = 0;
  // The code of java.lang.Class.newInstanceFrom(Class, Class), which suites cannot name.
  kernel::Address newInstanceFrom = 0;
  // Lines for the console ("ZOLT ..."), without line end.
  std::function<void(const std::string&)> console;
};

// The memory of one compile. Its class data (the class files read and not yet parsed, and
// each parsed class's constant pool, bytecode, exception and stack-map tables) may take up to
// classDataBudget bytes; past it the compile runs out of memory (kOutOfMemory). With a swap
// path, each class's bulky data goes to that file right after the class is defined and comes
// back only while a pass works on the class; the file is deleted when the compile goes.
struct CompileMemory {
  std::size_t classDataBudget = 8u << 20;
  std::string swapPath;  // empty: no swapping
  std::string swapName;  // the swap file as messages name it (the device path)
};

struct SuiteCompileState;

// What a step of compileNext did (suite_answers.h).
enum class CompileStep : std::int32_t {
  kNone = kStepNone,
  kClassDone = kStepClassDone,
  kMoreOfClass = kStepMoreOfClass
};

// One compile in steps, so that the caller can let other threads run between them:
// defineEntry for every entry of the JAR in directory order, endLoading, compileNext until
// it answers kNone, finish. Every step may throw SuiteCompileError.
class SuiteCompile {
 public:
  SuiteCompile(const JarFile& jar, const SuiteTarget& target, const CompileMemory& memory = {});
  ~SuiteCompile();
  SuiteCompile(const SuiteCompile&) = delete;
  SuiteCompile& operator=(const SuiteCompile&) = delete;

  // Defines and links the class of the entry (nothing for an entry that is no class file);
  // false when it is no class file.
  bool defineEntry(const JarEntry& entry);
  // Reports the classes named but found nowhere; the number of classes left to compile.
  // Reason 0 when no class entry was met.
  std::size_t endLoading();
  // One step: verifies the next class, or compiles the next method of the class verified
  // last, so that no step lasts longer than one method. A step may run on another OS thread
  // than the rest (it touches nothing but the compile's own memory and the class image).
  CompileStep compileNext();
  // The bytecode bytes the next step works on (a class's methods for its verification, else
  // the next method's), a measure of its length; SIZE_MAX while they are in the swap file.
  std::size_t nextStepBytes() const;
  // Any thread: ends the compile early. The step under way stops before its method's next
  // instruction and answers kNone, as does every later one; the compile is then unfinished
  // and only good for dropping.
  void stop();
  // The compiled suite, with the layouts of its classes.
  CompiledSuite finish();

 private:
  std::unique_ptr<SuiteCompileState> state_;
};

// Compiles the JAR's classes in one go; throws SuiteCompileError (printing "ZOLT Warning:
// Out of memory." when memory ran out).
CompiledSuite compileSuite(const JarFile& jar, const SuiteTarget& target, const CompileMemory& memory = {});

}  // namespace brevanic::suites
