// The natives of the installer's classes.
#include <string>
#include <vector>

#include "ams/install_scan.h"
#include "files/process_files.h"
#include "kernel/exception_support.h"
#include "kernel/native_strings.h"

namespace k = brevanic::kernel;

extern "C" {

// The installable files of the storage cards and of the device root, each path followed by
// ";"; the cards are the root's folders the card watcher of the UI thread also knows.
k::Address brevanic_ams_scanInstallFiles() {
  return k::guardedEntry(k::currentContext(), []() -> k::Address {
    static const std::vector<std::u16string> cards{u"Storage Card"};
    return k::newString(
        brevanic::ams::scanInstallFiles(brevanic::files::processFileLayer(), cards));
  });
}

}  // extern "C"
