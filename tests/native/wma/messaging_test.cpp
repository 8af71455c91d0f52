// The messaging layer on a spool folder of its own: sends to its own number, what a listened
// port is handed and what stays in the inbox, what is given back, and the work a received
// message costs.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "system/debug_output.h"
#include "wma/wma.h"

// Directory entries read by the process, counted by standing in for the C library's readdir
// (and its 64-bit name), which this executable's definitions take the place of.
namespace {
std::size_t entriesRead = 0;
}  // namespace

extern "C" dirent* readdir(DIR* dir) {
  static const auto next = reinterpret_cast<dirent* (*)(DIR*)>(::dlsym(RTLD_NEXT, "readdir"));
  ++entriesRead;
  return next(dir);
}

extern "C" dirent64* readdir64(DIR* dir) {
  static const auto next = reinterpret_cast<dirent64* (*)(DIR*)>(::dlsym(RTLD_NEXT, "readdir64"));
  ++entriesRead;
  return next(dir);
}

// The wall clock as the messaging layer reads it, moved on by a test: stands in for the C
// library's time (declared with the same name and width as <ctime> gives this build).
namespace {
std::time_t clockShift = 0;
}  // namespace

extern "C" std::time_t time(std::time_t* out) noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::time_t t = now.tv_sec + clockShift;
  if (out != nullptr) *out = t;
  return t;
}

namespace brevanic::wma {
namespace {

class MessagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/wma_test.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    spool_ = folder;
  }
  void TearDown() override {
    clockShift = 0;
    std::system(("rm -rf '" + spool_ + "'").c_str());
  }

  std::vector<std::string> inbox(const char* suffix) const {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir((spool_ + "/1555001").c_str())) {
      while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, suffix) == 0) names.push_back(name);
      }
      ::closedir(dir);
    }
    return names;
  }

  std::string spool_;
};

TEST_F(MessagingTest, ListenedPortsTakeTheirSegmentsAndLeaveTheRest) {
  Messaging m("+1555001", spool_);
  EXPECT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'x')), kSent);
  EXPECT_EQ(m.sendText("1555001", -1, -1, kEncodingGsm, u"person to person"), kSent);
  EXPECT_EQ(m.sendText("+1555001", 7, 6000, kEncodingUcs2, u"Привет"), kSent);
  EXPECT_EQ(inbox(".pdu").size(), 5u);
  EXPECT_FALSE(m.receiveNext());  // nobody listens: everything stays

  ASSERT_TRUE(m.registerPort(5000));
  for (std::int32_t sequence = 1; sequence <= 3; ++sequence) {
    const std::optional<ReceivedMessage> r = m.receiveNext();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sender, "+1555001");
    EXPECT_EQ(r->destinationPort, 5000);
    EXPECT_EQ(r->sourcePort, 65535);
    EXPECT_EQ(r->type, kTypeUtf16Le);
    EXPECT_EQ(r->total, 3);
    EXPECT_EQ(r->sequence, sequence);
    EXPECT_EQ(r->reference, 1);
    EXPECT_EQ(r->payload.size(), 2u * (sequence < 3 ? 145 : 10));
    m.take(r->claim);
  }
  EXPECT_FALSE(m.receiveNext());

  std::string sender;
  EXPECT_TRUE(m.peekMessage(6000, &sender));
  EXPECT_EQ(sender, "+1555001");
  EXPECT_FALSE(m.portListened(6000));
  EXPECT_TRUE(m.discardMessage(6000, "a test"));
  EXPECT_FALSE(m.peekMessage(6000, nullptr));
  EXPECT_EQ(inbox(".pdu").size(), 1u);  // the message without a port
}

