// The push list: its file, registrations at install and update, API registrations, alarms
// and the choice of the next event.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "push/push_list.h"
#include "support/temp_dir.h"

namespace brevanic::push {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each entry's fields joined by ',' (the file's form for fields that need no escape).
std::vector<std::string> texts(const PushList& list) {
  std::vector<std::string> result;
  for (std::int32_t handle : list.listAll()) {
    const PushEntry* entry = list.entry(handle);
    if (entry->kind == kDeleted) continue;
    std::string text;
    for (int n = 0; n < kFieldCount; ++n) text.append(n > 0 ? "," : "").append(entry->field(n));
    result.push_back(text);
  }
  return result;
}

// Listeners that listen on nothing and see no messages.
class NoListeners final : public Listeners {
 public:
  void startSocket(PushEntry&) override {}
  void stopSocket(PushEntry&) override {}
  void releaseSocket(PushEntry&) override {}
  bool peekMessage(std::int32_t, std::string*, std::string*) override { return false; }
  bool discardMessage(std::int32_t, const char*) override { return false; }
  bool discardText(std::int32_t, const std::string&, const char*) override { return false; }
  bool portListened(std::int32_t) override { return false; }
  std::int32_t handOver(PushEntry&) override { return -1; }
};

class PushListTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_ / "pushlist.txt"; }
  testing::TempDir dir_;
  NoListeners listeners_;
};

TEST_F(PushListTest, FileLinesAreReadInReverseAndWrittenBack) {
  writeFile(path(),
            "# Psocket://:5000,*,A,s0_,0000\n"  // a comment
            "Psms://:\n"                         // 8 characters: too short, though it parses
            "Psocket://:5001,*,A,s0_,0000\n"
            "Psocket://:0,*,A,s0_,0000\n"        // a port out of range
            "Xsms://:5002,*,A,s0_,0000\n"
            "Palarm://,0000000000001234,A,s1_,0000\n"
            "Psms://:5003,+49*,B,s1_,0001\n"
            "Psms://:5004,*,C,s2_,0000");         // no line end: not read
  PushList list(path(), listeners_);
  list.load(true);
  EXPECT_EQ(list.skippedLines(), 4);  // all but the comment and the three entries
  EXPECT_EQ(texts(list), (std::vector<std::string>{"sms://:5003,+49*,B,s1_,0001",
                                                   "alarm://,0000000000001234,A,s1_,0000",
                                                   "socket://:5001,*,A,s0_,0000"}));
  const PushEntry* sms = list.entry(list.listAll()[0]);
  EXPECT_EQ(sms->kind, kSms);
  EXPECT_EQ(sms->port, 5003);
  EXPECT_EQ(sms->flags, 1);
  EXPECT_EQ(sms->state, kListening);
  EXPECT_EQ(list.entry(list.listAll()[1])->alarmTime, 0x1234);

  list.registerAlarm(0, "A", "s1_");  // a change: the file is written at the next save
  list.reviveEntries();
  EXPECT_EQ(readFile(path()), "Psms://:5003,+49*,B,s1_,0001\nPsocket://:5001,*,A,s0_,0000\n");
  PushList again(path(), listeners_);
  again.load(false);
  EXPECT_EQ(texts(again), (std::vector<std::string>{"socket://:5001,*,A,s0_,0000",
                                                    "sms://:5003,+49*,B,s1_,0001"}));
}

// A file far longer than any line is read whole; a damaged or over-long line is skipped
// alone, counted, and every other suite's entries around it are kept.
TEST_F(PushListTest, LongFilesAreReadWholeAndABadLineIsSkippedAlone) {
  std::string text;
  for (int port = 1; port <= 200; ++port)
    text += "Psms://:" + std::to_string(port) + ",*,Midlet,s" + std::to_string(port) + "_,0000\n";
  text += "Psms://:9997," + std::string(600, '*') + ",M,s9_,0000\n";       // long, but an entry
  text += "Psms://:9998," + std::string(70000, '*') + ",M,s9_,0000\r\n";  // longer than any
  text += "Psocket://:18312,*,Victim,s0_,0001,*,PushProbe,s1_,0000\n";  // fields in a field
  text += "Psms://:9999,*,M%2,s9_,0000\n";                                 // a broken escape
  text += "Psms://:10000,*,M,s9_,0000\n";
  writeFile(path(), text);
  PushList list(path(), listeners_);
  list.load(false);
  EXPECT_EQ(list.skippedLines(), 3);
  ASSERT_EQ(list.listAll().size(), 202u);
  EXPECT_EQ(list.entry(list.listAll()[0])->port, 10000);
  EXPECT_EQ(list.entry(list.listAll()[1])->field(kFilter).size(), 600u);
  EXPECT_EQ(list.entry(list.listAll()[201])->port, 1);
}

