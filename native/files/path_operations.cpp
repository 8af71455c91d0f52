// Operations on paths: type, size, delete, rename, folders, volume sizes, attributes, times.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "files/file_layer.h"

namespace brevanic::files {
namespace {

// Sizes are answered as int. Volume and folder figures above 2147483647 are cut to it, while
// sizeOf fails with EFBIG.
constexpr int64_t kLargestAnswer = std::numeric_limits<int32_t>::max();
constexpr char kHiddenAttribute[] = "user.brevanic.hidden";

int clamped(int64_t value) { return static_cast<int>(std::min(value, kLargestAnswer)); }

bool isReadOnly(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

// A size of 0 asks only for the attribute's length, so its presence is the mark and its value does
// not matter. Any failure, such as a missing file, reads as not hidden.
bool isHiddenFile(const std::string& host) {
  return ::getxattr(host.c_str(), kHiddenAttribute, nullptr, 0) >= 0;
}

// Setting read-only takes the write bit from owner, group and others, but clearing it returns only
// the owner's: 0666 becomes 0444, then 0644.
bool setReadOnly(const std::string& host, const struct stat& status, bool readOnly) {
  const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t mode = readOnly ? (status.st_mode & ~writeBits) : (status.st_mode | S_IWUSR);
  // The mask drops the file type bits that st_mode carries beside the permissions.
  return ::chmod(host.c_str(), mode & 07777) == 0;
}

bool setHiddenFile(const std::string& host, bool hidden) {
  if (hidden) return ::setxattr(host.c_str(), kHiddenAttribute, "1", 1, 0) == 0;
  // ENODATA means there was no mark to remove, which is the state wanted.
  return ::removexattr(host.c_str(), kHiddenAttribute) == 0 || errno == ENODATA;
}

// Sum of the low 32 bits of the sizes of the files below a folder; a failure leaves its
// reason in errno.
std::optional<uint64_t> sumOfFileSizes(const std::string& folder, bool includeSubdirectories) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return std::nullopt;
  uint64_t sum = 0;
  int error = 0;
  for (;;) {
    // readdir answers null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    // Links are not followed, so they are neither counted nor entered, and a link back to a parent
    // folder cannot cause endless recursion.
    if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      error = errno;
      break;
    }
    if (S_ISREG(status.st_mode)) {
      // A file of 4294967306 bytes adds only 10, the part above 4294967296.
      sum += static_cast<uint64_t>(status.st_size) & 0xFFFFFFFFu;
    } else if (S_ISDIR(status.st_mode) && includeSubdirectories) {
      const std::optional<uint64_t> below = sumOfFileSizes(folder + "/" + entry->d_name, true);
      if (!below) {
        error = errno;
        break;
      }
      sum += *below;
    }
  }
  ::closedir(directory);
  // The reason was kept in error because closedir may overwrite errno, which callers read after an
  // empty answer.
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return sum;
}

}  // namespace

int FileLayer::getType(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  struct stat status;
  // Any failure of stat reads as missing, and no error is recorded through fail.
  if (!host || ::stat(host->c_str(), &status) != 0) return kTypeMissing;
  return S_ISDIR(status.st_mode) ? kTypeDirectory : kTypeFile;
}

int FileLayer::sizeOf(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  struct stat status;
  if (::stat(host->c_str(), &status) != 0) return fail(errno);
  if (S_ISDIR(status.st_mode)) return fail(EISDIR);
  if (status.st_size > kLargestAnswer) return fail(EFBIG);
  return static_cast<int>(status.st_size);
}

int FileLayer::deletePath(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  if (*host == root_.hostDirectory()) return fail(EBUSY);
  struct stat status;
  if (::stat(host->c_str(), &status) != 0) return fail(errno);
  // Unlinking depends on the folder's permissions, not the file's, so a read-only file has to be
  // refused here.
  if (isReadOnly(status)) return fail(EACCES);
  const int result = S_ISDIR(status.st_mode) ? ::rmdir(host->c_str()) : ::unlink(host->c_str());
  return result == 0 ? kSuccess : fail(errno);
}

int FileLayer::rename(std::u16string_view path, std::u16string_view newPath) {
  const std::optional<std::string> from = root_.map(path);
  const std::optional<std::string> to = root_.map(newPath);
  if (!from || !to) return fail(ENOENT);
  if (*from == root_.hostDirectory() || *to == root_.hostDirectory()) return fail(EBUSY);
  // RENAME_NOREPLACE makes an existing target fail with EEXIST, checked and renamed in one step,
  // where a plain rename could replace it.
  return ::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0
             ? kSuccess
             : fail(errno);
}

