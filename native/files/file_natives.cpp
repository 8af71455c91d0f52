// The natives of com.vorx.io.NativeFile: each reads its arguments, calls one member of the
// process's file layer and answers that member's code. A null path or name is a
// NullPointerException; arrays are checked against their own lengths, so a wrong offset or
// count from class code can never reach memory outside them.
#include <cstdint>
#include <string>

#include "files/process_files.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/strings/native_strings.h"
#include "layout/object_layout.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace files = brevanic::files;

namespace {

files::FileLayer& layer() { return files::processFileLayer(); }

std::u16string text(k::Address string) {
  if (string == 0) k::throwByCode(k::kErrorNullPointer);
  return k::stringCharacters(string);
}

// Runs a native's body; a Java exception it throws becomes pending and the answer is 0.
template <typename Body>
auto guarded(Body body) -> decltype(body()) {
  return k::guardedEntry(k::currentContext(), body);
}

std::int32_t arrayLength(k::Address array) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  return k::at<k::ArrayHeader>(array)->length;
}

template <typename Element>
Element* elements(k::Address array) {
  return k::at<Element>(array + k::kArrayElementsOffset);
}

// Byte range [offset, offset + count) of a byte[], or null when it is not inside the array.
std::uint8_t* byteRange(k::Address array, std::int32_t offset, std::int32_t count) {
  if (!k::rangeWithin(offset, count, arrayLength(array))) return nullptr;
  return elements<std::uint8_t>(array) + offset;
}

// The listing state lives in an int[2] of the class side: {open, handle}.
files::DirectoryState* directoryState(k::Address state) {
  if (arrayLength(state) < 2) k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  return k::at<files::DirectoryState>(state + k::kArrayElementsOffset);
}

}  // namespace

