// The layer itself and its operations on open files.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "files/file_layer.h"
#include "platform/descriptor_io.h"
#include "platform/regular_file.h"

namespace brevanic::files {
namespace {

// Counts the blocks open to ordinary users in units of f_frsize: 1000 blocks of 4096 bytes give
// 4096000. Space reserved for root is left out.
std::optional<int64_t> volumeFreeSpace(const struct statvfs& volume) {
  return static_cast<int64_t>(volume.f_bavail) * static_cast<int64_t>(volume.f_frsize);
}

// Bytes the file would grow by when it reached the end position.
std::optional<int64_t> growthTo(int fd, int64_t end) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return end - static_cast<int64_t>(status.st_size);
}

constexpr int64_t kGlanceLifeMs = 1000;

int64_t monotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

FileLayer::FileLayer(const std::string& rootDirectory) : root_(rootDirectory) {}

FileLayer::~FileLayer() {
  for (const auto& [handle, file] : files_) ::close(file.fd);
}

// Handles with the same remainder share a slot, so the entry found here displaces the one before
// it. An unknown handle leaves the slots alone.
FileLayer::OpenFile* FileLayer::findInMap(int handle) {
  const auto found = files_.find(handle);
  if (found == files_.end()) return nullptr;
  recent_[static_cast<unsigned>(handle) % kRecentSlots] = &found->second;
  return &found->second;
}

int FileLayer::descriptor(int handle) {
  const OpenFile* const file = find(handle);
  if (file == nullptr) {
    fail(EBADF);
    return -1;
  }
  return file->fd;
}

// Tells whether the file can reach end, recording the error when it cannot. A size of -1 means
// unknown and is read again first. A file of 100 bytes written up to 150 needs 50 more. An
// override is compared with each growth by itself; otherwise the volume's last glance serves, less
// the growth granted since.
bool FileLayer::roomToGrow(OpenFile& file, int64_t end) {
  if (file.size < 0) {
    struct stat status;
    if (::fstat(file.fd, &status) != 0) {
      fail(errno);
      return false;
    }
    file.size = status.st_size;
  }
  const int64_t growth = end - file.size;
  if (growth <= 0) return true;
  if (freeSpaceOverride_ && *freeSpaceOverride_ < growth) {
    fail(ENOSPC);
    return false;
  }
  if (freeSpaceOverride_) return true;
  FreeSpaceGlance& glance = glances_[file.volume];
  const int64_t now = monotonicMs();
  // The glance is renewed once it is a second old, or when this growth would bring its estimate
  // below the margin. A nearly full volume is therefore asked at each growth, and only a fresh
  // figure can refuse one.
  if (now - glance.seenAtMs >= kGlanceLifeMs ||
      glance.freeBytes - glance.grownSince - growth < kFreeSpaceMargin) {
    const std::optional<int64_t> free = freeSpaceOf(file.fd);
    if (!free) {
      fail(errno);
      return false;
    }
    glance = FreeSpaceGlance{*free, 0, now};
    if (*free < growth) {
      fail(ENOSPC);
      return false;
    }
  }
  // Counted before the bytes are written, so a write that fails afterwards makes the estimate too
  // low, not too high, until the next glance.
  glance.grownSince += growth;
  return true;
}

void FileLayer::forgetOtherSizes(const OpenFile& changed) {
  // Asked at every write: a walk of every open file cost a record store's change more than
  // its own bookkeeping.
  if (!changed.shared) return;
  for (auto& [handle, file] : files_) {
    if (&file != &changed && file.inode == changed.inode && file.volume == changed.volume) {
      file.size = -1;
    }
  }
}

std::optional<int64_t> FileLayer::freeSpace(const std::string& hostPath) const {
  if (freeSpaceOverride_) return freeSpaceOverride_;
  struct statvfs volume;
  if (::statvfs(hostPath.c_str(), &volume) != 0) return std::nullopt;
  return volumeFreeSpace(volume);
}

std::optional<int64_t> FileLayer::freeSpaceOf(int fd) const {
  if (freeSpaceOverride_) return freeSpaceOverride_;
  struct statvfs volume;
  if (::fstatvfs(fd, &volume) != 0) return std::nullopt;
  return volumeFreeSpace(volume);
}

void FileLayer::failChangesFrom(int n, bool once) {
  // With 5 changes counted and n at 2, failFrom_ is 7: the sixth change passes and the seventh
  // fails, as do later ones unless once is set. An n of 0 or less turns this off.
  failFrom_ = n > 0 ? changes_ + n : 0;
  failOnce_ = once;
}

bool FileLayer::allowChange() {
  ++changes_;
  if (failFrom_ == 0 || changes_ < failFrom_) return true;
  return failOnce_ && changes_ != failFrom_;
}

int FileLayer::open(std::u16string_view path, int mode, int& handle) {
  const bool reading = (mode & kModeRead) != 0;
  const bool writing = (mode & kModeWrite) != 0;
  if (!reading && !writing) return fail(EINVAL);
  const std::optional<std::string> host = root_.map(path);
  if (!host) return fail(ENOENT);
  struct stat status;
  // The mode bits are checked here because a process with root privileges could open a read-only
  // file for writing regardless of them.
  if (writing && ::stat(host->c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
    return fail(EACCES);
  }
  int flags = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  if (writing) flags |= O_CREAT;
  const int fd = platform::open_regular_file(host->c_str(), flags, kNewFileMode);
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return fail(error);
  }
  handle = nextHandle_++;
  OpenFile opened{handle, fd, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                  status.st_size};
  // Old and new handles on one file are both marked, since forgetOtherSizes looks only at the flag
  // of the handle that made the change.
  for (auto& [other, file] : files_) {
    if (file.inode == opened.inode && file.volume == opened.volume) {
      file.shared = true;
      opened.shared = true;
    }
  }
  recent_[static_cast<unsigned>(handle) % kRecentSlots] = &files_.emplace(handle, opened).first->second;
  return kSuccess;
}

int FileLayer::read(int handle, int64_t position, uint8_t* bytes, int count) {
  const int fd = descriptor(handle);
  if (fd < 0) return kFailure;
  if (count < 0 || position < 0) return fail(EINVAL);
  const platform::Transfer read =
      platform::read_full(fd, bytes, static_cast<size_t>(count), position);
  const int total = static_cast<int>(read.done);
  // An error counts only when nothing was read: 60 bytes of 100 followed by an error answer 60.
  // Zero bytes mean the end of the file, unless none were asked for.
  if (read.error != 0 && total == 0) return fail(read.error);
  return total == 0 && count > 0 ? kEndOfFile : total;
}

int FileLayer::write(int handle, int64_t position, const uint8_t* bytes, int count) {
  OpenFile* const found = find(handle);
  if (found == nullptr) return fail(EBADF);
  if (count < 0 || position < 0) return fail(EINVAL);
  if (count == 0) return 0;
  if (!allowChange()) return fail(ENOSPC);
  OpenFile& file = *found;
  // A write inside the known size (a record store's rewrite) needs no look at the space.
  if ((file.size < 0 || position + count > file.size) && !roomToGrow(file, position + count)) {
    return kFailure;
  }
  const int fd = file.fd;
  // Done before the write, so the sizes kept by other handles are dropped even if it stops short.
  forgetOtherSizes(file);
  const platform::Transfer written =
      platform::write_all(fd, bytes, static_cast<size_t>(count), position);
  const int total = static_cast<int>(written.done);
  if (total == 0) return fail(written.error);
  // The size is known by now, as roomToGrow fills in a -1. Writing 20 bytes at 90 takes a size of
  // 100 to 110; a rewrite inside leaves it.
  file.size = std::max(file.size, position + total);
  return total;
}

int FileLayer::close(int handle) {
  const auto found = files_.find(handle);
  if (found == files_.end()) return fail(EBADF);
  const int fd = found->second.fd;
  OpenFile*& slot = recent_[static_cast<unsigned>(handle) % kRecentSlots];
  // The slot may already belong to another handle with the same remainder. If it still points at
  // this entry, it must be cleared before the erase leaves it dangling.
  if (slot == &found->second) slot = nullptr;
  files_.erase(found);
  return ::close(fd) == 0 ? kSuccess : fail(errno);
}

int FileLayer::flush(int handle) {
  const int fd = descriptor(handle);
  if (fd < 0) return kFailure;
  ++syncs_;
  if (failSyncs_) return fail(EIO);
  // EINVAL and EROFS mean that the descriptor does not support syncing, which counts as success
  // here.
  if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS) return kSuccess;
  return fail(errno);
}

