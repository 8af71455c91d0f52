// The natives of the class-side JAR reader: the CRC-32 of JarFile and the three steps of
// InflateInputStream over a RawInflater (create, inflate a piece, end). Arrays are checked
// against their own lengths, so offsets and counts from class code never reach memory
// outside them. An inflater's handle is its address.
#include <cstdint>

#include "image_layout.h"
#include "kernel/calls/native_call.h"
#include "suites/raw_inflate.h"
#include "system/crc32.h"

namespace k = brevanic::kernel;
namespace suites = brevanic::suites;
namespace inflate_class = brevanic::image::com_vorx_io_InflateInputStream;

namespace {

suites::RawInflater* inflaterOf(std::int32_t handle) {
  return reinterpret_cast<suites::RawInflater*>(static_cast<std::uintptr_t>(
      static_cast<std::uint32_t>(handle)));
}

}  // namespace

extern "C" {

// @native com.vorx.io.JarFile.crc32 ([BII)I
k::NativeResult brevanic_jar_crc32(k::NativeWords words) {
  return k::nativeCall<3>(words, [](const auto& args) {
    const auto bytes = k::checkedArrayRange<const std::uint8_t>(
        args.referenceAt(0), args.intAt(1), args.intAt(2), k::kErrorIndexOutOfBounds);
    return static_cast<std::int32_t>(
        brevanic::system::OPL_os_crc32(0, bytes.data(), bytes.size()));
  });
}

// @native com.vorx.io.InflateInputStream.init ()I
k::NativeResult brevanic_jar_inflaterInit(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    return reinterpret_cast<std::uintptr_t>(suites::newRawInflater());
  });
}

// (this, handle, in, inOffset, inLength, out, outOffset, outLength): 1 at the end of the
// deflate stream, 0 when it needs more input or room, -1 for damaged data; the bytes
// consumed and produced go into the stream object.
// @native com.vorx.io.InflateInputStream.inflate (I[BII[BII)I
k::NativeResult brevanic_jar_inflate(k::NativeWords words) {
  return k::nativeCall<8>(words, [](const auto& args) {
    const k::Address self = args.referenceAt(0);
    suites::RawInflater* inflater = inflaterOf(args.intAt(1));
    if (inflater == nullptr) k::throwByCode(k::kErrorIO);
    const auto in = k::checkedArrayRange<const std::uint8_t>(args.referenceAt(2), args.intAt(3),
                                                             args.intAt(4));
    const auto out = k::checkedArrayRange<std::uint8_t>(args.referenceAt(5), args.intAt(6),
                                                        args.intAt(7));
    const suites::InflateStep step =
        suites::inflateStep(*inflater, in.data(), in.size(), out.data(), out.size());
    *k::at<std::int32_t>(self + inflate_class::kField_consumed) =
        static_cast<std::int32_t>(step.consumed);
    *k::at<std::int32_t>(self + inflate_class::kField_produced) =
        static_cast<std::int32_t>(step.produced);
    return static_cast<std::int32_t>(step.result);
  });
}

// @native com.vorx.io.InflateInputStream.end (I)V
k::NativeResult brevanic_jar_inflaterEnd(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    suites::deleteRawInflater(inflaterOf(args.intAt(0)));
  });
}

}  // extern "C"
