// The record of a storage-card notification (WM_FILECHANGEINFO, in lParam): made by the
// card watcher, freed by the window that receives it.
#pragma once

#include <cstdint>
#include <string>

namespace brevanic::uithread {

inline constexpr std::uint32_t kDriveAdded = 0x100;
inline constexpr std::uint32_t kDriveRemoved = 0x80;

struct FileChangeInfo {
  std::uint32_t event;   // kDriveAdded or kDriveRemoved
  std::u16string path;   // the item: the card's root, "\Storage Card"
};

}  // namespace brevanic::uithread
