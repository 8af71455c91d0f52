// The storage-card watcher: storage cards appear as folders of the device root ("Storage
// Card" unless told otherwise), and the watcher reports each such folder made or removed
// (moved in or out included) through inotify, with the card's device path ("\Storage
// Card"), as the shell's drive notifications do. A thread of its own waits for the changes.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace brevanic::uithread {

class CardWatcher {
 public:
  enum class Change { added, removed };

  // Watches `rootFolder` (a host folder) for the folders named in `cardNames`; does nothing
  // when the folder cannot be watched.
  CardWatcher(const std::string& rootFolder, std::vector<std::string> cardNames,
              std::function<void(Change, const std::u16string& devicePath)> report);
  ~CardWatcher();
  CardWatcher(const CardWatcher&) = delete;
  CardWatcher& operator=(const CardWatcher&) = delete;

  bool watching() const { return inotify_ >= 0; }

 private:
  void run();

  std::vector<std::string> cardNames_;
  std::function<void(Change, const std::u16string&)> report_;
  int inotify_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace brevanic::uithread
