/*
 * Walks the storage cards and then the root depth first, gathering the paths of JAR and JAD files
 * into one string. scanInstallFiles settles which cards exist and hands each starting folder to a
 * single Scan, whose result_ grows across them, so the length limit holds for the whole search.
 * Within a folder, subfolders and files are handled in the order the file layer lists them.
 */
#include "ams/install_scan.h"

#include <algorithm>

namespace brevanic::ams {
namespace {

// The platform's storage-card table holds ten records, the root's among them.
constexpr std::size_t kCardRecords = 10;

// Folds only A to Z of the name, so the suffix must be given in lower case.
bool endsWithIgnoringCase(std::u16string_view name, std::u16string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                    [](char16_t s, char16_t n) {
                      return s == ((n >= u'A' && n <= u'Z') ? n + (u'a' - u'A') : n);
                    });
}

class Scan {
 public:
  Scan(files::FileLayer& layer, const std::vector<std::u16string>& cards)
      : layer_(layer), cards_(cards) {}

  // Searches a folder ("/" for the root, else a path without a final "/").
  void folder(const std::u16string& dir) {
    files::DirectoryState state;
    if (layer_.openDirectory(state) != files::kSuccess) return;
    const std::u16string prefix = dir == u"/" ? dir : dir + u"/";
    std::vector<char16_t> buffer(files::kMaxPathLength + 2);
    std::vector<std::u16string> entries;
    int length;
    while ((length = layer_.readDirectory(prefix, buffer.data(),
                                          static_cast<int>(buffer.size() * 2), state)) > 0) {
      entries.emplace_back(buffer.data(), static_cast<std::size_t>(length));
    }
    // The listing is complete and its handle closed before any recursion, so a deep tree holds no
    // chain of open directories.
    layer_.closeDirectory(state.handle);
    for (const std::u16string& entry : entries) {
      // Entries are full paths: in "/a" the entry "/a/b/" gives the path "/a/b" and the name "b".
      const bool isFolder = entry.back() == u'/';
      const std::u16string path = isFolder ? entry.substr(0, entry.size() - 1) : entry;
      const std::u16string name = path.substr(prefix.size());
      if (isFolder) {
        if (name.size() < kInstallScanNameLimit && plainFolder(dir, name, path)) folder(path);
      } else if (taken(name, path)) {
        add(prefix, name);
      }
    }
  }

  std::u16string result() const { return result_; }

 private:
  bool plainFolder(const std::u16string& dir, const std::u16string& name,
                   const std::u16string& path) {
    if (dir == u"/" && std::find(cards_.begin(), cards_.end(), name) != cards_.end())
      return false;
    return layer_.isHidden(path) != files::kSuccess && layer_.canWrite(path) == files::kSuccess;
  }

  bool taken(const std::u16string& name, const std::u16string& path) {
    if (endsWithIgnoringCase(name, u".jar")) return true;
    return endsWithIgnoringCase(name, u".jad") && name.size() < kInstallScanNameLimit &&
           layer_.isHidden(path) != files::kSuccess;
  }

  void add(const std::u16string& prefix, const std::u16string& name) {
    // The bound leaves room for the ";": a sum of 6399 ends at 6400 units. A path that is too long
    // is skipped, and a shorter one later may still fit.
    if (result_.size() + name.size() + prefix.size() >= kInstallScanCapacity) return;
    result_ += prefix;
    result_ += name;
    result_ += u';';
  }

  files::FileLayer& layer_;
  const std::vector<std::u16string>& cards_;
  std::u16string result_;
};

}  // namespace

std::u16string scanInstallFiles(files::FileLayer& layer,
                                const std::vector<std::u16string>& cardNames) {
  std::vector<std::u16string> records{u"/"};
  std::vector<std::u16string> cards;
  for (const std::u16string& card : cardNames) {
    if (records.size() == kCardRecords) break;
    if (layer.getType(u"/" + card) == files::kTypeDirectory) {
      records.push_back(u"/" + card);
      cards.push_back(card);
    }
  }
  Scan scan(layer, cards);
  // Backwards, so the root comes last: cards A and B are searched as B, A, root.
  for (auto record = records.rbegin(); record != records.rend(); ++record) scan.folder(*record);
  return scan.result();
}

}  // namespace brevanic::ams