// A named pipe, a folder or a link to a device dropped into the inbox is set aside like a
// file that holds no TPDU; reading it must not wait (the alarm ends a test that hangs).
TEST_F(MessagingTest, SetsAsideWhatIsNoTpduAndRefusesBadNumbers) {
  Messaging m("+1555001", spool_);
  ASSERT_TRUE(m.registerPort(1));
  EXPECT_EQ(m.sendBinary("+1555001", 2, 1, reinterpret_cast<const std::uint8_t*>("ab"), 2), kSent);
  const std::string inboxFolder = spool_ + "/1555001/";
  std::ofstream(inboxFolder + "0000000000000-x.pdu") << "not hexadecimal\n";
  ASSERT_EQ(::mkfifo((inboxFolder + "0000000000001-pipe.pdu").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((inboxFolder + "0000000000002-folder.pdu").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", (inboxFolder + "0000000000003-zero.pdu").c_str()), 0);
  ::alarm(60);
  const std::optional<ReceivedMessage> r = m.receiveNext();
  ::alarm(0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, kTypeBinary);
  EXPECT_EQ(r->payload, (std::vector<std::uint8_t>{'a', 'b'}));
  EXPECT_EQ(inbox(".bad").size(), 4u);
  for (const char* number : {"", "+", "../1", "12a", "1+2"})
    EXPECT_EQ(m.sendText(number, -1, 1, kEncodingGsm, u"x"), kSendError) << number;
  EXPECT_FALSE(Messaging("", spool_).registerPort(1));
}

// A port whose connection has no room is held: its messages stay in the inbox, in order,
// until the port is released; other ports go on receiving meanwhile.
TEST_F(MessagingTest, AHeldPortLeavesItsMessagesInTheInbox) {
  Messaging m("+1555001", spool_);
  ASSERT_TRUE(m.registerPort(5000));
  ASSERT_TRUE(m.registerPort(5001));
  for (const char16_t* text : {u"one", u"two"})
    EXPECT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, text), kSent);
  EXPECT_EQ(m.sendText("+1555001", -1, 5001, kEncodingGsm, u"other"), kSent);
  m.holdPort(5000);
  std::optional<ReceivedMessage> r = m.receiveNext();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->destinationPort, 5001);
  m.take(r->claim);
  EXPECT_FALSE(m.receiveNext());
  EXPECT_EQ(inbox(".pdu").size(), 2u);
  EXPECT_TRUE(m.portListened(5000)) << "held, still listened: push leaves it alone";
  m.releasePort(5000);
  for (const std::string text : {"one", "two"}) {
    r = m.receiveNext();
    ASSERT_TRUE(r);
    std::string ascii;  // UTF-16LE of ASCII letters
    for (std::size_t i = 0; i < r->payload.size(); i += 2) ascii += static_cast<char>(r->payload[i]);
    EXPECT_EQ(ascii, text);
  }
  m.holdPort(5000);
  m.unregisterPort(5000);
  ASSERT_TRUE(m.registerPort(5000));
  EXPECT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, u"new"), kSent);
  EXPECT_TRUE(m.receiveNext()) << "a port listened afresh is not held";
}

// What is handed over stays in the inbox until taken; what is given back (a closed
// connection's, an ended class side's) is handed over again in its place, oldest first, and
// the push registry sees only what nobody holds.
TEST_F(MessagingTest, HandedOverMessagesStayUntilTakenAndComeBackInOrder) {
  Messaging m("+1555001", spool_);
  for (const char16_t* text : {u"a", u"b", u"c", u"d"})
    ASSERT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, text), kSent);
  const auto next = [&m]() -> std::pair<char, std::int32_t> {
    const std::optional<ReceivedMessage> r = m.receiveNext();
    if (!r) return {'-', 0};
    EXPECT_NE(r->claim, 0);
    return {static_cast<char>(r->payload.at(0)), r->claim};
  };
  ASSERT_TRUE(m.registerPort(5000));
  const auto a = next(), b = next(), c = next();
  EXPECT_EQ(std::string() + a.first + b.first + c.first, "abc");
  m.take(a.second);
  EXPECT_EQ(inbox(".pdu").size(), 3u) << "only the message taken left the inbox";
  m.giveBack(c.second);
  m.giveBack(b.second);
  m.unregisterPort(5000);
  std::string sender;
  EXPECT_TRUE(m.peekMessage(5000, &sender)) << "given back: push sees it";
  ASSERT_TRUE(m.registerPort(5000));
  const auto b2 = next();
  EXPECT_EQ(b2.first, 'b');
  EXPECT_EQ(next().first, 'c');
  m.unregisterPort(5000);
  EXPECT_TRUE(m.discardMessage(5000, "a test")) << "d nobody holds";
  EXPECT_FALSE(m.discardMessage(5000, "a test")) << "b and c are held: push does not drop them";
  m.take(b2.second);
  m.take(b2.second);  // twice: nothing more goes
  EXPECT_EQ(inbox(".pdu").size(), 1u);
  m.endClassSide();  // c comes back with the class side that held it
  ASSERT_TRUE(m.registerPort(5000));
  const auto c2 = next();
  EXPECT_EQ(c2.first, 'c');
  EXPECT_EQ(next().first, '-');
  m.take(c2.second);
  EXPECT_EQ(inbox(".pdu").size(), 0u);
}

