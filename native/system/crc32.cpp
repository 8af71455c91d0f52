/*
 * Runs zlib's crc32 over the bytes in chunks, carrying the value along, because zlib's length type
 * can be narrower than size_t.
 */
#include "system/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace brevanic::system {

uint32_t OPL_os_crc32(uint32_t crc, const uint8_t* bytes, size_t length) {
  uLong value = crc;
  while (length > 0) {
    const uInt chunk = static_cast<uInt>(std::min<size_t>(length, std::numeric_limits<uInt>::max()));
    value = crc32(value, bytes, chunk);
    bytes += chunk;
    length -= chunk;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace brevanic::system