int FileLayer::truncate(int handle, int length) {
  OpenFile* const found = find(handle);
  if (found == nullptr) return fail(EBADF);
  if (length < 0) return fail(EINVAL);
  if (!allowChange()) return fail(ENOSPC);
  OpenFile& file = *found;
  forgetOtherSizes(file);
  // Forgotten before the call, so whether it succeeds or fails the next write reads the real size.
  file.size = -1;
  return ::ftruncate(file.fd, length) == 0 ? kSuccess : fail(errno);
}

// Only lengthens: a length at or below the present size succeeds and changes nothing. Going from
// 100 to 300 bytes, the growth is 200, allocated from offset 100, the old end.
int FileLayer::setLength(int handle, int length) {
  OpenFile* const found = find(handle);
  if (found == nullptr) return fail(EBADF);
  if (length < 0) return fail(EINVAL);
  OpenFile& file = *found;
  const int fd = file.fd;
  forgetOtherSizes(file);
  file.size = -1;
  const std::optional<int64_t> growth = growthTo(fd, length);
  if (!growth) return fail(errno);
  // The growth is allocated, not left a hole: a reservation (a record store's MIDlet-Data-Size)
  // must hold the space it claims, and cannot claim more than the volume has.
  if (*growth > 0) {
    if (!allowChange()) return fail(ENOSPC);
    const std::optional<int64_t> free = freeSpaceOf(fd);
    if (!free) return fail(errno);
    if (*free < *growth) return fail(ENOSPC);
    // posix_fallocate answers its error rather than setting errno.
    const int error = ::posix_fallocate(fd, length - *growth, *growth);
    if (error != 0) return fail(error);
    // This allocation is not in any grownSince, so the glances are dropped and the next growth
    // asks the volume again.
    glances_.clear();
  }
  return kSuccess;
}

}  // namespace brevanic::files
