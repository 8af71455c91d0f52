// The application manager's event queue: install URLs from second instances wait until the
// queue exists and then arrive in order, as descriptor or archive URL; run-state requests
// go into it only while it exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ams/ams_event_queue.h"

namespace brevanic::ams {
namespace {

// One event copied out of the queue, so that whole event lists can be compared with the defaulted
// equality. Strings and integers go into separate lists, so a comparison does not show how the two
// kinds were interleaved among the arguments.
struct Event {
  int32_t sender, id, subCode;
  std::vector<std::u16string> strings;
  std::vector<int32_t> ints;
  bool operator==(const Event&) const = default;
};

// Dispatches what is queued and returns it in dispatch order; a second call then shows only what
// has been posted since.
std::vector<Event> drain(upcall::UpcallQueueList& queues) {
  std::vector<Event> events;
  queues.dispatchAll([&](upcall::UpcallEventReader& reader) {
    Event event{reader.sender(), reader.eventId(), reader.subCode(), {}, {}};
    for (int32_t i = 0; i < reader.argumentCount(); ++i) {
      const auto argument = reader.nextArgument();
      if (argument.isString) {
        // The length counts UTF-16 units, and the buffer must have that size before the reader
        // fills it.
        std::u16string units(static_cast<size_t>(argument.length), u'\0');
        reader.readUnits(units.data());
        event.strings.push_back(units);
      } else {
        std::vector<int32_t> values(static_cast<size_t>(argument.length));
        reader.readInts(values.data());
        // Integer arguments are joined into one flat list, so the bounds between them are lost.
        event.ints.insert(event.ints.end(), values.begin(), values.end());
      }
    }
    reader.commit();
    events.push_back(event);
    return true;
  });
  return events;
}

// Builds the message as the inbox takes it from another instance: the URL travels as raw bytes,
// which need not be valid UTF-8.
platform::InstanceMessage installUrl(const std::string& url) {
  platform::InstanceMessage message;
  message.kind = platform::InstanceMessage::Kind::copy_data;
  message.code = startup::kInstallUrlDataCode;
  message.data = url;
  return message;
}

struct Listener : runloop::VmState::Listener {
  void signal(int32_t) override {}
};

// Members are built in this order and destroyed in reverse: the queue list takes the wakeup event,
// and the manager's queue takes the list, the state and the inbox, so it must come last.
class AmsEventQueueTest : public ::testing::Test {
 protected:
  platform::Event wakeup{platform::Event::Reset::automatic};
  upcall::UpcallQueueList queues{wakeup};
  runloop::VmState state;
  startup::InstanceInbox inbox;
  AmsEventQueue ams{queues, state, inbox};
};

TEST_F(AmsEventQueueTest, UrlsWaitForTheQueueAndArriveInOrderByKind) {
  inbox.receive(installUrl("http://host/suite.JAD"));
  inbox.receive(installUrl("http://host/suite.jar"));
  EXPECT_TRUE(drain(queues).empty());

  ASSERT_EQ(ams.create(), 1);
  // The second call succeeds without delivering the held URLs twice: the drain below shows each of
  // them once.
  EXPECT_EQ(ams.create(), 1);  // exists already
  inbox.receive(installUrl("file:///Storage Card/caf\xc3\xa9.jad"));
  inbox.receive(installUrl("http://host/bad\xff.jad"));  // not UTF-8: dropped
  // A descriptor URL fills the first string and an archive URL the second, the other staying
  // empty. The extension is matched without regard to case, as .JAD shows, and the bytes C3 A9
  // arrive as the single unit U+00E9.
  EXPECT_EQ(drain(queues),
            (std::vector<Event>{{-1, 111, 2, {u"http://host/suite.JAD", u""}, {}},
                                {-1, 111, 2, {u"", u"http://host/suite.jar"}, {}},
                                {-1, 111, 2, {u"file:///Storage Card/caf\u00e9.jad", u""}, {}}}));
}

TEST_F(AmsEventQueueTest, RunStateRequestsGoInOnlyWhileTheQueueExists) {
  state.init(nullptr);
  Listener listener;
  state.setStateListener(&listener);
  ams.create();
  state.requestState(runloop::kPaused, 0);
  EXPECT_EQ(drain(queues), (std::vector<Event>{{-1, 111, 5, {}, {runloop::kPaused}}}));

  EXPECT_EQ(ams.destroy(), 1);
  EXPECT_EQ(ams.queue(), nullptr);
  // With the queue gone this request is lost, while the URL after it is kept: the next session's
  // drain holds the URL alone.
  state.requestState(runloop::kRunning, 0);
  inbox.receive(installUrl("http://host/later.jar"));  // waits for the next session
  EXPECT_TRUE(drain(queues).empty());
  ams.create();
  EXPECT_EQ(drain(queues), (std::vector<Event>{{-1, 111, 2, {u"", u"http://host/later.jar"}, {}}}));
}

}  // namespace
}  // namespace brevanic::ams
