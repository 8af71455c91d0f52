/*
 * Holds registration lines in memory and writes them back as a whole. load fills the list, add and
 * reviveEntries mark it as changed, and saveWhenChanged writes only while that mark is set. The
 * mark is dropped only after a successful rename or a fresh load.
 */
#include "neighbours/push_list.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace brevanic::neighbours {

namespace {

constexpr size_t kShortestEntry = 9;

// Requiring a leading 'P' also rules out comment and empty lines.
bool isEntry(const std::string& line) {
  return line.size() >= kShortestEntry && line[0] == 'P';
}

}  // namespace

void PushList::load(bool /*listen*/) {
  entries_.clear();
  changed_ = false;
  if (path_.empty()) return;
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Files with CRLF line ends are accepted; saving writes plain LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (isEntry(line)) entries_.push_back({line, true});
  }
}

void PushList::suspendAll() {}

void PushList::reviveEntries() {
  const auto dropped = std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return !entry.persistent; });
  if (dropped != entries_.end()) {
    entries_.erase(dropped, entries_.end());
    changed_ = true;
  }
  saveWhenChanged();
}

void PushList::shutdown() {
  saveWhenChanged();
  entries_.clear();
}

void PushList::add(std::string line, bool persistent) {
  entries_.push_back({std::move(line), persistent});
  changed_ = true;
}

void PushList::saveWhenChanged() {
  if (!changed_ || path_.empty()) return;
  // A list that cannot be written stays marked as changed, so the next save tries again.
  const std::string newPath = path_ + ".new";
  {
    std::ofstream out(newPath, std::ios::binary | std::ios::trunc);
    for (const Entry& entry : entries_) out << entry.line << '\n';
    // Flushed before the check, so that a failure to write buffered data is seen while the old
    // file is still in place.
    out.flush();
    if (!out) {
      out.close();
      std::remove(newPath.c_str());
      return;
    }
  }
  // The stream is closed by now, and the rename replaces the old list in one step, so a reader
  // finds either the old list or the new one.
  if (std::rename(newPath.c_str(), path_.c_str()) != 0) {
    std::remove(newPath.c_str());
    return;
  }
  changed_ = false;
}

}  // namespace brevanic::neighbours