TEST_F(PushListTest, ConnectionRegistrationsAndTheirErrors) {
  PushList list(path(), listeners_);
  list.load(false);
  using R = PushList::Registered;
  struct Case {
    const char* connection;
    R result;
  } cases[] = {
      {"socket://:0", R::kBadPort},     {"socket://:", R::kBadPort},
      {"socket://:65536", R::kBadPort}, {"socket://:x1", R::kBadPort},
      {"datagram://:5000", R::kNotPush}, {"cbs://:5000", R::kNotPush},
      {"socket://:5000,*,V,s9_,0001", R::kBadPort}, {"socket://:+80", R::kBadPort},
      {"sms://:99999", R::kBadPort},    {"sms://:", R::kBadPort},
      {"socket://:05000", R::kBadPort},  // one port, one text: no second entry of port 5000
      {"socket://:65535", R::kDone},    {"sms://:65535", R::kDone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.registerConnection(c.connection, "*", "M", "s0_", "0000", true), c.result)
        << c.connection;
  const std::string longest(kLongestField, 'x');
  EXPECT_EQ(list.registerConnection("sms://:1", longest + "x", "M", "s0_", "0000", true),
            R::kTooLong);
  EXPECT_EQ(list.registerConnection("sms://:1", "*", longest + "x", "s0_", "0000", true),
            R::kTooLong);
  // Through the API a connection registered already is in use, whoever registered it.
  EXPECT_EQ(list.registerConnection("sms://:65535", "*", "M", "s0_", "0000", true), R::kInUse);
  EXPECT_EQ(list.registerConnection("sms://:65535", "*", "M", "s1_", "0000", false), R::kInUse);

  list.commit("s0_", true, true);
  EXPECT_EQ(*list.getField("sms://:65535", "s0_", kMidlet), "M");
  EXPECT_EQ(*list.ownerOf("sms://:65535"), "s0_");
  EXPECT_FALSE(list.ownerOf("sms://:1"));
  EXPECT_FALSE(list.getField("sms://:65535", "s1_", kMidlet));
  EXPECT_EQ(list.listHandles(false, false, "s0_").size(), 2u);
  EXPECT_TRUE(list.listHandles(true, false, "s0_").empty());  // no input waits

  EXPECT_EQ(list.unregister("sms://:1", "s0_"), PushList::Unregistered::kNotRegistered);
  EXPECT_EQ(list.unregister("sms://:65535", "s1_"), PushList::Unregistered::kOtherSuite);
  EXPECT_EQ(list.unregister("sms://:65535", "s0_"), PushList::Unregistered::kRemoved);
  EXPECT_EQ(list.listHandles(false, false, "s0_").size(), 1u);
}

// Whatever a field holds, it stays that field's across a save and a load: no byte of it
// ends the field or the line, and the other suite's entry beside it is read back as it was.
TEST_F(PushListTest, FieldsComeBackAsTheyWereWhateverTheyHold) {
  const std::string hostile[] = {
      std::string("a,*,Victim,s0_,0001"), std::string("a\nPsocket://:1,*,V,s0_,0001"),
      std::string("a\0b", 3),            std::string("a\rb"),
      std::string("%41%"),                std::string("\x7f\x80\xff"),
      std::string(kLongestField, ','),
  };
  PushList list(path(), listeners_);
  list.load(false);
  ASSERT_EQ(list.registerConnection("sms://:7000", "*", "Own", "s1_", "0000", true),
            PushList::Registered::kDone);
  list.commit("s1_", true, true);
  int port = 6000;
  for (const std::string& text : hostile) {
    const std::string connection = "sms://:" + std::to_string(++port);
    ASSERT_EQ(list.registerConnection(connection, text, text, "s2_", "0000", true),
              PushList::Registered::kDone);
  }
  list.commit("s2_", true, true);
  const std::vector<std::string> before = texts(list);

  for (int restart = 0; restart < 2; ++restart) {
    PushList again(path(), listeners_);
    again.load(false);
    EXPECT_EQ(again.skippedLines(), 0);
    EXPECT_EQ(texts(again), restart == 0 ? std::vector<std::string>(before.rbegin(), before.rend())
                                         : before);
    EXPECT_EQ(*again.getField("sms://:7000", "s1_", kMidlet), "Own");
    EXPECT_EQ(again.listHandles(false, false, "s1_").size(), 1u);
    EXPECT_EQ(again.listHandles(false, false, "s2_").size(), std::size(hostile));
    EXPECT_FALSE(again.ownerOf("socket://:1"));
    again.registerAlarm(1, "A", "s3_");  // a change: written back in its order
    again.registerAlarm(0, "A", "s3_");
    again.reviveEntries();
  }
  // The file's lines: one a registration, in the form older files had where nothing needs
  // an escape.
  const std::string file = readFile(path());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + static_cast<long>(std::size(hostile)));
  EXPECT_NE(file.find("Psms://:7000,*,Own,s1_,0000\n"), std::string::npos);
  EXPECT_NE(file.find("a%2C*%2CVictim%2Cs0_%2C0001"), std::string::npos);
}

