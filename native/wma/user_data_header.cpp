/*
 * Builds and reads the header as a run of elements, each an id byte, a length byte and that many
 * data bytes, with numbers high byte first. Building puts the ports before the concatenation;
 * parsing steps from element to element by length and fills HeaderFields, whose defaults stand for
 * what is absent.
 */
#include "wma/user_data_header.h"

namespace brevanic::wma {

std::vector<std::uint8_t> buildHeader(std::int32_t destinationPort, std::int32_t sourcePort,
                                      std::int32_t reference, std::int32_t total,
                                      std::int32_t sequence) {
  std::vector<std::uint8_t> header;
  if (destinationPort >= 0) {
    const std::uint32_t source = sourcePort < 0 ? 0xffffu : static_cast<std::uint32_t>(sourcePort);
    // Port 5000 is 0x1388 and goes out as 0x13, 0x88. The casts drop anything above 16 bits.
    header.insert(header.end(), {5, 4, static_cast<std::uint8_t>(destinationPort >> 8),
                                 static_cast<std::uint8_t>(destinationPort),
                                 static_cast<std::uint8_t>(source >> 8),
                                 static_cast<std::uint8_t>(source)});
  }
  if (total > 1) {
    // Reference, total and sequence get one byte each, so callers must keep them at 255 or below.
    header.insert(header.end(), {0, 3, static_cast<std::uint8_t>(reference),
                                 static_cast<std::uint8_t>(total),
                                 static_cast<std::uint8_t>(sequence)});
  }
  return header;
}

bool parseHeader(const std::uint8_t* bytes, std::size_t length, HeaderFields& fields) {
  // Clears what an earlier call left. After a false answer the fields may still hold elements read
  // before the bad one.
  fields = HeaderFields();
  std::size_t at = 0;
  while (at < length) {
    if (length - at < 2) return false;
    const std::uint8_t id = bytes[at];
    const std::size_t size = bytes[at + 1];
    const std::uint8_t* data = bytes + at + 2;
    // At least two bytes remain here, so the subtraction cannot wrap below zero.
    if (size > length - at - 2) return false;
    if (id == 4 && size == 2) {
      fields.destinationPort = data[0];
      fields.sourcePort = data[1];
    } else if (id == 5 && size == 4) {
      fields.destinationPort = data[0] << 8 | data[1];
      fields.sourcePort = data[2] << 8 | data[3];
    } else if ((id == 0 && size == 3) || (id == 8 && size == 4)) {
      // The total follows a reference of one byte in element 0 and of two bytes in element 8.
      const std::size_t n = id == 0 ? 1 : 2;
      const std::int32_t total = data[n];
      const std::int32_t sequence = data[n + 1];
      if (total > 1) {
        fields.reference = id == 0 ? data[0] : (data[0] << 8 | data[1]);
        fields.total = total;
        fields.sequence = sequence;
      }
    }
    at += 2 + size;
  }
  return true;
}

}  // namespace brevanic::wma
