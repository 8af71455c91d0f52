// SysUtilME.fillFromKernel: fills a byte[] with the kernel's random bytes (getrandom, which
// blocks only until the kernel's pool is first initialised), so the default SecureRandom
// starts from an unpredictable state.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

// @native com.vorx.crypto.utils.SysUtilME.fillFromKernel ([B)I
extern "C" k::NativeResult brevanic_crypto_fillFromKernel(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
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