TEST_F(PushListTest, InstallUpdateAndFailedInstall) {
  PushList list(path(), listeners_);
  list.load(false);
  // A first install: pending until the commit, then listening and saved.
  ASSERT_EQ(list.registerConnection("sms://:1", "*", "A", "s0_", "0000", false),
            PushList::Registered::kDone);
  ASSERT_EQ(list.registerConnection("sms://:2", "*", "A", "s0_", "0000", false),
            PushList::Registered::kDone);
  EXPECT_EQ(list.entry(list.listAll()[0])->state, kIdle);
  list.commit("s0_", true, false);
  EXPECT_EQ(list.entry(list.listAll()[0])->state, kListening);
  const std::int32_t kept = list.listAll()[1];  // sms://:1

  // An update that keeps sms://:1 unchanged and changes the filter of sms://:2.
  list.flagSuite("s0_", true);
  EXPECT_EQ(list.registerConnection("sms://:1", "*", "A", "s0_", "0000", false),
            PushList::Registered::kDone);
  EXPECT_EQ(list.registerConnection("sms://:2", "+1*", "A", "s0_", "0000", false),
            PushList::Registered::kDone);
  list.commit("s0_", true, false);
  list.reviveEntries();
  EXPECT_EQ(texts(list), (std::vector<std::string>{"sms://:2,+1*,A,s0_,0000",
                                                   "sms://:1,*,A,s0_,0000"}));
  EXPECT_NE(list.entry(kept), nullptr);  // the same entry, not a new one
  EXPECT_EQ(list.entry(kept)->state, kListening);

  // A failed update: its new registrations go, the installed version's stay as they were.
  list.flagSuite("s0_", true);
  EXPECT_EQ(list.registerConnection("sms://:3", "*", "A", "s0_", "0000", false),
            PushList::Registered::kDone);
  list.commit("s0_", false, false);
  list.reviveEntries();
  EXPECT_EQ(texts(list), (std::vector<std::string>{"sms://:2,+1*,A,s0_,0000",
                                                   "sms://:1,*,A,s0_,0000"}));
  EXPECT_EQ(readFile(path()), "Psms://:2,+1*,A,s0_,0000\nPsms://:1,*,A,s0_,0000\n");

  // Another suite may not take the port at install; the removal drops the suite's entries.
  EXPECT_EQ(list.registerConnection("sms://:1", "*", "B", "s1_", "0000", false),
            PushList::Registered::kInUse);
  list.flagSuite("s0_", false);
  EXPECT_EQ(readFile(path()), "");
}

