// Native-form events: the gate (nothing posted while the target is -1), the sub-code and
// argument forms of every posting function, the queue made by the first reference and
// destroyed by the last, and a full queue keeping its overflow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "event_reading.h"
#include "forms/form_events.h"

namespace brevanic::forms {
namespace {

using testing::takeEvents;

TEST(FormEventsTest, EveryEventCarriesTheTargetAndItsArguments) {
  NativeUIPeer_createEventQueue();
  NativeUIPeer_disableNativeEvents();
  NativeUI_postCommandEvent(1, 113);  // the Display is in the background: lost
  EXPECT_TRUE(takeEvents().empty());
  NativeUIPeer_enableNativeEvents(3);
  struct Case {
    std::function<void()> post;
    std::string line;
  };
  const Case cases[] = {
      {[] { NativeUI_postCommandEvent(7, 113); }, "3: 1 7 113"},
      {[] { NativeUI_postItemCommandEvent(9, 114); }, "3: 2 9 114"},
      {[] { NativeUI_postFocusEvent(7, 9); }, "3: 4 7 9"},
      {[] { NativeUI_postTextBoxChangedEvent(5, 6, u"abc"); }, "3: 8 5 6 s:abc"},
      {[] { NativeUI_postListSelectionEvent(5, 2, true); }, "3: 11 5 2 1"},
      {[] { NativeUI_postListFocusEvent(5, 2); }, "3: 12 5 2"},
      {[] { NativeUI_postTextFieldChangedEvent(9, 0, u""); }, "3: 13 9 0 s:"},
      {[] { NativeUI_postDateChangedEvent(9, 0xFFFFFFFF); }, "3: 14 9 0 -1"},
      {[] { NativeUI_postDateChangedEvent(9, -2); }, "3: 14 9 -1 -2"},
      {[] { NativeUI_postGaugeChangedEvent(9, 4); }, "3: 15 9 4"},
      {[] { NativeUI_postChoiceChangedEvent(9, 1, false); }, "3: 17 9 1 0"},
      {[] { NativeUI_postPaintEvent(7); }, "3: 18 7"},
      {[] { NativeUI_postKeyEvent(7, -5, kRepeated); }, "3: 20 7 -5 1"},
      {[] { NativeUI_postPointerEvent(7, -3, 40, kDragged); }, "3: 21 7 -3 40 1"},
      {[] { NativeUI_postActivateEvent(7); }, "3: 22 7"},
      {[] { NativeUI_postDeactivateEvent(7); }, "3: 23 7"},
      {[] { NativeUI_postSizeChangedEvent(7, 240, 320); }, "3: 24 7 240 320"},
      {[] { NativeUI_postCustomItemPaintEvent(9, 100, 50); }, "3: 25 9 100 50"},
      {[] { NativeUI_postCustomItemKeyEvent(9, 49, kReleased); }, "3: 27 9 49 2"},
      {[] { NativeUI_postCustomItemPointerEvent(9, 1, 2, kPressed); }, "3: 28 9 1 2 0"},
      {[] { NativeUI_postCustomItemShowEvent(9); }, "3: 30 9"},
      {[] { NativeUI_postCustomItemSizeEvent(9, 100, 50); }, "3: 31 9 100 50"},
      {[] { NativeUI_postCustomItemTraverseEvent(9, 6, 240, 268, 0, 0, 100, 50); }, "3: 32 9 6 240 268 0 0 100 50"},
      {[] { NativeUI_postCustomItemTraverseOutEvent(9); }, "3: 33 9"},
  };
  for (const Case& c : cases) {
    c.post();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{c.line});
  }
  NativeUIPeer_disableNativeEvents();
  NativeUIPeer_destroyEventQueue();
  EXPECT_EQ(nativeFormEventQueue(), nullptr);
}

TEST(FormEventsTest, TheQueueLivesFromTheFirstReferenceToTheLast) {
  NativeUIPeer_createEventQueue();
  upcall::UpcallQueue* q = nativeFormEventQueue();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->capacity(), 16384);
  NativeUIPeer_createEventQueue();
  EXPECT_EQ(nativeFormEventQueue(), q);
  NativeUIPeer_destroyEventQueue();
  EXPECT_EQ(nativeFormEventQueue(), q);
  NativeUIPeer_destroyEventQueue();
  EXPECT_EQ(nativeFormEventQueue(), nullptr);
  NativeUIPeer_destroyEventQueue();  // one release too many changes nothing
  NativeUIPeer_enableNativeEvents(0);
  NativeUI_postPaintEvent(1);  // no queue: nothing to post into
  NativeUIPeer_disableNativeEvents();
}

// Nothing is lost when the ring is full: what does not fit waits, in order; of the pen
// drags and paint requests waiting in a run, only the latest of each target stays.
TEST(FormEventsTest, AFullQueueKeepsEveryEventInOrder) {
  NativeUIPeer_createEventQueue();
  NativeUIPeer_enableNativeEvents(0);
  // A text event of 20000 units needs about 10000 words: the second one does not fit.
  const std::u16string text(20000, u'x');
  NativeUI_postTextBoxChangedEvent(1, 0, text);
  NativeUI_postTextBoxChangedEvent(2, 0, text);
  NativeUI_postPaintEvent(3);
  NativeUI_postPaintEvent(3);
  NativeUI_postKeyEvent(3, 49, kPressed);
  NativeUI_postPointerEvent(3, 1, 1, kDragged);
  NativeUI_postPointerEvent(4, 2, 2, kDragged);
  NativeUI_postPointerEvent(4, 3, 3, kDragged);
  NativeUI_postKeyEvent(3, 49, kReleased);
  NativeUI_postPaintEvent(3);
  const std::vector<std::string> events = takeEvents();
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0].substr(0, 11), "0: 8 1 0 s:");
  EXPECT_EQ(events[1].substr(0, 11), "0: 8 2 0 s:");
  const std::vector<std::string> rest(events.begin() + 2, events.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"0: 18 3", "0: 20 3 49 0", "0: 21 3 1 1 1",
                                            "0: 21 4 3 3 1", "0: 20 3 49 2", "0: 18 3"}));
  NativeUIPeer_disableNativeEvents();
  NativeUIPeer_destroyEventQueue();
}

}  // namespace
}  // namespace brevanic::forms