// A received message costs the same work however many wait: the inbox is listed when the
// messages known run out, not at every message (which read every waiting file name for each
// message, so a full inbox cost its size squared). Measured in directory entries read, with
// messages for nobody (ordinary texts, another port) waiting in front of them.
TEST_F(MessagingTest, AMessageCostsTheSameHoweverManyWait) {
  for (const int count : {50, 500}) {
    Messaging m("+1555001", spool_);
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(m.sendText("+1555001", -1, -1, kEncodingGsm, u"for the person"), kSent);
      ASSERT_EQ(m.sendText("+1555001", -1, 6000, kEncodingGsm, u"for another port"), kSent);
    }
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, u"for the listener"), kSent);
    ASSERT_TRUE(m.registerPort(5000));
    entriesRead = 0;
    int received = 0;
    while (const std::optional<ReceivedMessage> r = m.receiveNext()) {
      m.take(r->claim);
      ++received;
    }
    EXPECT_EQ(received, count);
    EXPECT_LE(entriesRead, 2u * (static_cast<std::size_t>(count) + 40 + 2) + 4)
        << "entries read for " << count << " messages";
    EXPECT_EQ(inbox(".pdu").size(), 40u);
    std::system(("rm -rf '" + spool_ + "/1555001'").c_str());
  }
}

// One number is read by one process: a second reader of its inbox (another instance with
// the same number) is refused a port and sees nothing for push, until the first has gone.
TEST_F(MessagingTest, ANumberHasOneReader) {
  Messaging sender("+1555009", spool_);
  EXPECT_EQ(sender.sendText("+1555001", -1, 5000, kEncodingGsm, u"for one reader"), kSent);
  auto first = std::make_unique<Messaging>("+1555001", spool_);
  EXPECT_EQ(first->registerPort(5000), kPortListened);
  Messaging second("+1555001", spool_);
  EXPECT_EQ(second.registerPort(5000), kNumberInUse);
  EXPECT_FALSE(second.peekMessage(5000, nullptr));
  EXPECT_FALSE(second.discardMessage(5000, "a test"));
  EXPECT_EQ(second.sendText("+1555009", -1, 1, kEncodingGsm, u"sending still works"), kSent);
  first.reset();
  EXPECT_TRUE(second.peekMessage(5000, nullptr));
  EXPECT_EQ(second.registerPort(5000), kPortListened);
  EXPECT_TRUE(second.receiveNext());
}

