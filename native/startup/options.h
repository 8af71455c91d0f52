// The native options of the command line. Each is consumed here; every other argument is
// left, in its order, for the application manager.
//
//   -tck URL, -autotest URL   "TCKRunnerMIDP.URL" := URL (not empty) and the manager
//                             becomes the test runner
//   -tck1 URL                 the same, and "TCKRunnerMIDP.single" := "1"
//   -Dkey=value               the property key := value (key and value not empty)
//   -heapsize N[K|M]          the object heap's size, which the memory check demands:
//                             524288 to 8388608 bytes
//   -orientation D            the display starts rotated by D = 0, 90, 180 or 270 degrees
//   -screen WxH               the screen's upright size, each side 64 to 2048 (default 240x320)
//   -scale N                  window pixels per screen pixel, 1 to 8 (default 2)
//   -snapshot FILE            the screen is written to FILE as PNG at start and on SIGUSR1
//
// An option without its argument, or with a value it does not take, is an error that names
// it; the options before it have had their effect.
//
// The property "com.vorx.ams.Main.manager" names the application manager's class:
// "com.vorx.ams.screens.Manager", or "com.vorx.ams.screens.TCKRunner" after a test option with its URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system/property_store.h"

namespace brevanic::startup {

// The smallest heap: the platform's own objects while a MIDlet runs (about 250 KB), and
// about as much again left to the MIDlet.
constexpr int32_t kMinHeapSize = 0x80000;
constexpr int32_t kMaxHeapSize = 0x800000;

struct NativeOptions {
  int32_t heapSize = 0;                // 0 until "-heapsize" sets it
  std::optional<int> orientation;      // degrees, when "-orientation" gave a valid one
  std::optional<std::pair<int, int>> screenSize;  // width and height from "-screen"
  int scale = 2;                        // from "-scale"
  std::string snapshotPath;             // from "-snapshot"
  std::string testRunner;               // the test option given ("-tck", "-tck1", "-autotest")
};

// `arguments` begins with the program name, which is not passed on. Properties go to
// `properties`; answers the arguments left for the application manager. The first wrong
// option ends the parse with its text in `error`; an argument that is not UTF-8 is wrong
// ("X: expected UTF-8 text"), except the snapshot's path.
std::vector<std::string> parseOptions(const std::vector<std::string>& arguments,
                                      system::PropertyStore& properties,
                                      NativeOptions& options, std::string& error);

}  // namespace brevanic::startup
