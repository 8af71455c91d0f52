// Test natives of the record stores: rmstest.Volume makes the process's file layer refuse
// changes from the nth on, as a full volume does, fails its flushes to the device, sets the
// free space it reports and counts its flushes.
#include <cstdint>
#include <optional>

#include "files/process_files.h"
#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

namespace files = brevanic::files;

// @native rmstest.Volume.failChangesFrom (IZ)V
extern "C" k::NativeResult brevanic_rms_test_failChangesFrom(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t n = args.intAt(0);
    const std::int32_t once = args.intAt(1);
    files::processFileLayer().failChangesFrom(n, once != 0);
  });
}

// @native rmstest.Volume.changeCount ()I
extern "C" k::NativeResult brevanic_rms_test_changeCount(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return files::processFileLayer().changeCount();
  });
}

// @native rmstest.Volume.syncCount ()I
extern "C" k::NativeResult brevanic_rms_test_syncCount(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return files::processFileLayer().syncCount();
  });
}

// @native rmstest.Volume.failSyncs (Z)V
extern "C" k::NativeResult brevanic_rms_test_failSyncs(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t fail = args.intAt(0);
    files::processFileLayer().failSyncs(fail != 0);
  });
}

// @native rmstest.Volume.setFreeBytes (I)V
extern "C" k::NativeResult brevanic_rms_test_setFreeBytes(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t bytes = args.intAt(0);
    files::processFileLayer().overrideFreeSpace(
        bytes < 0 ? std::nullopt : std::optional<std::int64_t>(bytes));
  });
}
