// Listings of a folder's entries, in name order.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "files/file_layer.h"
#include "system/text_conversion.h"

namespace brevanic::files {
namespace {

// The longest path a listing accepts: the platform search adds one unit to it.
constexpr size_t kMaxListingPathLength = kMaxPathLength - 1;

}  // namespace

// Reads the whole folder at once and closes it before returning, so no descriptor stays open
// between reads and entries added or deleted later do not disturb the listing.
std::optional<FileLayer::Listing> FileLayer::startListing(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) {
    fail(ENOENT);
    return std::nullopt;
  }
  DIR* directory = ::opendir(host->c_str());
  if (directory == nullptr) {
    fail(errno);
    return std::nullopt;
  }
  Listing listing;
  for (;;) {
    // readdir answers null both at the end and on an error; only errno tells them apart. It is
    // cleared on each turn because a failed fstatat below may have set it.
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    // Flag 0 follows links, so a link to a folder counts as a folder; an entry whose status cannot
    // be read is listed as a file.
    const bool folder = ::fstatat(::dirfd(directory), entry->d_name, &status, 0) == 0 &&
                        S_ISDIR(status.st_mode);
    listing.entries.emplace_back(name, folder);
  }
  // Kept before closedir, which may change errno.
  const int error = errno;
  ::closedir(directory);
  if (error != 0) {
    fail(error);
    return std::nullopt;
  }
  std::sort(listing.entries.begin(), listing.entries.end());
  return listing;
}

int FileLayer::openDirectory(DirectoryState& state) {
  state = DirectoryState{};
  return kSuccess;
}

int FileLayer::readDirectory(std::u16string_view path, char16_t* buffer, int capacity,
                             DirectoryState& state) {
  if (path.size() > kMaxListingPathLength) return fail(ENAMETOOLONG);
  const std::u16string_view prefix = folderOf(path);
  // Only the first read opens the folder; later ones take just the prefix from path.
  if (state.handle == -1) {
    std::optional<Listing> listing = startListing(prefix);
    if (!listing) return kFailure;
    state.handle = nextHandle_++;
    listings_.emplace(state.handle, std::move(*listing));
  }
  const auto found = listings_.find(state.handle);
  if (found == listings_.end()) return fail(EBADF);
  Listing& listing = found->second;

  while (listing.next < listing.entries.size()) {
    const auto& [name, folder] = listing.entries[listing.next++];
    const std::optional<std::u16string> unicodeName = system::utf8ToUtf16Exact(name);
    if (!unicodeName) continue;
    const std::u16string text = std::u16string(prefix) + *unicodeName + (folder ? u"/" : u"");
    // Capacity counts bytes, terminator included: "/d/a/" is 5 units and needs 12. An entry passed
    // over is not offered again, as next has already moved on.
    if ((static_cast<int64_t>(text.size()) + 1) * 2 > capacity) continue;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size());
  }
  if (capacity >= 2) buffer[0] = u'\0';
  return 0;
}

int FileLayer::closeDirectory(int handle) {
  // A state never read from still holds -1 and owns no listing.
  if (handle != -1) listings_.erase(handle);
  return kSuccess;
}

}  // namespace brevanic::files
