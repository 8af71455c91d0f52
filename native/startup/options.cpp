/*
 * Reads the command line once, from left to right, and sorts it three ways: native options into
 * NativeOptions, "-Dkey=value" pairs into the property store, and the rest, in order, into the
 * returned list. The test options also set properties, which choose the manager class and carry
 * the server's URL. The small parsers turn text into a checked value or an empty optional, and
 * parseOptions words the error. The first error ends the reading, but what earlier arguments
 * stored stays, so a caller must look at the error before using the results.
 */
#include "startup/options.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "platform/user_path.h"
#include "system/image_budget_setting.h"
#include "system/text_conversion.h"

namespace brevanic::startup {
namespace {

constexpr const char* kManagerProperty = "com.vorx.ams.Main.manager";

// A decimal number with an optional sign and nothing after it.
std::optional<int64_t> decimal(std::string_view text) {
  // from_chars reads a '-' but not a '+', so the plus is dropped first.
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses empty text, a number beyond int64_t, and anything left over, as in "12x".
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The "-heapsize" argument in bytes, when it is a number from kMinHeapSize to kMaxHeapSize
// with its suffix.
std::optional<int32_t> heapSizeOf(std::string_view text) {
  int64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K': case 'k': unit = 1024; break;
      case 'M': case 'm': unit = 1048576; break;
    }
  }
  // A lone "K" leaves empty text here, which decimal refuses.
  if (unit != 1)
    text.remove_suffix(1);
  std::optional<int64_t> number = decimal(text);
  // Dividing the limit by the unit keeps the product below within int32_t: with M the number may
  // be at most 2047. "2M" passes and becomes 2097152 bytes.
  if (!number || *number < 0 || *number > std::numeric_limits<int32_t>::max() / unit)
    return std::nullopt;
  const int64_t bytes = *number * unit;
  if (bytes < kMinHeapSize || bytes > kMaxHeapSize) return std::nullopt;
  return static_cast<int32_t>(bytes);
}

// "-screen WIDTHxHEIGHT", each side 64 to 2048 pixels.
std::optional<std::pair<int, int>> screenSizeOf(std::string_view text) {
  // The first lower-case 'x' splits the sides, so "240x320x2" leaves "320x2" as the height, which
  // decimal refuses.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  std::optional<int64_t> width = decimal(text.substr(0, x));
  std::optional<int64_t> height = decimal(text.substr(x + 1));
  const auto fits = [](std::optional<int64_t> side) { return side && *side >= 64 && *side <= 2048; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(*width), static_cast<int>(*height));
}

// Arguments become the suite's Strings and the properties' values, which must be UTF-8; only
// the snapshot's path is a file name of this computer, taken as its bytes.
bool isUtf8(std::string_view text) { return system::utf8ToUtf16Exact(text).has_value(); }

// "-Dkey=value" with neither key nor value empty; the error when the text is no such pair or
// the value is one the setting does not take.
std::string defineProperty(std::string_view definition, system::PropertyStore& properties) {
  // The first '=' ends the key, so "a=b=c" sets a to "b=c".
  size_t equals = definition.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == definition.size())
    return "expected -Dkey=value, key and value not empty";
  std::string key(definition.substr(0, equals));
  std::string value(definition.substr(equals + 1));
  // The budget is parsed only to refuse a bad value, which gives 0; the store gets the text as it
  // was typed.
  if (key == system::kImageBudgetSetting && system::parseImageBufferLimit(value.c_str()) == 0)
    return "expected the image budget, 256K to 2147483647 bytes (a number, K or M after it)";
  properties.set(key.c_str(), value.c_str());
  return {};
}

}  // namespace

std::vector<std::string> parseOptions(const std::vector<std::string>& arguments,
                                      system::PropertyStore& properties,
                                      NativeOptions& options, std::string& error) {
  // Set before any argument is read, so that a test option's manager class, set later, takes its
  // place.
  properties.set(kManagerProperty, "com.vorx.ams.screens.Manager");
  std::vector<std::string> left;
  // The first argument is never looked at, and an error already set on entry stops the reading at
  // once.
  for (size_t i = 1; i < arguments.size() && error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (!isUtf8(argument)) {
      error = argument + ": expected UTF-8 text";
      break;
    }
    const bool native = argument == "-tck" || argument == "-autotest" || argument == "-tck1" ||
                        argument == "-heapsize" || argument == "-screen" ||
                        argument == "-scale" || argument == "-snapshot" ||
                        argument == "-orientation";
    if (!native) {
      if (!argument.starts_with("-D")) {
        left.push_back(argument);
      } else {
        const std::string wrong = defineProperty(std::string_view(argument).substr(2), properties);
        if (!wrong.empty()) error = argument + ": " + wrong;
      }
      continue;
    }
    // Whatever comes next is the value, even with a leading '-': "-scale -tck" fails on the value
    // "-tck" and starts no test run.
    if (i + 1 >= arguments.size()) {
      error = "command line option " + argument + " lacking mandatory argument";
      break;
    }
    const std::string& value = arguments[++i];
    if (argument != "-snapshot" && !isUtf8(value)) {
      error = argument + " " + value + ": expected UTF-8 text";
      break;
    }
    // Only words the error; the loop's condition then ends the reading.
    const auto wrong = [&](const char* expected) {
      error = argument + " " + value + ": expected " + expected;
    };
    if (argument == "-tck" || argument == "-autotest" || argument == "-tck1") {
      if (value.empty()) {
        wrong("the test server's URL");
        // Without this break the runner and its empty URL would still be stored.
        break;
      }
      options.testRunner = argument;
      properties.set("TCKRunnerMIDP.URL", value.c_str());
      properties.set(kManagerProperty, "com.vorx.ams.screens.TCKRunner");
      if (argument == "-tck1")
        properties.set("TCKRunnerMIDP.single", "1");
    } else if (argument == "-heapsize") {
      if (std::optional<int32_t> size = heapSizeOf(value))
        options.heapSize = *size;
      else
        wrong("512K to 8M bytes (a number, K or M after it)");
    } else if (argument == "-screen") {
      if (auto size = screenSizeOf(value))
        options.screenSize = size;
      else
        wrong("WIDTHxHEIGHT, each 64 to 2048");
    } else if (argument == "-scale") {
      std::optional<int64_t> scale = decimal(value);
      if (scale && *scale >= 1 && *scale <= 8)
        options.scale = static_cast<int>(*scale);
      else
        wrong("a whole number from 1 to 8");
    } else if (argument == "-snapshot") {
      options.snapshotPath = platform::user_path(value);
    } else {
      std::optional<int64_t> degrees = decimal(value);
      // Angles are not reduced to a full turn: -90 is refused, not read as 270.
      if (degrees && (*degrees == 0 || *degrees == 90 || *degrees == 180 || *degrees == 270))
        options.orientation = static_cast<int>(*degrees);
      else
        wrong("0, 90, 180 or 270");
    }
  }
  return left;
}

}  // namespace brevanic::startup
