// The natives of com.vorx.io.NativeFile: each reads its arguments, calls one member of the
// process's file layer and answers that member's code. A null path or name is a
// NullPointerException; arrays are checked against their own lengths, so a wrong offset or
// count from class code can never reach memory outside them. Each clears the layer's reason
// first, so nativeReason, asked right after a native that failed, gives that failure's.
#include <cstdint>
#include <cstring>
#include <string>

#include "files/process_files.h"
#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;
namespace files = brevanic::files;

namespace {

files::FileLayer& layer() {
  files::FileLayer& files = files::processFileLayer();
  files.forgetReason();
  return files;
}

std::u16string text(k::Address string) {
  if (string == 0) k::throwByCode(k::kErrorNullPointer);
  return k::stringCharacters(string);
}

k::Address nonNull(k::Address array) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  return array;
}

// The listing state lives in an int[2] of the class side: {open, handle}.
files::DirectoryState* directoryState(k::Address state) {
  if (k::arrayLength(nonNull(state)) < 2) k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  return k::at<files::DirectoryState>(state + k::kArrayElementsOffset);
}

}  // namespace

extern "C" {

// The system's text for the reason of the last native's failure (strerror), or null when it
// has none.
// @native com.vorx.io.NativeFile.nativeReason ()Ljava/lang/String;
k::NativeResult brevanic_files_reason(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> k::Address {
    const int reason = files::processFileLayer().reason();
    return reason == 0 ? k::Address{0} : k::newStringFromHostText(std::strerror(reason));
  });
}

// @native com.vorx.io.NativeFile.nativeTypeOf (Ljava/lang/String;)I
k::NativeResult brevanic_files_typeOf(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().getType(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeSizeOf (Ljava/lang/String;)I
k::NativeResult brevanic_files_sizeOf(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().sizeOf(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeTotalSize (Ljava/lang/String;)I
k::NativeResult brevanic_files_totalSize(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().totalSize(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeAvailableSize (Ljava/lang/String;)I
k::NativeResult brevanic_files_availableSize(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().availableSize(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeDirectorySize (Ljava/lang/String;Z)I
k::NativeResult brevanic_files_directorySize(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const std::uint32_t includeSubdirectories = args.word(1);
    return layer().directorySize(text(path), includeSubdirectories != 0);
  });
}

// @native com.vorx.io.NativeFile.nativeLastModified (Ljava/lang/String;)J
k::NativeResult brevanic_files_lastModified(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int64_t {
    const k::Address path = args.referenceAt(0);
    return layer().lastModified(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeDelete (Ljava/lang/String;)I
k::NativeResult brevanic_files_delete(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().deletePath(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeRename (Ljava/lang/String;Ljava/lang/String;)I
k::NativeResult brevanic_files_rename(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const k::Address newPath = args.referenceAt(1);
    return layer().rename(text(path), text(newPath));
  });
}

// @native com.vorx.io.NativeFile.nativeMkdir (Ljava/lang/String;)I
k::NativeResult brevanic_files_mkdir(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().mkdir(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeIsHidden (Ljava/lang/String;)I
k::NativeResult brevanic_files_isHidden(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().isHidden(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeCanWrite (Ljava/lang/String;)I
k::NativeResult brevanic_files_canWrite(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return layer().canWrite(text(path));
  });
}

// @native com.vorx.io.NativeFile.nativeSetHidden (Ljava/lang/String;Z)I
k::NativeResult brevanic_files_setHidden(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const std::uint32_t hidden = args.word(1);
    return layer().setHidden(text(path), hidden != 0);
  });
}

// @native com.vorx.io.NativeFile.nativeSetWritable (Ljava/lang/String;Z)I
k::NativeResult brevanic_files_setWritable(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const std::uint32_t writable = args.word(1);
    return layer().setWritable(text(path), writable != 0);
  });
}

// @native com.vorx.io.NativeFile.nativeCheckName (Ljava/lang/String;I)I
k::NativeResult brevanic_files_checkName(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address name = args.referenceAt(0);
    const std::int32_t mode = args.intAt(1);
    return files::checkName(text(name), mode);
  });
}

// @native com.vorx.io.NativeFile.nativeCheckRoot (Ljava/lang/String;)I
k::NativeResult brevanic_files_checkRoot(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    return files::checkRoot(text(path), brevanic::system::OPL_os_getBaseDir());
  });
}

// @native com.vorx.io.NativeFile.openDirectory ([I)I
k::NativeResult brevanic_files_openDirectory(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const k::Address state = args.referenceAt(0);
    return layer().openDirectory(*directoryState(state));
  });
}

// @native com.vorx.io.NativeFile.readDirectory (Ljava/lang/String;[CI[I)I
k::NativeResult brevanic_files_readDirectory(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const k::Address buffer = args.referenceAt(1);
    std::int32_t capacity = args.intAt(2);
    const k::Address state = args.referenceAt(3);
    const std::u16string folder = text(path);
    const auto units = k::arrayElements<char16_t>(nonNull(buffer));
    const auto bytes = static_cast<std::int32_t>(2 * units.size());
    if (capacity < 0 || capacity > bytes) capacity = bytes;
    return layer().readDirectory(folder, units.data(), capacity,
                                 *directoryState(state));

  });
}

