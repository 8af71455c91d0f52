// The allowed-sender filters of push registrations: addresses of socket pushes and sender
// numbers of messages.
#include <gtest/gtest.h>

#include "push/push_entry.h"

namespace brevanic::push {
namespace {

constexpr std::uint32_t address(int a, int b, int c, int d) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

TEST(PushFilterTest, Addresses) {
  struct Case {
    const char* filter;
    std::uint32_t address;
    bool matches;
  } cases[] = {
      {"*", address(10, 0, 0, 1), true},
      {"127.0.0.1", address(127, 0, 0, 1), true},
      {"127.0.0.1", address(127, 0, 0, 10), false},
      {"127.0.0.?", address(127, 0, 0, 9), true},
      {"127.0.0.?", address(127, 0, 0, 19), false},
      {"127.*", address(127, 1, 2, 3), true},
      {"127.*.3", address(127, 1, 2, 3), false},  // '*' stops at the first '.', no backtracking
      {"127.*1", address(127, 0, 0, 1), true},    // "0.0." skipped up to the "1"
      {"12*", address(127, 0, 0, 1), true},
      {"128.*", address(127, 0, 0, 1), false},
      {"*.1", address(127, 0, 0, 1), false},      // '*' skips to the first '.', then ".0.0.1" is left
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchAddress(c.filter, c.address), c.matches) << c.filter;
}

TEST(PushFilterTest, Senders) {
  struct Case {
    const char* filter;
    const char* sender;
    bool matches;
  } cases[] = {
      {"*", "+4912345", true},
      {"+4912345", "+4912345", true},
      {"+49*", "+4912345", true},
      {"+49*45", "+4912345", true},        // backtracks past the first '4'
      {"+49*4?", "+4912345", true},
      {"+49*6", "+4912345", false},
      {"+49?2345", "+4912345", true},
      {"+49?2345", "+491234", false},
      {"+491234", "+4912345", false},
      {"**5", "+4912345", true},
      {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchSender(c.filter, c.sender), c.matches) << c.filter << " " << c.sender;
}

}  // namespace
}  // namespace brevanic::push