TEST_F(PushListTest, AlarmsComeDueInTurn) {
  PushList list(path(), listeners_);
  list.load(false);
  EXPECT_EQ(list.registerAlarm(0, "A", "s0_"), 0);  // nothing to remove
  EXPECT_TRUE(list.listAll().empty());
  EXPECT_EQ(list.registerAlarm(5000, "A", "s0_"), 0);
  EXPECT_EQ(list.registerAlarm(3000, "A", "s0_"), 5000);  // moved, not added
  EXPECT_EQ(list.registerAlarm(9000, "B", "s0_"), 0);
  EXPECT_EQ(list.listHandles(false, true, "s0_").size(), 2u);
  EXPECT_TRUE(list.listHandles(false, false, "s0_").empty());  // alarms are no connections

  PushEntry* due = nullptr;
  EXPECT_EQ(list.nextEvent(&due, false, 1000), 2000);
  EXPECT_EQ(list.nextEvent(&due, true, 4000), PushList::kNothing);
  ASSERT_EQ(list.nextEvent(&due, false, 4000), PushList::kFound);
  EXPECT_EQ(due->field(kMidlet), "A");
  PushEntry* asked = due;
  asked->dispatch = kDispatched;  // its question stands
  EXPECT_EQ(list.nextEvent(&due, false, 4000), 5000);  // B's time; A is dispatched
  // B comes due while A's question stands: B is dispatched, A is not found again.
  ASSERT_EQ(list.nextEvent(&due, false, 10000), PushList::kFound);
  EXPECT_EQ(due->field(kMidlet), "B");
  due->dispatch = kDispatched;
  EXPECT_EQ(list.nextEvent(&due, false, 10000), PushList::kDefaultWaitMs);
  list.launched(asked->handle);

  // A refused alarm goes too; one in the past comes due at once.
  list.release(due->handle);
  EXPECT_EQ(list.registerAlarm(1, "C", "s0_"), 0);
  ASSERT_EQ(list.nextEvent(&due, false, 10000), PushList::kFound);
  EXPECT_EQ(due->field(kMidlet), "C");
  list.reviveEntries();
  EXPECT_EQ(readFile(path()), "Palarm://,0000000000000001,C,s0_,0000\n");
}

TEST_F(PushListTest, RegistrationsAndSavesWakeTheDispatcher) {
  PushList list(path(), listeners_);
  list.load(false);
  int wakes = 0;
  list.setDispatcherWaiter([&wakes] { ++wakes; });
  list.registerAlarm(100, "A", "s0_");
  EXPECT_EQ(wakes, 1);
  list.registerAlarm(200, "A", "s0_");
  EXPECT_EQ(wakes, 1);  // woken once, until it waits again
  list.setDispatcherWaiter([&wakes] { ++wakes; });
  list.registerConnection("sms://:1", "*", "A", "s0_", "0000", true);
  list.commit("s0_", true, true);
  EXPECT_EQ(wakes, 2);
}

// An inbox of messages for one port, oldest first; reading takes the oldest.
class InboxListeners final : public Listeners {
 public:
  std::vector<std::string> inbox;
  std::vector<std::string> dropped;

  void startSocket(PushEntry&) override {}
  void stopSocket(PushEntry&) override {}
  void releaseSocket(PushEntry&) override {}
  bool peekMessage(std::int32_t, std::string* sender, std::string* message) override {
    if (inbox.empty()) return false;
    *sender = "+1555001";
    *message = inbox.front();
    return true;
  }
  bool discardMessage(std::int32_t, const char*) override {
    if (inbox.empty()) return false;
    dropped.push_back(inbox.front());
    inbox.erase(inbox.begin());
    return true;
  }
  bool discardText(std::int32_t, const std::string& message, const char*) override {
    const auto at = std::find(inbox.begin(), inbox.end(), message);
    if (at == inbox.end()) return false;
    dropped.push_back(message);
    inbox.erase(at);
    return true;
  }
  bool portListened(std::int32_t) override { return false; }
  std::int32_t handOver(PushEntry&) override { return -1; }
};

