// The user-data header of an SMS (3GPP TS 23.040): application port addressing (elements 4
// and 5) and concatenation (elements 0 and 8). The header is the bytes after its length byte.
#pragma once

#include <cstdint>
#include <vector>

namespace brevanic::wma {

struct HeaderFields {
  std::int32_t destinationPort = -1;  // -1: no port element
  std::int32_t sourcePort = -1;
  std::int32_t reference = -1;        // -1: not concatenated
  std::int32_t total = 1;
  std::int32_t sequence = 1;
};

// The header of a segment: the 16-bit port element when destinationPort is 0 or more (a
// source port of -1 is written as 65535), then the concatenation element with an 8-bit
// reference when total is above 1. Empty for neither.
std::vector<std::uint8_t> buildHeader(std::int32_t destinationPort, std::int32_t sourcePort,
                                      std::int32_t reference, std::int32_t total,
                                      std::int32_t sequence);

// Reads the elements it knows and skips the others by their length. An element whose length
// runs past the end makes the whole header unreadable: answers false. A concatenation
// element of a total below 2 counts as none; its sequence is passed on unchecked.
bool parseHeader(const std::uint8_t* bytes, std::size_t length, HeaderFields& fields);

}  // namespace brevanic::wma
