// The natives of the class-side JAR reader: the CRC-32 of JarFile and the three steps of
// InflateInputStream over a RawInflater (create, inflate a piece, end). Arrays are checked
// against their own lengths, so offsets and counts from class code never reach memory
// outside them. An inflater's handle is its address.
#include <cstdint>

#include "image_layout.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "layout/object_layout.h"
#include "suites/raw_inflate.h"
#include "system/crc32.h"

namespace k = brevanic::kernel;
namespace suites = brevanic::suites;
namespace inflate_class = brevanic::image::com_vorx_io_InflateInputStream;

namespace {

// Bytes [offset, offset + count) of a byte[]; a null array or a range outside it throws
// with `code`.
std::uint8_t* byteRange(k::Address array, std::int32_t offset, std::int32_t count,
                        std::int32_t code) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  if (!k::rangeWithin(offset, count, k::at<k::ArrayHeader>(array)->length)) k::throwByCode(code);
  return k::at<std::uint8_t>(array + k::kArrayElementsOffset) + offset;
}

suites::RawInflater* inflaterOf(std::int32_t handle) {
  return reinterpret_cast<suites::RawInflater*>(static_cast<std::uintptr_t>(
      static_cast<std::uint32_t>(handle)));
}

}  // namespace

extern "C" {

// @native com.vorx.io.JarFile.crc32 ([BII)I
std::int32_t brevanic_jar_crc32(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<3> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const std::int32_t count = args.intAt(2);
    const std::uint8_t* bytes =
        byteRange(args.referenceAt(0), args.intAt(1), count, k::kErrorIndexOutOfBounds);
    return static_cast<std::int32_t>(
        brevanic::system::OPL_os_crc32(0, bytes, static_cast<std::size_t>(count)));
  });
}

// @native com.vorx.io.InflateInputStream.init ()I
std::int32_t brevanic_jar_inflaterInit() {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(suites::newRawInflater()));
}

// (this, handle, in, inOffset, inLength, out, outOffset, outLength): 1 at the end of the
// deflate stream, 0 when it needs more input or room, -1 for damaged data; the bytes
// consumed and produced go into the stream object.
// @native com.vorx.io.InflateInputStream.inflate (I[BII[BII)I
std::int32_t brevanic_jar_inflate(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                  std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<8> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&] {
    const k::Address self = args.referenceAt(0);
    suites::RawInflater* inflater = inflaterOf(args.intAt(1));
    if (inflater == nullptr) k::throwByCode(k::kErrorIO);
    const std::int32_t inLength = args.intAt(4), outLength = args.intAt(7);
    const std::uint8_t* in =
        byteRange(args.referenceAt(2), args.intAt(3), inLength, k::kErrorArrayIndexOutOfBounds);
    std::uint8_t* out =
        byteRange(args.referenceAt(5), args.intAt(6), outLength, k::kErrorArrayIndexOutOfBounds);
    const suites::InflateStep step = suites::inflateStep(
        *inflater, in, static_cast<std::size_t>(inLength), out, static_cast<std::size_t>(outLength));
    *k::at<std::int32_t>(self + inflate_class::kField_consumed) =
        static_cast<std::int32_t>(step.consumed);
    *k::at<std::int32_t>(self + inflate_class::kField_produced) =
        static_cast<std::int32_t>(step.produced);
    return static_cast<std::int32_t>(step.result);
  });
}

// @native com.vorx.io.InflateInputStream.end (I)V
void brevanic_jar_inflaterEnd(std::int32_t handle) { suites::deleteRawInflater(inflaterOf(handle)); }

}  // extern "C"
