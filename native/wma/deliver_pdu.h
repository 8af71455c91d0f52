// SMS-DELIVER TPDUs (3GPP TS 23.040) as the spool carries them: the sender's address, the
// service centre's time stamp, the coding (GSM 7-bit, 8-bit data or UCS-2), the user-data
// header and the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wma/user_data_header.h"

namespace brevanic::wma {

enum class Coding { kGsm7, kData8, kUcs2 };

struct DeliverMessage {
  std::string sender;   // digits, '+' in front for an international number
  std::int64_t time = 0;  // seconds since 1970, UTC
  Coding coding = Coding::kGsm7;
  std::vector<std::uint8_t> header;  // the user-data header without its length byte
  std::u16string text;                // kGsm7 and kUcs2
  std::vector<std::uint8_t> data;     // kData8
};

// The TPDU of the message. Its text must fit one SMS (the caller segments): at most 160
// septets with the header for GSM, 140 bytes otherwise.
std::vector<std::uint8_t> encodeDeliver(const DeliverMessage& message);

// The message of a TPDU; none for anything that is not a well-formed SMS-DELIVER (lengths
// that pass the end, a compressed or reserved coding, a header that does not fit).
std::optional<DeliverMessage> decodeDeliver(const std::vector<std::uint8_t>& pdu);

// The septets a GSM text takes (escaped characters count two).
std::size_t gsmSeptetCount(std::u16string_view text);

}  // namespace brevanic::wma
