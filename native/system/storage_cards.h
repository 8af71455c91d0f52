// The device's storage cards: folders of the device root with these names. The UI thread's
// card watcher reports them coming and going; the local-install scan searches them before
// the rest of the device root. The names are ASCII.
#pragma once

#include <string_view>

namespace brevanic::system {

inline constexpr std::string_view kStorageCardNames[] = {"Storage Card"};

}  // namespace brevanic::system
