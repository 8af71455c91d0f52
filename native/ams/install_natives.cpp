// The natives of the installer's classes.
#include <string>
#include <vector>

#include "ams/install_scan.h"
#include "files/process_files.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "system/storage_cards.h"

namespace k = brevanic::kernel;

extern "C" {

// The installable files of the storage cards and of the device root, each path followed by
// ";".
// @native com.vorx.ams.install.Installer.scanInstallFiles ()Ljava/lang/String;
k::NativeResult brevanic_ams_scanInstallFiles(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    static const std::vector<std::u16string> cards = [] {
      std::vector<std::u16string> names;
      for (std::string_view name : brevanic::system::kStorageCardNames)
        names.emplace_back(name.begin(), name.end());
      return names;
    }();
    return k::newString(
        brevanic::ams::scanInstallFiles(brevanic::files::processFileLayer(), cards));
  });
}

}  // extern "C"
