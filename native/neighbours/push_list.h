// The push registrations that outlive the class side: one entry per line of the
// registrations file ("pushlist.txt" in the application manager's base folder).
//
// Reading skips the lines that begin with "#", are shorter than 9 characters or do not
// begin with "P"; the rest are kept as they stand (without their line end). Entries read
// from the file are persistent; the push registry adds the others. The file is rewritten
// whole, through a new file renamed over it, and only when the list has changed since it
// was read or last saved.
//
// Listening on the registrations needs the connection layer: until it exists the list
// keeps its entries and listens on none of them, so suspending does nothing.
//
// VM thread only.
#pragma once

#include <string>
#include <vector>

namespace brevanic::neighbours {

// The file's name in the base folder (a device path name).
constexpr char16_t kPushListFileName[] = u"pushlist.txt";

class PushList {
 public:
  struct Entry {
    std::string line;
    bool persistent;
  };

  // `hostPath` is the registrations file; empty when it cannot be placed (nothing is
  // read, and nothing can be saved).
  explicit PushList(std::string hostPath) : path_(std::move(hostPath)) {}

  // Reads the file into the list, replacing it; a missing file gives an empty list.
  void load(bool listen);
  // Stops listening on every entry, before a class side starts.
  void suspendAll();
  // After a class side ended: keeps the persistent entries, drops the others, and saves
  // the list when it changed.
  void reviveEntries();
  // Saves the list when it changed and drops every entry.
  void shutdown();

  // A registration made while the class side runs; it survives the class side's end only
  // when `persistent`.
  void add(std::string line, bool persistent);

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void saveWhenChanged();

  std::string path_;
  std::vector<Entry> entries_;
  bool changed_ = false;
};

}  // namespace brevanic::neighbours
