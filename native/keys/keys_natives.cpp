// The natives of com.vorx.midp.DeviceKeys and com.vorx.midp.DeviceControlNatives over the
// key tables, the screen metrics and the device control.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "keys/device_control.h"
#include "keys/device_metrics.h"
#include "keys/key_tables.h"

namespace k = brevanic::kernel;
namespace keys = brevanic::keys;

// @native com.vorx.midp.DeviceKeys.keyCodeForKey (I)I
extern "C" k::NativeResult brevanic_keys_keyCodeForKey(k::NativeWords words) {
  // The template argument of nativeCall is the number of arguments in the Java signature, here one
  // int. An id without a key answers 0 and does not throw.
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t id = args.intAt(0);
    return keys::OPL_midp_keyCodeForKey(id);
  });
}

// @native com.vorx.midp.DeviceKeys.gameAction (I)I
extern "C" k::NativeResult brevanic_keys_gameAction(k::NativeWords words) {
  // The int goes through unchanged, so the class side must itself tell -1, an invalid code, from
  // 0, a key without an action.
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t code = args.intAt(0);
    return keys::OPL_midp_gameAction(code);
  });
}

// @native com.vorx.midp.DeviceKeys.keyName (I)Ljava/lang/String;
extern "C" k::NativeResult brevanic_keys_keyName(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const std::int32_t code = args.intAt(0);
    const std::u16string name = keys::keyName(code);
    // A code without a name gives Java null rather than an empty string. The name is a C++ string,
    // so it does not depend on the heap while newString allocates.
    if (name.empty()) return 0;
    return k::newString(name);
  });
}

// @native com.vorx.midp.DeviceKeys.isFeatureSupported (I)Z
extern "C" k::NativeResult brevanic_keys_isFeatureSupported(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t feature = args.intAt(0);
    // A Java boolean travels as a word of 0 or 1.
    return keys::OPL_midp_isFeatureSupported(feature) ? 1 : 0;
  });
}

// @native com.vorx.midp.DeviceKeys.screenMetrics ([I)V
extern "C" k::NativeResult brevanic_keys_screenMetrics(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address out = args.referenceAt(0);
    // The number of values written. A longer array is accepted and its further elements stay as
    // they were.
    constexpr std::int32_t kCount = 7;
    // Both checks come before the first write, so a failing call leaves the array untouched.
    if (out == 0) k::throwByCode(k::kErrorNullPointer);
    if (k::at<k::ArrayHeader>(out)->length < kCount) k::throwByCode(k::kErrorArrayIndexOutOfBounds);
    const keys::ScreenMetrics m = keys::OPL_midp_screenMetrics();
    // The order is a contract with the class side, which reads by index: 0 the width, 1 the canvas
    // height, up to 6 the flags. A new metric belongs at the end, with kCount raised.
    const std::int32_t values[kCount] = {m.width, m.canvasHeight, m.fullWidth, m.fullHeight,
                                         m.colourWord, m.depth, m.flags};
    // Elements are written straight into the Java array from its first one. Nothing between
    // reading the reference and this store allocates on the Java heap, so the address still holds.
    auto* elements = k::at<std::int32_t>(out + k::kArrayElementsOffset);
    for (std::int32_t i = 0; i < kCount; ++i) elements[i] = values[i];
  });
}

// @native com.vorx.midp.ScreenRotation.queryOrientation ()I
extern "C" k::NativeResult brevanic_keys_queryOrientation(k::NativeWords words) {
  // No arguments, and an answer in quarter turns: a screen at 270 degrees gives 3.
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return keys::OPL_os_queryOrientation();
  });
}

namespace {

// Turns three outcomes into two Java ones: an unknown device throws IllegalArgumentException, a
// known one gives 1 or 0. The dereference relies on throwByCode not returning.
std::uint32_t answerOrThrow(std::optional<bool> answer) {
  if (!answer) k::throwByCode(k::kErrorIllegalArgument);
  return *answer ? 1 : 0;
}

}  // namespace

// @native com.vorx.midp.DeviceControlNatives.nativeSetDeviceState (II)Z
extern "C" k::NativeResult brevanic_keys_setDeviceState(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t device = args.intAt(0);
    const std::int32_t state = args.intAt(1);
    // For a known device this is 1 whatever the state, so Java sees either true or the exception.
    return answerOrThrow(keys::setDeviceState(device, state));
  });
}

// @native com.vorx.midp.DeviceControlNatives.nativeStartDevice (II)Z
extern "C" k::NativeResult brevanic_keys_startDevice(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t device = args.intAt(0);
    const std::int32_t ms = args.intAt(1);
    // False reaches Java only when the vibrator refuses a positive duration; a duration of 0 or
    // less on device 1 answers true.
    return answerOrThrow(keys::startDevice(device, ms));
  });
}
