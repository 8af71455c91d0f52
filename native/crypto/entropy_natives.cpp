// SysUtilME.fillFromKernel: fills a byte[] with the kernel's random bytes (getrandom, which
// blocks only until the kernel's pool is first initialised), so the default SecureRandom
// starts from an unpredictable state.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "layout/object_layout.h"

namespace k = brevanic::kernel;

// @native com.vorx.crypto.utils.SysUtilME.fillFromKernel ([B)I
extern "C" std::int32_t brevanic_crypto_fillFromKernel(std::uint32_t r0, std::uint32_t r1,
                                                       std::uint32_t r2, std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<1> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&]() -> std::int32_t {
    const k::Address array = args.referenceAt(0);
    if (array == 0) k::throwByCode(k::kErrorNullPointer);
    const std::int32_t length = k::at<k::ArrayHeader>(array)->length;
    std::uint8_t* bytes = k::at<std::uint8_t>(array + k::kArrayElementsOffset);
    std::int32_t filled = 0;
    while (filled < length) {
      const ssize_t n = getrandom(bytes + filled, static_cast<std::size_t>(length - filled), 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      filled += static_cast<std::int32_t>(n);
    }
    return filled;
  });
}