// @native com.vorx.io.NativeFile.closeDirectory (I)I
k::NativeResult brevanic_files_closeDirectory(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    return layer().closeDirectory(handle);
  });
}

// @native com.vorx.io.NativeFile.nativeOpen (Ljava/lang/String;I)I
k::NativeResult brevanic_files_open(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const k::Address path = args.referenceAt(0);
    const std::int32_t mode = args.intAt(1);
    int handle = files::kFailure;
    return layer().open(text(path), mode, handle) == files::kSuccess ? handle : files::kFailure;

  });
}

// (handle, position, buffer, offset, count): -1 when the range is not inside the buffer.
// @native com.vorx.io.NativeFile.nativeRead (II[BII)I
k::NativeResult brevanic_files_read(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) {
    const auto bytes = k::arrayRange<std::uint8_t>(nonNull(args.referenceAt(2)), args.intAt(3),
                                                   args.intAt(4));
    return bytes ? layer().read(args.intAt(0), args.intAt(1), bytes->data(), args.intAt(4))
                 : files::kFailure;
  });
}

// @native com.vorx.io.NativeFile.nativeWrite (II[BII)I
k::NativeResult brevanic_files_write(k::NativeWords words) {
  return k::nativeCall<5>(words, [](const auto& args) {
    const auto bytes = k::arrayRange<const std::uint8_t>(nonNull(args.referenceAt(2)),
                                                         args.intAt(3), args.intAt(4));
    return bytes ? layer().write(args.intAt(0), args.intAt(1), bytes->data(), args.intAt(4))
                 : files::kFailure;
  });
}

// (handle, position, buffer, offset, count, secondHandle, secondPosition, secondBuffer,
// secondOffset, secondCount): the writes made whole, in order, the second only after the
// first; both ranges are checked against their buffers before either write.
// @native com.vorx.io.NativeFile.nativeWriteBoth (II[BIIII[BII)I
k::NativeResult brevanic_files_writeBoth(k::NativeWords words) {
  return k::nativeCall<10>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t count = args.intAt(4);
    const std::int32_t secondCount = args.intAt(9);
    // arrayRange, inline, where checkedArrayRange is a call of its own for each range.
    const auto first = k::arrayRange<const std::uint8_t>(args.referenceAt(2), args.intAt(3),
                                                         count);
    const auto second = k::arrayRange<const std::uint8_t>(args.referenceAt(7), args.intAt(8),
                                                          secondCount);
    if (!first || !second) {
      k::throwByCode(args.referenceAt(2) == 0 || args.referenceAt(7) == 0
                         ? k::kErrorNullPointer
                         : k::kErrorArrayIndexOutOfBounds);
    }
    files::FileLayer& files = layer();
    if (files.write(args.intAt(0), args.intAt(1), first->data(), count) != count) return 0;
    if (files.write(args.intAt(5), args.intAt(6), second->data(), secondCount) != secondCount) {
      return 1;
    }
    return 2;
  });
}

// @native com.vorx.io.NativeFile.closeHandle (I)I
k::NativeResult brevanic_files_close(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    return layer().close(handle);
  });
}

// @native com.vorx.io.NativeFile.nativeFlush (I)I
k::NativeResult brevanic_files_flush(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    return layer().flush(handle);
  });
}

// @native com.vorx.io.NativeFile.nativeTruncate (II)I
k::NativeResult brevanic_files_truncate(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    const std::int32_t length = args.intAt(1);
    return layer().truncate(handle, length);
  });
}

// @native com.vorx.io.NativeFile.nativeSetLength (II)I
k::NativeResult brevanic_files_setLength(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t handle = args.intAt(0);
    const std::int32_t length = args.intAt(1);
    return layer().setLength(handle, length);
  });
}

}  // extern "C"