int FileLayer::mkdir(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  return ::mkdir(host->c_str(), kNewFolderMode) == 0 ? kSuccess : fail(errno);
}

int FileLayer::totalSize(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  struct statvfs volume;
  if (::statvfs(existingAncestor(*host).c_str(), &volume) != 0) return fail(errno);
  return clamped(static_cast<int64_t>(volume.f_blocks) * static_cast<int64_t>(volume.f_frsize));
}

int FileLayer::availableSize(std::u16string_view path) {
  if (path.size() >= kMaxPathLength) return fail(ENAMETOOLONG);
  const std::optional<std::string> host = root_.map(folderOf(path));
  if (!host) return fail(ENOENT);
  const std::optional<int64_t> free = freeSpace(*host);
  if (!free) return fail(errno);
  struct stat status;
  // With an override set, freeSpace never touches the path, so this is what reports a missing
  // folder.
  if (::stat(host->c_str(), &status) != 0) return fail(errno);
  if (!S_ISDIR(status.st_mode)) return fail(ENOTDIR);
  return clamped(*free);
}

int FileLayer::directorySize(std::u16string_view path, bool includeSubdirectories) {
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  const std::optional<uint64_t> sum = sumOfFileSizes(*host, includeSubdirectories);
  if (!sum) return fail(errno);
  // The minimum is taken in 64 bits, before the cast could wrap a large sum.
  return static_cast<int>(std::min<uint64_t>(*sum, kLargestAnswer));
}

int FileLayer::isHidden(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  return host && isHiddenFile(*host) ? kSuccess : kFailure;
}

// Succeeds without looking at the path, even for one that does not exist.
int FileLayer::canRead(std::u16string_view) { return kSuccess; }

int FileLayer::canWrite(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  struct stat status;
  if (!host || ::stat(host->c_str(), &status) != 0 || isReadOnly(status)) return kFailure;
  return kSuccess;
}

int FileLayer::setHidden(std::u16string_view path, bool hidden) {
  // A local variable, because changeAttributes writes the resulting attributes back through its
  // reference.
  int value = hidden ? kAttributeHidden : 0;
  return changeAttributes(path, kAttributeHidden, value);
}

int FileLayer::setReadable(std::u16string_view, bool) { return kSuccess; }

int FileLayer::setWritable(std::u16string_view path, bool writable) {
  int value = writable ? 0 : kAttributeReadOnly;
  return changeAttributes(path, kAttributeReadOnly, value);
}

// Sets the attributes selected by mask to their bits in value and keeps the others. Only bits that
// differ touch the file: hiding a file that is already read-only keeps that bit in wanted, and
// changed holds the hidden bit alone. On success value receives all the resulting attributes; on
// failure it stays as passed.
int FileLayer::changeAttributes(std::u16string_view path, int mask, int& value) {
  const std::optional<std::string> host = root_.map(path);
  struct stat status;
  if (!host) return fail(ENOENT);
  if (::stat(host->c_str(), &status) != 0) return fail(errno);
  const int current =
      (isReadOnly(status) ? kAttributeReadOnly : 0) | (isHiddenFile(*host) ? kAttributeHidden : 0);
  const int wanted = (value & mask) | (current & ~mask);
  const int changed = current ^ wanted;
  if ((changed & kAttributeReadOnly) != 0 &&
      !setReadOnly(*host, status, (wanted & kAttributeReadOnly) != 0)) {
    return fail(errno);
  }
  if ((changed & kAttributeHidden) != 0 && !setHiddenFile(*host, (wanted & kAttributeHidden) != 0)) {
    return fail(errno);
  }
  value = wanted;
  return kSuccess;
}

int64_t FileLayer::lastModified(std::u16string_view path) {
  const std::optional<std::string> host = root_.map(path);
  struct stat status;
  if (!host || ::stat(host->c_str(), &status) != 0) return kFailure;
  // 5 seconds and 250000000 nanoseconds give 5250.
  const int64_t milliseconds =
      static_cast<int64_t>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
  // A time of exactly 0 answers kFailure, so callers cannot tell it from a missing file.
  return milliseconds == 0 ? kFailure : milliseconds;
}

}  // namespace brevanic::files