extern "C" {

// @native com.vorx.io.NativeFile.nativeTypeOf (Ljava/lang/String;)I
std::int32_t brevanic_files_typeOf(k::Address path) {
  return guarded([&] { return layer().getType(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeSizeOf (Ljava/lang/String;)I
std::int32_t brevanic_files_sizeOf(k::Address path) {
  return guarded([&] { return layer().sizeOf(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeTotalSize (Ljava/lang/String;)I
std::int32_t brevanic_files_totalSize(k::Address path) {
  return guarded([&] { return layer().totalSize(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeAvailableSize (Ljava/lang/String;)I
std::int32_t brevanic_files_availableSize(k::Address path) {
  return guarded([&] { return layer().availableSize(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeDirectorySize (Ljava/lang/String;Z)I
std::int32_t brevanic_files_directorySize(k::Address path, std::uint32_t includeSubdirectories) {
  return guarded([&] { return layer().directorySize(text(path), includeSubdirectories != 0); });
}

// @native com.vorx.io.NativeFile.nativeLastModified (Ljava/lang/String;)J
std::int64_t brevanic_files_lastModified(k::Address path) {
  return guarded([&] { return layer().lastModified(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeDelete (Ljava/lang/String;)I
std::int32_t brevanic_files_delete(k::Address path) {
  return guarded([&] { return layer().deletePath(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeRename (Ljava/lang/String;Ljava/lang/String;)I
std::int32_t brevanic_files_rename(k::Address path, k::Address newPath) {
  return guarded([&] { return layer().rename(text(path), text(newPath)); });
}

// @native com.vorx.io.NativeFile.nativeMkdir (Ljava/lang/String;)I
std::int32_t brevanic_files_mkdir(k::Address path) {
  return guarded([&] { return layer().mkdir(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeIsHidden (Ljava/lang/String;)I
std::int32_t brevanic_files_isHidden(k::Address path) {
  return guarded([&] { return layer().isHidden(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeCanWrite (Ljava/lang/String;)I
std::int32_t brevanic_files_canWrite(k::Address path) {
  return guarded([&] { return layer().canWrite(text(path)); });
}

// @native com.vorx.io.NativeFile.nativeSetHidden (Ljava/lang/String;Z)I
std::int32_t brevanic_files_setHidden(k::Address path, std::uint32_t hidden) {
  return guarded([&] { return layer().setHidden(text(path), hidden != 0); });
}

// @native com.vorx.io.NativeFile.nativeSetWritable (Ljava/lang/String;Z)I
std::int32_t brevanic_files_setWritable(k::Address path, std::uint32_t writable) {
  return guarded([&] { return layer().setWritable(text(path), writable != 0); });
}

// @native com.vorx.io.NativeFile.nativeCheckName (Ljava/lang/String;I)I
std::int32_t brevanic_files_checkName(k::Address name, std::int32_t mode) {
  return guarded([&] { return files::checkName(text(name), mode); });
}

// @native com.vorx.io.NativeFile.nativeCheckRoot (Ljava/lang/String;)I
std::int32_t brevanic_files_checkRoot(k::Address path) {
  return guarded([&] { return files::checkRoot(text(path), brevanic::system::OPL_os_getBaseDir()); });
}

// @native com.vorx.io.NativeFile.openDirectory ([I)I
std::int32_t brevanic_files_openDirectory(k::Address state) {
  return guarded([&] { return layer().openDirectory(*directoryState(state)); });
}

// @native com.vorx.io.NativeFile.readDirectory (Ljava/lang/String;[CI[I)I
std::int32_t brevanic_files_readDirectory(k::Address path, k::Address buffer,
                                          std::int32_t capacity, k::Address state) {
  return guarded([&] {
    const std::u16string folder = text(path);
    const std::int32_t bytes = 2 * arrayLength(buffer);
    if (capacity < 0 || capacity > bytes) capacity = bytes;
    return layer().readDirectory(folder, elements<char16_t>(buffer), capacity,
                                 *directoryState(state));
  });
}

// @native com.vorx.io.NativeFile.closeDirectory (I)I
std::int32_t brevanic_files_closeDirectory(std::int32_t handle) {
  return layer().closeDirectory(handle);
}

// @native com.vorx.io.NativeFile.nativeOpen (Ljava/lang/String;I)I
std::int32_t brevanic_files_open(k::Address path, std::int32_t mode) {
  return guarded([&] {
    int handle = files::kFailure;
    return layer().open(text(path), mode, handle) == files::kSuccess ? handle : files::kFailure;
  });
}

// (handle, position, buffer, offset, count): the fifth word comes from the Java stack.
// @native com.vorx.io.NativeFile.nativeRead (II[BII)I
std::int32_t brevanic_files_read(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                 std::uint32_t r3) {
  const k::NativeFrame<5> args(k::currentContext(), r0, r1, r2, r3);
  return guarded([&] {
    const std::int32_t count = args.intAt(4);
    std::uint8_t* bytes = byteRange(args.referenceAt(2), args.intAt(3), count);
    return bytes == nullptr ? files::kFailure
                            : layer().read(args.intAt(0), args.intAt(1), bytes, count);
  });
}

// @native com.vorx.io.NativeFile.nativeWrite (II[BII)I
std::int32_t brevanic_files_write(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                  std::uint32_t r3) {
  const k::NativeFrame<5> args(k::currentContext(), r0, r1, r2, r3);
  return guarded([&] {
    const std::int32_t count = args.intAt(4);
    const std::uint8_t* bytes = byteRange(args.referenceAt(2), args.intAt(3), count);
    return bytes == nullptr ? files::kFailure
                            : layer().write(args.intAt(0), args.intAt(1), bytes, count);
  });
}

// @native com.vorx.io.NativeFile.closeHandle (I)I
std::int32_t brevanic_files_close(std::int32_t handle) { return layer().close(handle); }

// @native com.vorx.io.NativeFile.nativeFlush (I)I
std::int32_t brevanic_files_flush(std::int32_t handle) { return layer().flush(handle); }

// @native com.vorx.io.NativeFile.nativeTruncate (II)I
std::int32_t brevanic_files_truncate(std::int32_t handle, std::int32_t length) {
  return layer().truncate(handle, length);
}

// @native com.vorx.io.NativeFile.nativeSetLength (II)I
std::int32_t brevanic_files_setLength(std::int32_t handle, std::int32_t length) {
  return layer().setLength(handle, length);
}

}  // extern "C"
