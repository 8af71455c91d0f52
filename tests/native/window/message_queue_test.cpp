// Message queues: posting order and the quit request, sends across threads (answered on
// the owner's thread, served inside nested loops, answered early, crossing sends), the
// end of a thread, and the message-filter chain.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "window/default_window_proc.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/window_class.h"
#include "window/window_tree.h"

namespace brevanic::window {
namespace {

constexpr std::uint32_t kDouble = WM_USER + 1;      // answers wParam * 2
constexpr std::uint32_t kNested = WM_USER + 2;      // runs a nested loop until kLeave
constexpr std::uint32_t kLeave = WM_USER + 3;       // ends the nested loop
constexpr std::uint32_t kEarly = WM_USER + 4;       // replies 5 early, then waits
constexpr std::uint32_t kRelay = WM_USER + 5;       // sends kDouble to the window in lParam
constexpr std::uint32_t kWhereAmI = WM_USER + 6;    // answers the handling thread's id

std::atomic<bool> inNestedLoop{false};
std::atomic<bool> leaveNested{false};
std::atomic<bool> servedInsideNestedLoop{false};
platform::Event senderContinued{platform::Event::Reset::manual};
std::atomic<bool> senderContinuedBeforeHandlerEnded{false};

LResult workerProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  switch (m) {
    case kDouble:
      return static_cast<LResult>(wp * 2);
    case kNested: {
      inNestedLoop = true;
      Message msg;
      while (!leaveNested && getMessage(msg)) dispatchMessage(msg);
      inNestedLoop = false;
      return 0;
    }
    case kLeave:
      servedInsideNestedLoop = inNestedLoop.load();
      leaveNested = true;
      postMessage(w, WM_NULL, 0, 0);  // a served send does not end getMessage; this does
      return 1;
    case kEarly:
      EXPECT_TRUE(inSendMessage());
      EXPECT_TRUE(replyMessage(5));
      EXPECT_FALSE(replyMessage(6));  // answered already
      senderContinuedBeforeHandlerEnded = senderContinued.wait_for(10000);
      return 9;
    case kRelay:
      return sendMessage(toHwnd(static_cast<std::uintptr_t>(lp)), kDouble, wp, 0) + 1;
    case kWhereAmI:
      return static_cast<LResult>(currentThreadId());
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

void registerWorkerClass() {
  WindowClass c;
  c.name = "TestWorker";
  c.proc = workerProc;
  registerClass(c);
}

// A thread that owns one window and runs its loop until WM_QUIT.
class WindowThread {
 public:
  WindowThread() {
    thread_ = std::thread([this] {
      window_ = createWindowEx(0, "TestWorker", u"", 0, 0, 0, 10, 10, kNoWindow, 0);
      threadId_ = currentThreadId();
      ready_.set();
      Message msg;
      while (getMessage(msg)) dispatchMessage(msg);
      destroyWindow(window_);
    });
    ready_.wait();
  }
  ~WindowThread() {
    postThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  Hwnd window() const { return window_; }
  std::uintptr_t threadId() const { return threadId_; }

 private:
  std::thread thread_;
  Hwnd window_ = kNoWindow;
  std::uintptr_t threadId_ = 0;
  platform::Event ready_{platform::Event::Reset::manual};
};

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { registerWorkerClass(); }
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndTheQuitRequestAfterThem) {
  const Hwnd w = createWindowEx(0, "TestWorker", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
  postMessage(w, WM_USER, 1, 0);
  postMessage(w, WM_USER, 2, 0);
  postQuitMessage(7);
  postMessage(w, WM_USER, 3, 0);  // still comes before the quit
  Message peeked;
  ASSERT_TRUE(peekMessage(peeked, false));
  EXPECT_EQ(peeked.wParam, 1u);
  std::vector<WParam> seen;
  Message msg;
  while (getMessage(msg)) seen.push_back(msg.wParam);
  EXPECT_EQ(seen, (std::vector<WParam>{1, 2, 3}));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(peekMessage(msg, true));  // the quit request was taken
  destroyWindow(w);
  EXPECT_FALSE(postMessage(w, WM_USER, 0, 0));
}

TEST_F(MessageQueueTest, SendToAnotherThreadRunsThereAndWaitsForTheAnswer) {
  WindowThread worker;
  EXPECT_EQ(sendMessage(worker.window(), kDouble, 21, 0), 42);
  EXPECT_EQ(static_cast<std::uintptr_t>(sendMessage(worker.window(), kWhereAmI, 0, 0)),
            worker.threadId());
  EXPECT_NE(worker.threadId(), currentThreadId());
}

TEST_F(MessageQueueTest, SendIsServedInsideANestedLoopOfTheReceiver) {
  WindowThread worker;
  leaveNested = false;
  postMessage(worker.window(), kNested, 0, 0);
  while (!inNestedLoop) std::this_thread::yield();
  EXPECT_EQ(sendMessage(worker.window(), kLeave, 0, 0), 1);
  EXPECT_TRUE(servedInsideNestedLoop);
}

TEST_F(MessageQueueTest, AnEarlyReplyLetsTheSenderGoOnWhileTheHandlerRuns) {
  WindowThread worker;
  senderContinued.reset();
  EXPECT_EQ(sendMessage(worker.window(), kEarly, 0, 0), 5);
  senderContinued.set();
  // The handler ends after the sender went on; a later send proves it finished.
  EXPECT_EQ(sendMessage(worker.window(), kDouble, 1, 0), 2);
  EXPECT_TRUE(senderContinuedBeforeHandlerEnded);
}

TEST_F(MessageQueueTest, ThreadsSendingToEachOtherServeEachOtherWhileWaiting) {
  WindowThread a;
  WindowThread b;
  // This thread sends to a; a's handler sends to b; b's handler answers. Then a relay the
  // other way round, with this thread's own window the last hop while it waits on b.
  EXPECT_EQ(sendMessage(a.window(), kRelay, 4, toParam(b.window())), 9);
  const Hwnd mine = createWindowEx(0, "TestWorker", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
  EXPECT_EQ(sendMessage(b.window(), kRelay, 10, toParam(mine)), 21);
  destroyWindow(mine);
}

TEST_F(MessageQueueTest, AThreadsWindowsEndWithItAndSendsToThemAnswerZero) {
  Hwnd left = kNoWindow;
  std::thread([&] { left = createWindowEx(0, "TestWorker", u"", 0, 0, 0, 1, 1, kNoWindow, 0); })
      .join();
  ASSERT_NE(left, kNoWindow);
  EXPECT_FALSE(isWindow(left));
  EXPECT_EQ(sendMessage(left, kDouble, 1, 0), 0);
  EXPECT_FALSE(postMessage(left, kDouble, 1, 0));

  // A send still waiting when the window's thread ends without taking it is answered 0.
  std::atomic<Hwnd> window{kNoWindow};
  std::atomic<bool> sending{false};
  std::thread owner([&] {
    window = createWindowEx(0, "TestWorker", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
    while (!sending) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  while (window == kNoWindow) std::this_thread::yield();
  sending = true;
  EXPECT_EQ(sendMessage(window, kDouble, 1, 0), 0);
  owner.join();
}

class Recorder final : public MessageFilter {
 public:
  Recorder(std::vector<std::pair<int, WParam>>& seen, int name, WParam consumes)
      : seen_(seen), name_(name), consumes_(consumes) {}
  bool preTranslateMessage(Message& message) override {
    if (message.message != WM_USER) return false;
    seen_.push_back({name_, message.wParam});
    return message.wParam == consumes_;
  }

 private:
  std::vector<std::pair<int, WParam>>& seen_;
  int name_;
  WParam consumes_;
};

TEST_F(MessageQueueTest, FiltersSeeMessagesNewestFirstAndMayConsumeThem) {
  static std::vector<WParam> dispatched;
  dispatched.clear();
  WindowClass c;
  c.name = "TestDispatchLog";
  c.proc = [](Hwnd w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == WM_USER) dispatched.push_back(wp);
    return defWindowProc(w, m, wp, lp);
  };
  registerClass(c);
  MessageLoop loop;
  EXPECT_EQ(MessageLoop::forCurrentThread(), &loop);
  std::vector<std::pair<int, WParam>> seen;
  Recorder older(seen, 1, 10);
  Recorder newer(seen, 2, 20);
  loop.addMessageFilter(&older);
  loop.addMessageFilter(&newer);
  const Hwnd w = createWindowEx(0, "TestDispatchLog", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
  postMessage(w, WM_USER, 10, 0);
  postMessage(w, WM_USER, 20, 0);
  postMessage(w, WM_USER, 30, 0);
  postQuitMessage(3);
  EXPECT_EQ(loop.run(), 3);
  EXPECT_EQ(seen, (std::vector<std::pair<int, WParam>>{{2, 10}, {1, 10}, {2, 20}, {2, 30}, {1, 30}}));
  EXPECT_EQ(dispatched, (std::vector<WParam>{30}));
  EXPECT_TRUE(loop.removeMessageFilter(&older));
  EXPECT_FALSE(loop.removeMessageFilter(&older));
  destroyWindow(w);
}

}  // namespace
}  // namespace brevanic::window
