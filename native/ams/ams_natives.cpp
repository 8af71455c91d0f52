// The natives of the application manager's class side: the localised texts, the keeper of
// the saved command state, the manager's event queue and the pictures of its screens.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ams/ams_event_queue.h"
#include "ams/command_state_keeper.h"
#include "ams/decoded_pictures.h"
#include "ams/manager_pictures.h"
#include "image_layout.h"
#include "kernel/calls/native_call.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/strings/native_strings.h"
#include "runloop/vm_state.h"
#include "startup/instance_inbox.h"
#include "startup/standard_streams.h"
#include "system/console.h"
#include "system/localisation.h"
#include "system/program_directory.h"
#include "system/text_conversion.h"
#include "upcall/process_queues.h"

namespace k = brevanic::kernel;
namespace ams = brevanic::ams;

namespace {

// The process's application-manager queue: the class side of each session creates and
// destroys it; it outlives class sides, like the state block it registers with.
ams::AmsEventQueue& processEventQueue() {
  static ams::AmsEventQueue* const queue = new ams::AmsEventQueue(
      brevanic::upcall::processUpcallQueues(), brevanic::runloop::processVmState(),
      brevanic::startup::processInstanceInbox());
  return *queue;
}

}  // namespace

extern "C" {

// The text of a key (group * 1000 + id); "<unknown>" when the texts hold none.
// @native com.vorx.ams.Localizer.nativeText (I)Ljava/lang/String;
k::NativeResult brevanic_ams_localizedText(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const std::int32_t key = args.intAt(0);
    return k::newString(brevanic::system::OPL_i18n_getLocalizedString(key / 1000, key % 1000));
  });
}

// 1 when the blob is kept, 0 when there was no memory for it.
// @native com.vorx.ams.Main.keepCommandState ([B)I
k::NativeResult brevanic_ams_keepCommandState(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address blob = args.referenceAt(0);
    if (blob == 0) k::throwByCode(k::kErrorNullPointer);
    const auto length = static_cast<std::size_t>(k::at<k::ArrayHeader>(blob)->length);
    const auto* bytes = k::at<std::uint8_t>(blob + k::kArrayElementsOffset);
    return ams::processCommandStateKeeper().keep({bytes, length}) ? 1 : 0;
  });
}

// A new byte[] with the kept blob, which is then forgotten; null when none is kept.
// @native com.vorx.ams.Main.takeCommandState ()[B
k::NativeResult brevanic_ams_takeCommandState(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    ams::CommandStateKeeper& keeper = ams::processCommandStateKeeper();
    if (!keeper.holds()) return 0;
    const std::span<const std::uint8_t> bytes = keeper.bytes();
    const k::Address array = k::kernel().heap->newArray(static_cast<std::int32_t>(bytes.size()),
                                                        k::kernel().classes.byteArray);
    std::copy(bytes.begin(), bytes.end(), k::at<std::uint8_t>(array + k::kArrayElementsOffset));
    keeper.forget();
    return array;
  });
}

// CommandOutput.writeLine: the line in UTF-8 and a line feed on standard output (stream 1,
// a command's answer: startup/standard_streams.h) or standard error (2), written at once.
// @native com.vorx.ams.CommandOutput.writeLine (ILjava/lang/String;)V
k::NativeResult brevanic_ams_writeCommandLine(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address line = args.referenceAt(1);
    if (line == 0) k::throwByCode(k::kErrorNullPointer);
    const std::string text = brevanic::system::utf16ToUtf8String(k::stringCharacters(line)) + "\n";
    if (args.intAt(0) == 1) {
      brevanic::startup::writeAnswer(text);
      return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  });
}

// CommandOutput.writeConsoleLine: the console's pending line first, then "[JAVA]", the line
// and a line feed as one piece of the debug output, which writes it in UTF-8.
// @native com.vorx.ams.CommandOutput.writeConsoleLine (Ljava/lang/String;)V
k::NativeResult brevanic_ams_writeConsoleLine(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const k::Address line = args.referenceAt(0);
    if (line == 0) k::throwByCode(k::kErrorNullPointer);
    brevanic::system::OPL_os_consoleLine(std::u16string_view(k::stringCharacters(line)));
  });
}

// AmsEventQueue.create: 1 when the queue exists (made now or before), 0 when it could not be
// allocated.
// @native com.vorx.ams.session.AmsEventQueue.create ()I
k::NativeResult brevanic_ams_createEventQueue(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return processEventQueue().create();
  });
}

// AmsEventQueue.destroy: 1.
// @native com.vorx.ams.session.AmsEventQueue.destroy ()I
k::NativeResult brevanic_ams_destroyEventQueue(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    return processEventQueue().destroy();
  });
}

// A new byte[] with the picture of that name built into the executable, else from the
// pictures folder beside it; null when there is none.
// @native com.vorx.ams.RuntimeImageProvider.picture (Ljava/lang/String;)[B
k::NativeResult brevanic_ams_picture(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address name = args.referenceAt(0);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    const std::optional<std::vector<std::uint8_t>> bytes = ams::readManagerPicture(
        brevanic::system::programDirectory() + "/pictures", k::stringCharacters(name));
    if (!bytes) return 0;
    const k::Address array = k::kernel().heap->newArray(static_cast<std::int32_t>(bytes->size()),
                                                        k::kernel().classes.byteArray);
    std::copy(bytes->begin(), bytes->end(), k::at<std::uint8_t>(array + k::kArrayElementsOffset));
    return array;
  });
}

// The width of the runtime's picture of that name decoded at build time; 0 when it has none.
// @native com.vorx.ams.RuntimeImageProvider.decodedWidth (Ljava/lang/String;)I
k::NativeResult brevanic_ams_decodedWidth(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address name = args.referenceAt(0);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    const ams::DecodedPicture* picture = ams::decodedPicture(k::stringCharacters(name));
    return picture != nullptr ? picture->width : 0;
  });
}

// A new int[] of the ARGB values of the runtime's picture of that name decoded at build
// time, row by row; null when it has none.
// @native com.vorx.ams.RuntimeImageProvider.decodedArgb (Ljava/lang/String;)[I
k::NativeResult brevanic_ams_decodedArgb(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address name = args.referenceAt(0);
    if (name == 0) k::throwByCode(k::kErrorNullPointer);
    const ams::DecodedPicture* picture = ams::decodedPicture(k::stringCharacters(name));
    if (picture == nullptr) return 0;
    const k::Address array =
        k::kernel().heap->newArray(picture->width * picture->height, k::addressOf(&ci_class__3I));
    std::copy_n(picture->argb, picture->width * picture->height,
                k::at<std::uint32_t>(array + k::kArrayElementsOffset));
    return array;
  });
}

}  // extern "C"
