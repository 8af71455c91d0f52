// The natives of the manager's native menu table: its entries go to the form window, which
// groups the manager's commands by them (forms/manager_menu.h).
#include <algorithm>
#include <cstdint>
#include <string>

#include "forms/form_senders.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"

namespace k = brevanic::kernel;

namespace {

// The platform's label buffer holds 260 characters with the terminating zero.
constexpr std::size_t kLabelCharacters = 259;

}  // namespace

extern "C" {

// @native com.vorx.ams.screens.Manager.setMenuEntryCount (III)V
k::NativeResult brevanic_ams_setMenuEntryCount(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    brevanic::forms::setNativeMenuEntryCount(args.intAt(0), args.intAt(1), args.intAt(2));
  });
}

// @native com.vorx.ams.screens.Manager.setMenuEntry (ILjava/lang/String;IIZ)Z
k::NativeResult brevanic_ams_setMenuEntry(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) -> std::int32_t {
    const k::Address label = args.referenceAt(1);
    std::u16string text = label == 0 ? std::u16string() : k::stringCharacters(label);
    text.resize(std::min(text.size(), kLabelCharacters));
    return brevanic::forms::setNativeMenuEntry(args.intAt(0), text, args.intAt(2), args.intAt(3),
                                               args.intAt(4) != 0) != 0
               ? 1
               : 0;
  });
}

}  // extern "C"