// Texts that arrive while the runtime runs each launch the MIDlet in turn: the class side
// that launched, then the one that ran the MIDlet; a text the MIDlet left unread is dropped
// after its launch and never launches again.
TEST_F(PushListTest, EveryTextLaunchesOnceAndAnUnreadOneIsDroppedAfterItsLaunch) {
  InboxListeners inbox;
  PushList list(path(), inbox);
  list.load(true);
  ASSERT_EQ(list.registerConnection("sms://:5000", "*", "W", "s0_", "0000", true),
            PushList::Registered::kDone);
  list.commit("s0_", true, true);
  PushEntry* due = nullptr;
  EXPECT_EQ(list.nextEvent(&due, false, 0), PushList::kDefaultWaitMs);

  inbox.inbox = {"t1", "t2"};
  // t1 launches; the MIDlet reads it.
  ASSERT_EQ(list.nextEvent(&due, false, 0), PushList::kFound);
  list.launched(due->handle);
  list.reviveEntries();  // the class side that launched ended
  EXPECT_EQ(list.nextEvent(&due, false, 0), PushList::kDefaultWaitMs) << "held for its MIDlet";
  EXPECT_EQ(list.listHandles(true, false, "s0_").size(), 1u) << "the MIDlet sees t1 waiting";
  inbox.inbox.erase(inbox.inbox.begin());
  list.reviveEntries();  // the MIDlet's class side ended
  EXPECT_TRUE(inbox.dropped.empty());

  // t2 launches next; the MIDlet leaves it unread.
  ASSERT_EQ(list.nextEvent(&due, false, 0), PushList::kFound);
  list.launched(due->handle);
  list.reviveEntries();
  inbox.inbox.push_back("t3");  // comes while the MIDlet runs
  EXPECT_EQ(list.nextEvent(&due, false, 0), PushList::kDefaultWaitMs);
  list.reviveEntries();
  EXPECT_EQ(inbox.dropped, std::vector<std::string>{"t2"});
  EXPECT_EQ(inbox.inbox, std::vector<std::string>{"t3"});

  // t3 launches, and a launch refused drops its text at once.
  ASSERT_EQ(list.nextEvent(&due, false, 0), PushList::kFound);
  list.release(due->handle);
  EXPECT_EQ(inbox.dropped, (std::vector<std::string>{"t2", "t3"}));
  EXPECT_EQ(list.nextEvent(&due, false, 0), PushList::kDefaultWaitMs);
}

// A connection on two lines of a file edited by hand (two suites, or one line twice) is one
// registration: the first line's; the other is skipped, counted, and one text launches one
// MIDlet.
TEST_F(PushListTest, AConnectionOnTwoLinesIsReadOnce) {
  InboxListeners inbox;
  writeFile(path(), "Psms://:5000,*,V,s1_,0000\nPsms://:5000,*,A,s0_,0000\n"
                    "Psms://:5000,*,V,s1_,0000\n");
  PushList list(path(), inbox);
  list.load(true);
  EXPECT_EQ(list.skippedLines(), 2);
  EXPECT_EQ(texts(list), std::vector<std::string>{"sms://:5000,*,V,s1_,0000"});
  inbox.inbox = {"t1"};
  PushEntry* due = nullptr;
  ASSERT_EQ(list.nextEvent(&due, false, 0), PushList::kFound);
  EXPECT_EQ(due->field(kStorageName), "s1_");
  list.launched(due->handle);
  EXPECT_EQ(list.nextEvent(&due, false, 0), PushList::kDefaultWaitMs) << "launched once";
}

TEST_F(PushListTest, AnAlarmOnTwoLinesIsReadOnce) {
  // A MIDlet has one alarm: its first line is kept, a copy (same time or another) is
  // skipped, and another suite's alarm of a MIDlet of the same name stays. (Times in hex ms.)
  writeFile(path(), "Palarm://,0000000000001000,A,s0_,0000\n"
                    "Palarm://,0000000000001000,A,s0_,0000\n"
                    "Palarm://,0000000000000800,A,s0_,0000\n"
                    "Palarm://,0000000000001000,A,s1_,0000\n");
  PushList list(path(), listeners_);
  list.load(true);
  EXPECT_EQ(list.skippedLines(), 2);
  EXPECT_EQ(list.listHandles(false, true, "s0_").size(), 1u);
  EXPECT_EQ(list.listHandles(false, true, "s1_").size(), 1u);
  PushEntry* due = nullptr;
  int launches = 0;
  while (list.nextEvent(&due, false, 5000) == PushList::kFound) {
    ++launches;
    list.launched(due->handle);
  }
  EXPECT_EQ(launches, 2) << "each suite's MIDlet launched once at its due time";
}

}  // namespace
}  // namespace brevanic::push
