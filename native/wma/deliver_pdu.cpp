/*
 * Converts between DeliverMessage and the bytes of an SMS-DELIVER PDU. Both directions go through
 * the same sequence: first octet, sender address, protocol and coding octets, timestamp, length,
 * user data. The user data length counts septets for GSM 7-bit text and bytes for the other
 * codings, which decides how sizes are computed on both sides. decodeDeliver checks that each part
 * is present before reading it and answers nullopt otherwise, while its helpers rely on those
 * checks.
 */
#include "wma/deliver_pdu.h"

#include <ctime>

#include "wma/gsm_alphabet.h"

namespace brevanic::wma {

namespace {

constexpr std::uint8_t kMoreMessagesNotSent = 0x04;  // TP-MMS: no more messages wait
constexpr std::uint8_t kHeaderIndicator = 0x40;      // TP-UDHI
constexpr std::uint8_t kInternational = 0x91;
constexpr std::uint8_t kNational = 0xa1;
// 160 septets fill exactly this: 160 * 7 / 8 = 140.
constexpr std::size_t kMaxUserDataBytes = 140;

// Digits are stored swapped, units in the high nibble: 25 becomes 0x52, and fromBcd turns 0x52
// back into 2 * 10 + 5.
std::uint8_t bcd(int value) {
  return static_cast<std::uint8_t>((value % 10) << 4 | (value / 10) % 10);
}
int fromBcd(std::uint8_t b) { return (b & 0x0f) * 10 + (b >> 4); }

std::uint8_t dcsOf(Coding coding) {
  switch (coding) {
    case Coding::kGsm7: return 0x00;
    case Coding::kData8: return 0x04;
    case Coding::kUcs2: return 0x08;
  }
  return 0;
}

// The alphabet of a data coding scheme; none for compressed and reserved ones.
std::optional<Coding> codingOf(std::uint8_t dcs) {
  unsigned alphabet;
  if ((dcs & 0xc0) == 0x00 || (dcs & 0xc0) == 0x40) {  // general data coding
    if (dcs & 0x20) return std::nullopt;                // compressed
    // Bits 2 and 3 select the alphabet: 0x08 gives 2, UCS-2, while 0x0c gives 3, which is reserved
    // and falls through to nullopt.
    alphabet = (dcs >> 2) & 3;
  } else if ((dcs & 0xf0) == 0xf0) {  // data coding / message class
    alphabet = (dcs & 0x04) ? 1 : 0;
  } else if ((dcs & 0xf0) == 0xe0) {  // message waiting, UCS-2
    alphabet = 2;
  } else if ((dcs & 0xe0) == 0xc0) {  // message waiting, GSM
    alphabet = 0;
  } else {
    return std::nullopt;
  }
  if (alphabet == 0) return Coding::kGsm7;
  if (alphabet == 1) return Coding::kData8;
  if (alphabet == 2) return Coding::kUcs2;
  return std::nullopt;
}

// The length octet counts digits, not bytes, and an odd count is filled up with 0xf. "+12345"
// becomes 05 91 21 43 f5. Characters other than digits are dropped; a '+' survives only as the
// international type.
void appendAddress(std::vector<std::uint8_t>& pdu, const std::string& number) {
  std::string digits;
  for (char c : number) {
    if (c >= '0' && c <= '9') digits += c;
  }
  pdu.push_back(static_cast<std::uint8_t>(digits.size()));
  pdu.push_back(number.find('+') != std::string::npos ? kInternational : kNational);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const unsigned low = static_cast<unsigned>(digits[i] - '0');
    const unsigned high = i + 1 < digits.size() ? static_cast<unsigned>(digits[i + 1] - '0') : 0xf;
    pdu.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
}

void appendTime(std::vector<std::uint8_t>& pdu, std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // tm_year counts from 1900, so 2024 is 124 and is written as 24. The closing 0 is the time zone,
  // UTC.
  for (int v : {utc.tm_year % 100, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0})
    pdu.push_back(bcd(v));
}

// Days since 1970-01-01. Years are counted from March, so the leap day comes last and month
// lengths follow one formula. For 2000-03-01, era is 5 and doe is 0, giving 5 * 146097 - 719468 =
// 11017.
std::int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

std::int64_t readTime(const std::uint8_t* b) {
  const int year = 2000 + fromBcd(b[0]);
  const std::int64_t days = daysFromCivil(year, fromBcd(b[1]), fromBcd(b[2]));
  std::int64_t seconds = days * 86400 + fromBcd(b[3]) * 3600 + fromBcd(b[4]) * 60 + fromBcd(b[5]);
  // The zone is in quarter hours ahead of UTC, so a positive one is subtracted to get UTC. 0x40 is
  // 4 quarters and takes off 3600 seconds; 0x48 has the sign bit set and adds them.
  const int quarters = fromBcd(b[6] & 0xf7);  // bit 3 is the sign
  const std::int64_t offset = static_cast<std::int64_t>(quarters) * 15 * 60;
  return (b[6] & 0x08) ? seconds + offset : seconds - offset;
}

// `b` points at the type octet and `digits` is the length octet; the caller must have checked that
// (digits + 1) / 2 value bytes follow.
std::string readAddress(const std::uint8_t* b, std::size_t digits) {
  const std::uint8_t type = b[0];
  const std::uint8_t* value = b + 1;
  std::string number;
  if ((type & 0x70) == 0x50) {  // alphanumeric, GSM 7-bit
    // Here the length still counts half-octets, so 14 of them are 56 bits or 8 characters.
    const std::vector<std::uint8_t> septets = unpackSeptets(value, 0, digits * 4 / 7);
    for (char16_t c : gsmDecode(septets)) number += c < 0x80 ? static_cast<char>(c) : '?';
    return number;
  }
  if ((type & 0x70) == 0x10) number += '+';
  for (std::size_t i = 0; i < digits; ++i) {
    const unsigned nibble = i % 2 == 0 ? value[i / 2] & 0x0f : value[i / 2] >> 4;
    // Nibbles above 9, the 0xf filler among them, are left out.
    if (nibble <= 9) number += static_cast<char>('0' + nibble);
  }
  return number;
}

}  // namespace

std::size_t gsmSeptetCount(std::u16string_view text) {
  std::size_t count = 0;
  std::uint8_t septets[2];
  for (char16_t c : text) count += static_cast<std::size_t>(gsmSeptetsOf(c, septets));
  return count;
}

// The user data, header included, must fit in 140 bytes, as decodeDeliver refuses more; splitting
// longer text is up to the caller.
std::vector<std::uint8_t> encodeDeliver(const DeliverMessage& message) {
  std::vector<std::uint8_t> pdu;
  pdu.push_back(static_cast<std::uint8_t>(kMoreMessagesNotSent |
                                          (message.header.empty() ? 0 : kHeaderIndicator)));
  appendAddress(pdu, message.sender);
  pdu.push_back(0);  // TP-PID
  pdu.push_back(dcsOf(message.coding));
  appendTime(pdu, message.time);
  std::vector<std::uint8_t> ud;
  std::size_t headerBytes = 0;
  if (!message.header.empty()) {
    ud.push_back(static_cast<std::uint8_t>(message.header.size()));
    ud.insert(ud.end(), message.header.begin(), message.header.end());
    headerBytes = ud.size();
  }
  if (message.coding == Coding::kGsm7) {
    std::vector<std::uint8_t> septets;
    for (char16_t c : message.text) {
      std::uint8_t s[2];
      const int n = gsmSeptetsOf(c, s);
      septets.insert(septets.end(), s, s + n);
    }
    // Text starts on a septet boundary after the header. A 5-byte header with its length octet is
    // 48 bits, which rounds up to 7 septets and leaves one fill bit.
    const std::size_t headerSeptets = (headerBytes * 8 + 6) / 7;
    const std::size_t udl = headerSeptets + septets.size();
    // Sized before packing, because packSeptets writes into the existing buffer behind the header
    // bytes.
    ud.resize((udl * 7 + 7) / 8, 0);
    packSeptets(septets, headerSeptets, ud);
    pdu.push_back(static_cast<std::uint8_t>(udl));
  } else {
    if (message.coding == Coding::kUcs2) {
      for (char16_t c : message.text) {
        ud.push_back(static_cast<std::uint8_t>(c >> 8));
        ud.push_back(static_cast<std::uint8_t>(c));
      }
    } else {
      ud.insert(ud.end(), message.data.begin(), message.data.end());
    }
    pdu.push_back(static_cast<std::uint8_t>(ud.size()));
  }
  pdu.insert(pdu.end(), ud.begin(), ud.end());
  return pdu;
}

std::optional<DeliverMessage> decodeDeliver(const std::vector<std::uint8_t>& pdu) {
  const std::size_t size = pdu.size();
  if (size < 1 || (pdu[0] & 0x03) != 0) return std::nullopt;  // not an SMS-DELIVER
  const bool hasHeader = (pdu[0] & kHeaderIndicator) != 0;
  std::size_t at = 1;
  if (size - at < 2) return std::nullopt;
  const std::size_t digits = pdu[at];
  // The length and type octets plus two digits per byte: 11 digits take 2 + 6 = 8 bytes.
  const std::size_t addressBytes = 2 + (digits + 1) / 2;
  if (digits > 20 || size - at < addressBytes) return std::nullopt;
  DeliverMessage message;
  message.sender = readAddress(&pdu[at + 1], digits);
  at += addressBytes;
  // Protocol, coding, seven timestamp octets and the length octet must all be there before any is
  // read.
  if (size - at < 1 + 1 + 7 + 1) return std::nullopt;
  const std::optional<Coding> coding = codingOf(pdu[at + 1]);
  if (!coding) return std::nullopt;
  message.coding = *coding;
  message.time = readTime(&pdu[at + 2]);
  const std::size_t udl = pdu[at + 9];
  at += 10;
  // Pointer arithmetic instead of &pdu[at], since `at` equals the size when the user data is
  // empty.
  const std::uint8_t* ud = pdu.data() + at;
  const std::size_t available = size - at;
  const std::size_t udBytes = message.coding == Coding::kGsm7 ? (udl * 7 + 7) / 8 : udl;
  if (udBytes > kMaxUserDataBytes || udBytes > available) return std::nullopt;
  std::size_t headerBytes = 0;
  if (hasHeader) {
    // The header's length octet does not count itself, hence the added 1.
    if (udBytes < 1 || 1u + ud[0] > udBytes) return std::nullopt;
    headerBytes = 1u + ud[0];
    message.header.assign(ud + 1, ud + headerBytes);
  }
  if (message.coding == Coding::kGsm7) {
    const std::size_t headerSeptets = (headerBytes * 8 + 6) / 7;
    // Without this check the text would begin past its own end when the declared length is shorter
    // than the header.
    if (headerSeptets > udl) return std::nullopt;
    message.text = gsmDecode(unpackSeptets(ud, headerSeptets, udl));
  } else if (message.coding == Coding::kUcs2) {
    // Big-endian pairs; an odd last byte is dropped.
    for (std::size_t i = headerBytes; i + 1 < udBytes; i += 2)
      message.text += static_cast<char16_t>(ud[i] << 8 | ud[i + 1]);
  } else {
    message.data.assign(ud + headerBytes, ud + udBytes);
  }
  return message;
}

}  // namespace brevanic::wma
