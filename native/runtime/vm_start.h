// The class side of the VM thread as the run loop drives it: the kernel built from the
// linked class image, the main class thread running the image's static initialisers in list
// order and then the entry, slices of class threads, the end status, and the teardown that
// lets the class side start again.
//
// The entry stands in for the application manager, which does not exist yet: the
// program's main class, its main(String[]) called with the arguments the native options
// left; the plain runtime has none and its class side ends after the static initialisers.
//
// A new start begins from the image as built: the image's writable data (class records
// with their initialisation state, image objects with their lock and hash words) is copied
// when the class side is made and copied back before every later start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runloop/class_run_state.h"
#include "runloop/class_side.h"
#include "runtime/program_entry.h"

namespace brevanic::runtime {

// The run-state hand-shake of the class side that runs (com.vorx.vm.VMStartup's natives).
runloop::ClassRunState& classRunState();
// The compiler's table of int pairs of the class side that runs (VMGlobals.compilerTable);
// each start begins with an empty one.
std::vector<int32_t>& compilerPairs();

// The end status of a class side whose main thread ended with an uncaught exception.
inline constexpr int kUncaughtExceptionStatus = 70;
// The end status of a program whose main class or main method is missing.
inline constexpr int kNoMainStatus = 1;
// The end status with which the application manager ends the program after a command-line
// operation failed, or a MIDlet run by name failed (com.vorx.ams.Main.EXIT_FAILED); the
// process then ends with status 1.
inline constexpr int kFailedCommandStatus = 4;

class ImageClassSide final : public runloop::ClassSide {
 public:
  // Sets the kernel's globals from the image and registers its code maps; a failure ends
  // the process with a message. Each start registers the class side's run-state listener
  // with `platformState`.
  // `heapBytes` of the heap area (at most all of it) make the object heap.
  ImageClassSide(const ProgramEntry& program, runloop::VmState& platformState,
                 std::uint32_t heapBytes);
  ~ImageClassSide() override;

  void start(const std::vector<std::string>& arguments) override;
  int32_t runThreads(int32_t ms) override;
  // The status given to System.exit; without one, 0, kUncaughtExceptionStatus when an
  // exception left the main thread's initialisers or entry, or kNoMainStatus when the
  // program's main class or its public static void main(String[]) is missing.
  int32_t exitStatus() override;
  void end() override;
  // Hands the event to the native-event dispatcher (lang/event_delivery.h).
  bool deliver(upcall::UpcallEventReader& event) override;
  // Whether the class side that ended last ran a suite ("-jar", "-suite") or the
  // application manager.
  bool ranSuite() const { return ranSuite_; }
  // Whether the class side that ended last was the application manager's, ended after a
  // command-line operation failed, or ran a MIDlet given to "-jar"/"-suite" that could not
  // be started or stopped with an error (kFailedCommandStatus).
  bool commandFailed() const { return commandFailed_; }
  // Whether the class side that ended last could not run the suite given to "-jar" or
  // "-suite" (its JAR or main class unusable); it ended with kFailedCommandStatus.
  bool launchFailed() const { return launchFailed_; }

 private:
  struct Run;
  std::uint32_t heapBytes_;

  const ProgramEntry program_;
  runloop::VmState& platformState_;
  std::vector<std::uint8_t> builtImage_;
  bool imageUsed_ = false;
  bool ranSuite_ = false;
  bool commandFailed_ = false;
  bool launchFailed_ = false;
  std::unique_ptr<Run> run_;
};

}  // namespace brevanic::runtime