// Dropping the text a push launch was for takes its segments waiting beside it, handed over
// or not, and leaves alone a later text of the same sender that uses the reference again (a
// sender that started afresh) and one of another sender; a text that was read meanwhile is
// not dropped.
TEST_F(MessagingTest, AnUnreadTextIsDroppedWithItsSegments) {
  Messaging other("+1555009", spool_);
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'x')), kSent);
  Messaging restarted("+1555009", spool_);
  EXPECT_EQ(restarted.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'z')),
            kSent);
  Messaging m("+1555001", spool_);
  EXPECT_EQ(m.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'y')), kSent);
  EXPECT_EQ(inbox(".pdu").size(), 9u);
  std::string sender;
  std::string first;
  ASSERT_TRUE(m.peekMessage(5000, &sender, &first));
  EXPECT_EQ(sender, "+1555009");
  ASSERT_EQ(m.registerPort(5000), kPortListened);
  const std::optional<ReceivedMessage> handed = m.receiveNext();
  ASSERT_TRUE(handed);
  EXPECT_TRUE(m.discardText(5000, first, "a test"));
  EXPECT_EQ(inbox(".pdu").size(), 6u);
  m.take(handed->claim);  // its file went with the text: nothing more to take
  EXPECT_EQ(inbox(".pdu").size(), 6u);
  EXPECT_FALSE(m.discardText(5000, first, "a test"));

  std::string second;
  ASSERT_TRUE(m.peekMessage(5000, &sender, &second));
  EXPECT_EQ(sender, "+1555009");
  for (const char16_t expected : {u'z', u'z', u'z', u'y', u'y', u'y'}) {
    const std::optional<ReceivedMessage> r = m.receiveNext();
    ASSERT_TRUE(r);
    ASSERT_GE(r->payload.size(), 2u);
    EXPECT_EQ(r->payload[0], static_cast<std::uint8_t>(expected));
    m.take(r->claim);
  }
  EXPECT_FALSE(m.discardText(5000, second, "a test")) << "read: nothing to drop";
  EXPECT_TRUE(inbox(".pdu").empty());
}

// Push launches for a text only once all its segments are in the inbox: a first segment
// whose rest comes later is neither seen nor dropped, and a text of one segment behind it
// is seen first. A sender the filter refuses has its whole text dropped, not one segment.
TEST_F(MessagingTest, PushSeesATextOnlyOnceItIsComplete) {
  Messaging other("+1555009", spool_);
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'x')), kSent);
  std::vector<std::string> segments = inbox(".pdu");
  std::sort(segments.begin(), segments.end());
  ASSERT_EQ(segments.size(), 3u);
  const std::string folder = spool_ + "/1555001/";
  // Segments 2 and 3 have not come yet.
  for (int i = 1; i < 3; ++i)
    ASSERT_EQ(std::rename((folder + segments[i]).c_str(), (spool_ + "/" + segments[i]).c_str()), 0);
  Messaging m("+1555001", spool_);
  std::string sender;
  std::string name;
  EXPECT_FALSE(m.peekMessage(5000, &sender, &name));
  EXPECT_FALSE(m.discardMessage(5000, "a test"));
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, u"short"), kSent);
  ASSERT_TRUE(m.peekMessage(5000, &sender, &name));
  EXPECT_EQ(name.find(segments[0]), std::string::npos) << "the one-segment text, not the first";
  EXPECT_TRUE(m.discardText(5000, name, "a test"));
  EXPECT_FALSE(m.peekMessage(5000, nullptr));
  EXPECT_EQ(inbox(".pdu").size(), 1u) << "the first segment waits on";

  // The rest comes (40 s later, as a network may deliver it): the text is seen whole.
  for (int i = 1; i < 3; ++i)
    ASSERT_EQ(std::rename((spool_ + "/" + segments[i]).c_str(), (folder + segments[i]).c_str()), 0);
  ASSERT_TRUE(m.peekMessage(5000, &sender, &name));
  EXPECT_NE(name.find(segments[0]), std::string::npos);
  EXPECT_TRUE(m.discardMessage(5000, "a test")) << "a refused sender";
  EXPECT_TRUE(inbox(".pdu").empty()) << "every segment of its text went";
}

