// The native file layer: files and folders of the device, kept inside its root directory.
//
// Every operation answers a code of file_codes.h and never throws: kSuccess, kFailure, or
// kEndOfFile at the end of a file; the size and time queries answer their value or -1. Paths
// are device paths in UTF-16 (see device_root.h); a path that does not map fails like a
// missing one.
//
// A failure keeps its reason, the system's error number (reason()): the call's own errno, or
// for what the layer refuses itself the number the system would have given (ENOSPC for a
// growth past the free space, EACCES for a read-only file, ENOENT for a path that does not
// map, EBADF for a handle that is not open). forgetReason() clears it before an operation, so
// that a reason is always the last operation's; 0 when that failure has none.
//
// The class natives of the file connection call these members one to one, on the VM thread
// only: the layer keeps no lock.
//
// Attributes: a file or folder is read-only when its owner may not write it; the layer
// refuses to open it for writing, to delete it or to change its length itself, so the
// attribute holds for a process that runs as root too. A file is hidden when it carries the
// extended attribute "user.brevanic.hidden".
//
// What the layer makes is its owner's alone, whatever the umask: a new folder 0700, a new
// file 0600 (kNewFolderMode, kNewFileMode). The device's files are every suite's data, and
// the instance folder holding them may be one the user made readable by others.
//
// Free space is that of the volume a file or folder lies on; overrideFreeSpace() replaces it
// for tests. A write that grows a file is refused, writing nothing, when the growth exceeds
// the free space. The layer keeps what it last learnt of each volume's free space and of each
// open file's size, so that a write far inside the free space costs one system call: it asks
// the system again when its glance is a second old, or when the volume may have less than
// kFreeSpaceMargin left after the write.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/device_root.h"
#include "files/file_codes.h"

namespace brevanic::files {

// Free bytes a write must leave on a volume, by the layer's last glance, to skip asking the
// system for the figure again.
constexpr int64_t kFreeSpaceMargin = 8 << 20;

// The modes of what the layer makes.
constexpr unsigned kNewFolderMode = 0700;
constexpr unsigned kNewFileMode = 0600;

// Attribute bits of changeAttributes().
constexpr int kAttributeReadOnly = 1;
constexpr int kAttributeHidden = 2;

// The state of one listing, as the class side keeps it: {1, -1} until the first entry is read,
// then {1, the listing's handle}.
struct DirectoryState {
  int open = 1;
  int handle = -1;
};

class FileLayer {
 public:
  explicit FileLayer(const std::string& rootDirectory);
  FileLayer(const FileLayer&) = delete;
  FileLayer& operator=(const FileLayer&) = delete;
  ~FileLayer();

  const DeviceRoot& root() const { return root_; }

  // The system's error number of the last operation's failure, 0 when there is none.
  int reason() const { return reason_; }
  void forgetReason() { reason_ = 0; }

  // Free bytes answered for every volume instead of the real figure; nothing restores it.
  void overrideFreeSpace(std::optional<int64_t> bytes) { freeSpaceOverride_ = bytes; }

  // For tests of what a full volume does to writers: the nth change of a file's contents from
  // now on (write, setLength or truncate; n from 1) fails as on a full volume, changing
  // nothing, and so does every later one unless once is true. n = 0 ends it.
  void failChangesFrom(int n, bool once);
  // For tests of writers whose data is lost at the flush: while set, every flush fails (EIO)
  // as on a device that could not store what was written.
  void failSyncs(bool fail) { failSyncs_ = fail; }
  // Changes of file contents made or refused since the layer was made.
  int changeCount() const { return changes_; }
  // Flushes to the device (flush) asked since the layer was made.
  int syncCount() const { return syncs_; }

  // kTypeMissing (also when not mapped), kTypeFile or kTypeDirectory.
  int getType(std::u16string_view path);

  // Opens a file for reading (it must exist) and/or writing (it is created when missing and
  // never truncated); the handle is stored on success.
  int open(std::u16string_view path, int mode, int& handle);
  // Reads and writes go to a file position given with each call (one positioned call of the
  // system each): a handle has no position of its own.
  // Bytes read, -3 when none could be read at the end of the file, -1 on error.
  int read(int handle, int64_t position, uint8_t* bytes, int count);
  // Bytes written, or -1 (also, writing nothing, when the file's growth exceeds the free space).
  int write(int handle, int64_t position, const uint8_t* bytes, int count);
  int close(int handle);
  int flush(int handle);
  // Ends the file at the length.
  int truncate(int handle, int length);
  // Extends the file to the length when it is shorter; a negative length or a growth beyond
  // the free space fails.
  int setLength(int handle, int length);

  // The size of a file (not a folder), or -1.
  int sizeOf(std::u16string_view path);
  // Deletes a file, or a folder when it is empty; never the root.
  int deletePath(std::u16string_view path);
  // Fails when the new path exists: nothing is ever overwritten.
  int rename(std::u16string_view path, std::u16string_view newPath);
  int mkdir(std::u16string_view path);

