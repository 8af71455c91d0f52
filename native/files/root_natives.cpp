// The natives of the file-system roots: com.vorx.io.file.FileSystemRegistryImpl's start and
// stop of the root events, and NativeFile's resolution of symbolic links in a device path.
//
// The roots cross as one string, each root its name and device path, every text followed by
// a zero unit (which no name can hold); null when the events cannot start.
#include <cstdint>
#include <string>

#include "files/process_files.h"
#include "files/root_events.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "system/property_store.h"
#include "system/storage_cards.h"
#include "system/text_conversion.h"

namespace k = brevanic::kernel;
namespace files = brevanic::files;

namespace {

files::RootEvents::Enumeration enumerateRoots() {
  files::RootEvents::Enumeration found;
  files::FileLayer& layer = files::processFileLayer();
  for (std::string_view card : brevanic::system::kStorageCardNames) {
    const std::u16string name(card.begin(), card.end());
    if (layer.getType(u"/" + name) == 2) found.cards.push_back(name);
  }
  if (const char* local = brevanic::system::processProperties().get("File.localroots")) {
    if (auto units = brevanic::system::utf8ToUtf16Exact(local)) found.localRoot = *units;
  }
  return found;
}

}  // namespace

extern "C" {

// @native com.vorx.io.file.FileSystemRegistryImpl.startNative ()Ljava/lang/String;
k::NativeResult brevanic_files_startRootEvents(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    const auto roots = files::processRootEvents().start(enumerateRoots);
    if (!roots) return k::Address{0};
    std::u16string joined;
    for (const files::Root& root : *roots) {
      joined += root.name;
      joined += u'\0';
      joined += root.devicePath;
      joined += u'\0';
    }
    // A full heap leaves the events as they were, for the class side's next start.
    const k::Address text = k::newStringOrNull(joined);
    if (text == 0) {
      files::processRootEvents().stop();
      k::throwByCode(k::kErrorOutOfMemory);
    }
    return text;
  });
}

// @native com.vorx.io.file.FileSystemRegistryImpl.stopNative ()I
k::NativeResult brevanic_files_stopRootEvents(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::int32_t {
    files::processRootEvents().stop();
    return 0;
  });
}

// @native com.vorx.io.NativeFile.nativeResolve (Ljava/lang/String;)Ljava/lang/String;
k::NativeResult brevanic_files_resolve(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address path = args.referenceAt(0);
    if (path == 0) k::throwByCode(k::kErrorNullPointer);
    const auto resolved = files::processFileLayer().root().resolve(k::stringCharacters(path));
    return resolved ? k::newString(*resolved) : k::Address{0};
  });
}

}  // extern "C"
