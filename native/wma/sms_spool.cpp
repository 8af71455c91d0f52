/*
 * Keeps messages as files in one folder per number, with the file system as the state that
 * processes share. A delivery writes a hidden temporary, flushes it and renames it; a reader lists
 * the finished names, reads a path and then unlinks it or renames it away. A lock file beside the
 * inbox folders decides which process reads a number. Numbers become path parts only through
 * inboxName, whose empty answer stops the operation.
 */
#include "wma/sms_spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/descriptor_io.h"
#include "platform/regular_file.h"

namespace brevanic::wma {

namespace {

constexpr const char* kSuffix = ".pdu";
constexpr std::size_t kMaxPduBytes = 176;

// A folder that exists already counts as made, so two processes creating it at once both go on.
// Only the last path part is created; its parent must be there.
bool makeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string inboxName(const std::string& number) {
  const std::size_t start = !number.empty() && number[0] == '+' ? 1 : 0;
  // A lone "+" is refused, and so are more than 32 digits. "+4412" and "4412" both give the inbox
  // "4412".
  if (number.size() == start || number.size() - start > 32) return {};
  for (std::size_t i = start; i < number.size(); ++i) {
    if (number[i] < '0' || number[i] > '9') return {};
  }
  return number.substr(start);
}

bool SmsSpool::deliver(const std::string& number, const std::vector<std::uint8_t>& pdu) {
  // Shared by all spool objects of the process and atomic, so deliveries on several threads still
  // get different file names.
  static std::atomic<std::uint32_t> count{0};
  const std::string name = inboxName(number);
  if (name.empty() || folder_.empty() || !makeFolder(folder_)) return false;
  const std::string inbox = folder_ + "/" + name;
  if (!makeFolder(inbox)) return false;
  const std::uint32_t n = ++count;
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
  char file[96];
  // Zero padding makes plain string order equal numeric order; unpadded, 10 would sort before 9.
  // Within one millisecond the count keeps one process's segments in sequence.
  std::snprintf(file, sizeof file, "%013lld-%010u-%010u%s", ms, static_cast<unsigned>(::getpid()),
                n, kSuffix);
  char temporary[64];
  std::snprintf(temporary, sizeof temporary, ".%u-%u.tmp", static_cast<unsigned>(::getpid()), n);
  std::string text;
  static const char kDigits[] = "0123456789ABCDEF";
  for (std::uint8_t b : pdu) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  text += '\n';
  const std::string temporaryPath = inbox + "/" + temporary;
  const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The content is flushed before the rename gives it a visible name, so that a crash does not
  // leave a finished name on unfinished data.
  const bool written = platform::write_all(fd, text).error == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporaryPath.c_str(), (inbox + "/" + file).c_str()) != 0) {
    ::unlink(temporaryPath.c_str());
    return false;
  }
  return true;
}

SmsSpool::Reader SmsSpool::claimReader(const std::string& number, int* fd) const {
  const std::string name = inboxName(number);
  if (name.empty() || folder_.empty()) return Reader::kUnlocked;
  if (!makeFolder(folder_)) return Reader::kUnlocked;
  const std::string path = folder_ + "/." + name + ".reader";
  // O_CLOEXEC matters to the lock: a descriptor inherited by a started program would keep it held
  // after this process ends.
  const int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (lock < 0) return Reader::kUnlocked;
  int locked;
  do {
    locked = ::flock(lock, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // The caller now owns the descriptor, and closing it gives up the lock.
  if (locked == 0) {
    *fd = lock;
    return Reader::kOwned;
  }
  // errno is looked at before close, which may overwrite it. Only EWOULDBLOCK means that another
  // holder exists.
  const bool inUse = errno == EWOULDBLOCK;
  ::close(lock);
  return inUse ? Reader::kInUse : Reader::kUnlocked;
}

std::vector<std::string> SmsSpool::inbox(const std::string& number) const {
  std::vector<std::string> files;
  const std::string name = inboxName(number);
  if (name.empty() || folder_.empty()) return files;
  const std::string inbox = folder_ + "/" + name;
  DIR* dir = ::opendir(inbox.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    // This leaves out the dot-named temporaries of running deliveries and files set aside as
    // ".bad".
    if (file[0] == '.' || file.size() <= 4 || file.compare(file.size() - 4, 4, kSuffix) != 0)
      continue;
    files.push_back(file);
  }
  ::closedir(dir);
  // readdir promises no order; sorting the names puts the oldest first.
  std::sort(files.begin(), files.end());
  for (std::string& file : files) file = inbox + "/" + file;
  return files;
}

std::optional<std::vector<std::uint8_t>> SmsSpool::read(const std::string& path) {
  const int fd = platform::open_regular_file(path.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  // Holds 352 hexadecimal digits and 8 more bytes for line ends. A file with more digits still
  // shows more than 352 after trimming and is refused below.
  char buffer[2 * kMaxPduBytes + 8];
  const platform::Transfer read = platform::read_full(fd, buffer, sizeof buffer);
  ::close(fd);
  // A file that could not be read through is no message, not the part of one that was read.
  if (read.error != 0) return std::nullopt;
  std::size_t size = read.done;
  while (size > 0 && (buffer[size - 1] == '\n' || buffer[size - 1] == '\r' || buffer[size - 1] == ' '))
    --size;
  if (size == 0 || size % 2 != 0 || size > 2 * kMaxPduBytes) return std::nullopt;
  std::vector<std::uint8_t> pdu;
  for (std::size_t i = 0; i < size; i += 2) {
    const int high = hexValue(buffer[i]);
    const int low = hexValue(buffer[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    pdu.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return pdu;
}

// Only one of several competing unlinks succeeds, so the result tells which reader got the
// message.
bool SmsSpool::take(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool SmsSpool::exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void SmsSpool::setAside(const std::string& path) { ::rename(path.c_str(), (path + ".bad").c_str()); }

}  // namespace brevanic::wma