  // Bytes of the volume the path lies on, at most 0x7fffffff, or -1.
  int totalSize(std::u16string_view path);
  // Free bytes of the volume of the path's folder (the path up to its last separator), at most
  // 0x7fffffff; -1 when that folder is missing or the path holds 258 units or more.
  int availableSize(std::u16string_view path);
  // Sum of the sizes (low 32 bits each) of the files in a folder, and in its subfolders when
  // asked, at most 0x7fffffff; -1 when the path is not a folder. Links are not followed.
  int directorySize(std::u16string_view path, bool includeSubdirectories);

  // Listing: openDirectory() readies the state; each readDirectory() writes the next entry of
  // the path's folder (the path up to its last separator, so "/d/" and "/d/name-prefix" both
  // list "/d/"), in name order, as that folder's path, the entry's name and "/" for a
  // folder, zero-terminated, and answers its length; 0 (with an empty text) after the last
  // entry, -1 on error. Entries that do not fit the capacity (in bytes) are passed over.
  // Paths of 258 units or more do not list.
  int openDirectory(DirectoryState& state);
  int readDirectory(std::u16string_view path, char16_t* buffer, int capacity, DirectoryState& state);
  int closeDirectory(int handle);

  // 0 when hidden, else -1.
  int isHidden(std::u16string_view path);
  // 0: everything is readable.
  int canRead(std::u16string_view path);
  // 0 when it exists and is not read-only, else -1.
  int canWrite(std::u16string_view path);
  int setHidden(std::u16string_view path, bool hidden);
  // 0, without effect.
  int setReadable(std::u16string_view path, bool readable);
  int setWritable(std::u16string_view path, bool writable);
  // When the masked bits of the current attributes differ from the value's, sets them from the
  // value; answers the resulting attributes in the value.
  int changeAttributes(std::u16string_view path, int mask, int& value);

  // Last write time in ms since 1970, or -1 (also for a time of 0).
  int64_t lastModified(std::u16string_view path);

 private:
  struct Listing {
    std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
    size_t next = 0;
  };

  struct OpenFile {
    int handle;
    int fd;
    uint64_t volume;  // the device number of the file's file system
    uint64_t inode;
    int64_t size;     // as this layer last learnt it; -1 when it must ask again
    // Whether another handle was open on the same file when either opened: only then can a
    // change through one make the other's size stale (it stays set after the other closes).
    bool shared = false;
  };
  // A volume's free space as last asked of the system, and what files grew by since.
  struct FreeSpaceGlance {
    int64_t freeBytes = 0;
    int64_t grownSince = 0;
    int64_t seenAtMs = 0;
  };

  // The open file of a handle, or null: from recent_ when it holds the handle, else the map.
  OpenFile* find(int handle) {
    OpenFile* const slot = recent_[static_cast<unsigned>(handle) % kRecentSlots];
    return slot != nullptr && slot->handle == handle ? slot : findInMap(handle);
  }
  OpenFile* findInMap(int handle);
  int descriptor(int handle);
  std::optional<int64_t> freeSpace(const std::string& hostPath) const;
  std::optional<int64_t> freeSpaceOf(int fd) const;
  // Whether the open file may grow to `end` bytes; notes the growth as made.
  bool roomToGrow(OpenFile& file, int64_t end);
  // The file's length changed through this handle: the other handles on it ask again.
  void forgetOtherSizes(const OpenFile& changed);
  std::optional<Listing> startListing(std::u16string_view path);

  DeviceRoot root_;
  // Counts a change of file contents; false when it is to fail.
  bool allowChange();
  // Notes a failure's reason (an errno value) and answers kFailure.
  int fail(int error) {
    reason_ = error;
    return kFailure;
  }

  int reason_ = 0;

  std::optional<int64_t> freeSpaceOverride_;
  int changes_ = 0;
  int syncs_ = 0;
  int failFrom_ = 0;  // the change count that fails first; 0 for none
  bool failOnce_ = false;
  bool failSyncs_ = false;
  std::map<int, OpenFile> files_;  // by handle
  // The open files by handle modulo kRecentSlots, as a handle was last opened or found:
  // the map's search was a fifth of a record store's write in the layer. Handles count up,
  // so the files open at once mostly have a slot each. The map's nodes stay where they are.
  static constexpr unsigned kRecentSlots = 64;
  std::array<OpenFile*, kRecentSlots> recent_{};
  std::map<uint64_t, FreeSpaceGlance> glances_;  // by volume
  std::map<int, Listing> listings_;
  int nextHandle_ = 1;
};

// 0 when a name is valid: 1 to 259 units, no zero unit and no "\", ":" only as the second unit,
// "*" only in a listing filter (mode kNameFilter); else -1.
int checkName(std::u16string_view name, int mode);

// 0 when the base directory is not set or the path is that directory (ignoring ASCII case),
// else 3.
int checkRoot(std::u16string_view path, const char* baseDirectory);

}  // namespace brevanic::files
