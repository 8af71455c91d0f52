// The native side of the file-system roots: the table of mounted roots (the storage cards and
// the local root) and the storage-card changes posted to the class side as event 201.
//
// The class side starts the root events at the registry's first use and the application
// manager stops them at its shutdown. The first start enumerates the roots: every card folder present in the
// device root, then the local root "/" on the device path of "File.localroots". While
// started, a card inserted or removed (the UI thread's notification) is posted as event 201
// (root_events.txt: sub-code 0 added or 1 removed, with the root's name and device path),
// and the table follows.
// The table holds at most ten roots; a card beyond them is still posted but not recorded, so
// a later start does not list it. Any thread; one lock guards the table and the queue.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "upcall/upcall_queue.h"

namespace brevanic::files {

struct Root {
  std::u16string name;        // ends with "/"
  std::u16string devicePath;  // ends with "/"
};

class RootEvents {
 public:
  static constexpr std::size_t kMaxRoots = 10;

  // `cards` lists the card folders present at the first start; `localRoot` is the value of
  // "File.localroots" (none when the property is unset).
  struct Enumeration {
    std::vector<std::u16string> cards;
    std::optional<std::u16string> localRoot;
  };

  // Starts (or joins) the events: the roots known now, or nothing when the queue could not be
  // made. `enumerate` is called on the first start only.
  template <class Enumerate>
  std::optional<std::vector<Root>> start(Enumerate&& enumerate) {
    std::lock_guard lock(mutex_);
    if (users_ == 0 && !enumerated_) {
      const Enumeration found = enumerate();
      for (const std::u16string& card : found.cards)
        if (!card.empty()) addLocked(card, card);
      if (found.localRoot) addLocked(u"/", *found.localRoot);
      enumerated_ = true;
    }
    if (!acquireQueueLocked()) return std::nullopt;
    return roots_;
  }
  // Leaves the events; the last one out drops the queue and the table.
  void stop();
  // A card was inserted (0) or removed (1); `itemPath` is its folder as the platform names
  // it, with one leading separator ("\Storage Card"). Nothing while the events are stopped.
  void notifyRootChanged(std::int32_t change, std::u16string_view itemPath);

 private:
  void addLocked(std::u16string name, std::u16string devicePath);
  void removeLocked(const std::u16string& devicePath);
  bool acquireQueueLocked();

  std::mutex mutex_;
  std::vector<Root> roots_;
  bool enumerated_ = false;
  int users_ = 0;
  upcall::UpcallQueue* queue_ = nullptr;
};

RootEvents& processRootEvents();

}  // namespace brevanic::files
