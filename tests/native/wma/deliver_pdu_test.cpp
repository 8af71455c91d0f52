// SMS-DELIVER TPDUs, user-data headers and the segment plan. The TPDUs are checked against
// python3-gammu in tests/java/sms/run_sms.py; here the published septet-packing example
// and the header walk's bounds.
#include <gtest/gtest.h>

#include "wma/deliver_pdu.h"
#include "wma/user_data_header.h"
#include "wma/wma.h"

namespace brevanic::wma {
namespace {

// Encodes SMS-DELIVER messages to bytes and decodes them again: one result is compared with fixed
// hex, one message per coding makes the round trip, and damaged copies of a good TPDU must be
// refused. The header parser and the segment plan are then run over tables of literal cases.
std::vector<std::uint8_t> hex(const char* text) {
  std::vector<std::uint8_t> bytes;
  // Digits are taken in pairs, and a single digit left at the end is ignored.
  for (; text[0] != 0 && text[1] != 0; text += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text, 2), nullptr, 16)));
  return bytes;
}

TEST(DeliverPdu, PacksSeptetsAsThePublishedExample) {
  DeliverMessage m;
  m.sender = "+123456";
  m.text = u"hellohello";
  const std::vector<std::uint8_t> pdu = encodeDeliver(m);
  // The length 0A counts ten septets, not bytes: 70 bits fill nine bytes. The first, E8, is h (68)
  // with the lowest bit of e (65) in its free top bit.
  const std::vector<std::uint8_t> userData = hex("0AE8329BFD4697D9EC37");  // UDL, then septets
  ASSERT_GE(pdu.size(), userData.size());
  // User data comes last in the TPDU, so comparing the tail leaves out the time stamp.
  EXPECT_EQ(std::vector<std::uint8_t>(pdu.end() - static_cast<long>(userData.size()), pdu.end()), userData);
  EXPECT_EQ(pdu[0], 0x04);                             // SMS-DELIVER, no header
  // Six digits, type 91 for an international number, then the digits with each pair swapped: 12 34
  // 56 becomes 21 43 65.
  EXPECT_EQ(std::vector<std::uint8_t>(pdu.begin() + 1, pdu.begin() + 6), hex("0691214365"));
}