// A segment whose other segments never come is not kept forever: once no segment could
// join it any more (stamps more than ten minutes apart belong to two texts), push drops it,
// counted, whatever its sender; a first segment that came lately still waits.
TEST_F(MessagingTest, AnIncompleteTextIsDroppedOnceItCanNoLongerComplete) {
  Messaging other("+1555009", spool_);
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'x')), kSent);
  std::vector<std::string> segments = inbox(".pdu");
  ASSERT_EQ(segments.size(), 3u);
  std::sort(segments.begin(), segments.end());
  for (int i = 1; i < 3; ++i)  // segments 2 and 3 never come
    ASSERT_EQ(std::remove((spool_ + "/1555001/" + segments[i]).c_str()), 0);
  Messaging m("+1555001", spool_);
  EXPECT_FALSE(m.peekMessage(5000, nullptr));
  EXPECT_EQ(inbox(".pdu").size(), 1u);

  clockShift = 11 * 60;
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, std::u16string(300, u'y')), kSent);
  std::vector<std::string> later = inbox(".pdu");
  std::sort(later.begin(), later.end());
  ASSERT_EQ(later.size(), 4u);
  for (int i = 2; i < 4; ++i)
    ASSERT_EQ(std::remove((spool_ + "/1555001/" + later[i]).c_str()), 0);
  EXPECT_FALSE(m.peekMessage(5000, nullptr));
  EXPECT_FALSE(m.discardMessage(5000, "a test"));
  const std::vector<std::string> left = inbox(".pdu");
  ASSERT_EQ(left.size(), 1u) << "the old first segment went, the new one waits";
  EXPECT_EQ(left[0], later[1]);
}

// A sender's address may be letters (GSM 7-bit), and the alphabet has line feed, carriage
// return and escape: the line that counts a dropped text shows the sender on that one line,
// its controls escaped, so that a peer cannot write console lines of its own.
TEST_F(MessagingTest, ADroppedTextsLineKeepsALetteredSenderOnOneLine) {
  Messaging other("+1555009", spool_);
  EXPECT_EQ(other.sendText("+1555001", -1, 5000, kEncodingGsm, u"hi"), kSent);
  const std::vector<std::string> names = inbox(".pdu");
  ASSERT_EQ(names.size(), 1u);
  const std::string path = spool_ + "/1555001/" + names[0];
  std::string hex;
  std::getline(std::ifstream(path), hex);
  std::vector<std::uint8_t> pdu;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    pdu.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  // "a", line feed, "b", carriage return, "c", escape + line feed (a form feed), "d": eight
  // septets, packed low bits first into seven bytes (14 semi-octets).
  const std::uint8_t septets[] = {0x61, 0x0A, 0x62, 0x0D, 0x63, 0x1B, 0x0A, 0x64};
  std::vector<std::uint8_t> letters(7, 0);
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t bit = i * 7;
    letters[bit / 8] |= static_cast<std::uint8_t>(septets[i] << (bit % 8));
    if (bit % 8 > 1 && bit / 8 + 1 < letters.size())
      letters[bit / 8 + 1] |= static_cast<std::uint8_t>(septets[i] >> (8 - bit % 8));
  }
  std::vector<std::uint8_t> changed{pdu[0], 14, 0xD0};
  changed.insert(changed.end(), letters.begin(), letters.end());
  changed.insert(changed.end(), pdu.begin() + 3 + (pdu[1] + 1) / 2, pdu.end());
  static const char digits[] = "0123456789ABCDEF";
  std::ofstream written(path, std::ios::trunc);
  for (const std::uint8_t b : changed) written << digits[b >> 4] << digits[b & 15];
  written.close();

  static std::u16string console;
  console.clear();
  const system::DebugSink previous =
      system::setDebugSink([](std::u16string_view text) { console += text; });
  Messaging m("+1555001", spool_);
  std::string sender;
  ASSERT_TRUE(m.peekMessage(5000, &sender, nullptr));
  EXPECT_EQ(sender, "a\nb\rc\fd");
  EXPECT_TRUE(m.discardMessage(5000, "a test"));
  system::setDebugSink(previous);
  EXPECT_EQ(console, u"[JAVA]SMS port 5000: dropped a message from a\\nb\\rc\\u000cd before any "
                     u"connection: a test; 1 dropped so far\n");
}

}  // namespace
}  // namespace brevanic::wma
