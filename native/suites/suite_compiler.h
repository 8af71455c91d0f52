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

#include "kernel/image_header.h"
#include "kernel/memory_words.h"
#include "suites/block_pool.h"
#include "suites/compiled_suite.h"
#include "suites/jar_file.h"
#include "suites/loaded_suite.h"

namespace brevanic::suites {

// Why a suite was not compiled: the reason of the compile exception (0: no class entry in the
// JAR, or cancelled) or, for reason -1, the message of the Error that ended the compile (an
// unreadable class entry: "<class> not found"; out of memory; a damaged suite).
class SuiteCompileError : public std::runtime_error {
 public:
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

// Compiles the JAR's classes; throws SuiteCompileError.
CompiledSuite compileSuite(const JarFile& jar, const SuiteTarget& target);

}  // namespace brevanic::suites