TEST(DeliverPdu, RoundTripsEveryCodingWithAHeader) {
  struct Case {
    Coding coding;
    std::u16string text;
    std::vector<std::uint8_t> data;
  };
  // The braces and the euro sign are in the GSM extension table, so each takes an escape septet
  // and a second one.
  const std::vector<Case> cases = {
      {Coding::kGsm7, u"{€} and fill bits after 12 header bytes", {}},
      {Coding::kUcs2, u"Привет", {}},
      {Coding::kData8, u"", {0, 1, 2, 255}},
  };
  for (const Case& c : cases) {
    DeliverMessage m;
    m.sender = "15550";
    m.time = 1700000000;
    m.coding = c.coding;
    m.header = buildHeader(5000, -1, 7, 3, 2);
    m.text = c.text;
    m.data = c.data;
    const std::optional<DeliverMessage> back = decodeDeliver(encodeDeliver(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sender, "15550");
    EXPECT_EQ(back->time, 1700000000);
    EXPECT_EQ(back->header, m.header);
    // Each case fills either text or data; checking both shows that the unused one comes back
    // empty.
    EXPECT_EQ(back->text, c.text);
    EXPECT_EQ(back->data, c.data);
  }
}

TEST(DeliverPdu, RefusesMalformedTpdus) {
  DeliverMessage m;
  m.coding = Coding::kData8;
  m.sender = "+1";
  m.header = buildHeader(5000, 1, 0, 1, 1);
  m.data = {1, 2, 3};
  const std::vector<std::uint8_t> good = encodeDeliver(m);
  ASSERT_TRUE(decodeDeliver(good));
  std::vector<std::uint8_t> lyingHeader = good;
  // From the end backwards lie three data bytes, six bytes of port element and then this length
  // byte, hence 3 + 7.
  lyingHeader[good.size() - 3 - 7] = 100;  // the header length byte
  std::vector<std::uint8_t> lyingLength = good;
  // The true length is 10: seven header bytes and three of data.
  lyingLength[good.size() - 3 - 7 - 1] = 140;  // the user-data length
  std::vector<std::uint8_t> submit = good;
  // The low bits of the first byte give the message type; setting bit 0 turns a DELIVER into a
  // SUBMIT.
  submit[0] |= 1;
  // Twelve bytes end inside the time stamp, which starts at byte 6 and is seven bytes long.
  for (const auto& pdu : {lyingHeader, lyingLength, submit, std::vector<std::uint8_t>(good.begin(), good.begin() + 12),
                          std::vector<std::uint8_t>{}})
    EXPECT_FALSE(decodeDeliver(pdu));
}

TEST(UserDataHeader, WalksKnownAndUnknownElementsWithinItsLength) {
  struct Case {
    std::vector<std::uint8_t> header;
    bool readable;
    std::int32_t destination, source, reference, total, sequence;
  };
  // An element is an id, a length and that many bytes: 0x13, 0x88 is port 5000. In the second row
  // the unknown 0x24 is skipped by its length, 8 carries the two-byte reference 0x102 and 4
  // carries one-byte ports. -1 marks a field that was not present.
  const std::vector<Case> cases = {
      {{5, 4, 0x13, 0x88, 0xff, 0xff, 0, 3, 9, 3, 2}, true, 5000, 65535, 9, 3, 2},
      {{0x24, 1, 0, 8, 4, 1, 2, 2, 1, 4, 2, 7, 8}, true, 7, 8, 0x102, 2, 1},
      {{0, 3, 9, 1, 1}, true, -1, -1, -1, 1, 1},            // a total of one: no concatenation
      {{5, 4, 0x13, 0x88}, false, -1, -1, -1, 1, 1},        // the element runs past the end
      {{5, 200, 0x13, 0x88, 0, 0}, false, -1, -1, -1, 1, 1},
      {{5}, false, -1, -1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    HeaderFields f;
    EXPECT_EQ(parseHeader(c.header.data(), c.header.size(), f), c.readable);
    if (!c.readable) continue;
    EXPECT_EQ(f.destinationPort, c.destination);
    EXPECT_EQ(f.sourcePort, c.source);
    EXPECT_EQ(f.reference, c.reference);
    EXPECT_EQ(f.total, c.total);
    EXPECT_EQ(f.sequence, c.sequence);
  }
}

TEST(SegmentPlan, FollowsTheTableAndNeverSplitsAnEscape) {
  struct Case {
    std::int32_t length, port, type, segments, size;
  };
  // The size is the room in each segment, not the length used: 161 characters no longer fit into
  // 160, so they take two segments of up to 152. An unknown type gives 0 and 0.
  for (const Case& c : std::vector<Case>{{160, -1, 0, 1, 160}, {161, -1, 0, 2, 152},
                                         {152, 0, 0, 1, 152}, {153, 5000, 0, 2, 145},
                                         {300, 1, 1, 3, 127}, {67, 1, 2, 2, 63},
                                         {70, -1, 2, 1, 70}, {5, 1, 3, 0, 0}}) {
    const SegmentPlan plan = segmentPlan(c.length, c.port, c.type);
    EXPECT_EQ(plan.segments, c.segments) << c.length << " " << c.type;
    EXPECT_EQ(plan.size, c.size) << c.length << " " << c.type;
  }
  // The euro sign needs two septets, so after abcd its escape would fit into the limit of five but
  // its second half would not; the whole character moves on.
  const std::vector<std::u16string> parts = gsmSegments(u"abcd€", 5);
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"abcd", u"€"}));
}

}  // namespace
}  // namespace brevanic::wma
