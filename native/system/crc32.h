// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320, value inverted before
// and after), continuing from a running value; start with 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brevanic::system {

uint32_t OPL_os_crc32(uint32_t crc, const uint8_t* bytes, size_t length);

}  // namespace brevanic::system
