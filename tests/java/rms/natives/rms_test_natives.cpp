// Test natives of the record stores: rmstest.Volume makes the process's file layer refuse
// changes from the nth on, as a full volume does, and sets the free space it reports.
#include <cstdint>
#include <optional>

#include "files/process_files.h"

namespace files = brevanic::files;

// @native rmstest.Volume.failChangesFrom (IZ)V
extern "C" void brevanic_rms_test_failChangesFrom(std::int32_t n, std::int32_t once) {
  files::processFileLayer().failChangesFrom(n, once != 0);
}

// @native rmstest.Volume.changeCount ()I
extern "C" std::int32_t brevanic_rms_test_changeCount() {
  return files::processFileLayer().changeCount();
}

// @native rmstest.Volume.setFreeBytes (I)V
extern "C" void brevanic_rms_test_setFreeBytes(std::int32_t bytes) {
  files::processFileLayer().overrideFreeSpace(
      bytes < 0 ? std::nullopt : std::optional<std::int64_t>(bytes));
}
