// Socket push entries on the loopback interface: a connection whose peer the filter
// refuses is closed and the entry goes on listening; a matching one waits for the MIDlet
// and wakes the dispatcher; a release closes it and listens again; a removal stops
// listening. The launched suite takes the connection through its own registration.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "net/socket_layer.h"
#include "push/socket_watch.h"
#include "support/temp_dir.h"

namespace brevanic::push {
namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  socklen_t length = sizeof at;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  ::close(fd);
  return ntohs(at.sin_port);
}

// A blocking connection from the loopback address `from` to the port; -1 when refused.
int connectFrom(const char* from, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

class SocketWatchTest : public ::testing::Test {
 protected:
  SocketWatchTest() : listeners_(layer_, waiters_, wakeup_), list_(dir_ / "pushlist.txt", listeners_) {
    listeners_.attach(list_);
    list_.load(false);
  }

  // Runs the timed waiters, as the run loop's idle steps do, until `done` or 10 s.
  template <class Done>
  bool runUntil(Done done) {
    const std::int64_t end = nowMs() + 10000;
    while (!done()) {
      if (nowMs() > end) return false;
      wakeup_.wait_for(50);
      waiters_.run(nowMs());
    }
    return true;
  }

  testing::TempDir dir_;
  net::SocketLayer layer_;
  runloop::TimedWaiterList waiters_;
  platform::Event wakeup_{platform::Event::Reset::automatic};
  SocketListeners listeners_;
  PushList list_;
};

TEST_F(SocketWatchTest, FilterDecidesWhichConnectionLaunches) {
  const int port = freePort();
  const std::string connection = "socket://:" + std::to_string(port);
  ASSERT_EQ(list_.registerConnection(connection, "127.0.0.2", "M", "s0_", "0000", true),
            PushList::Registered::kDone);
  list_.commit("s0_", true, true);
  const PushEntry* entry = list_.entry(list_.listAll()[0]);
  ASSERT_EQ(entry->state, kListening);
  int wakes = 0;
  list_.setDispatcherWaiter([&wakes] { ++wakes; });

  // Refused by the filter: closed by the listener, which goes on listening.
  const int refused = connectFrom("127.0.0.1", port);
  ASSERT_GE(refused, 0);
  char byte;
  EXPECT_TRUE(runUntil([&] { return ::recv(refused, &byte, 1, MSG_DONTWAIT) == 0; }));
  ::close(refused);
  EXPECT_EQ(entry->state, kListening);
  EXPECT_EQ(wakes, 0);

  // Accepted: it waits for the MIDlet and the dispatcher is woken.
  const int accepted = connectFrom("127.0.0.2", port);
  ASSERT_GE(accepted, 0);
  EXPECT_TRUE(runUntil([&] { return entry->state == kInputWaiting; }));
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(list_.listHandles(true, false, "s0_").size(), 1u);
  PushEntry* due = nullptr;
  ASSERT_EQ(list_.nextEvent(&due, false, nowMs()), PushList::kFound);
  due->dispatch = kDispatched;

  // Refused by the user: the connection is closed and the entry listens again.
  list_.release(due->handle);
  EXPECT_EQ(::recv(accepted, &byte, 1, 0), 0);
  ::close(accepted);
  EXPECT_EQ(entry->state, kListening);
  // Launched: the connection waits through the end of the class side that launched it,
  // and is closed when the suite's own class side ends.
  const int again = connectFrom("127.0.0.2", port);
  EXPECT_TRUE(runUntil([&] { return entry->state == kInputWaiting; }));
  ASSERT_EQ(list_.nextEvent(&due, false, nowMs()), PushList::kFound);
  list_.launched(due->handle);
  list_.reviveEntries();
  EXPECT_EQ(entry->state, kInputWaiting);
  EXPECT_EQ(list_.listHandles(true, false, "s0_").size(), 1u);
  list_.reviveEntries();
  EXPECT_EQ(::recv(again, &byte, 1, 0), 0);
  ::close(again);
  EXPECT_EQ(entry->state, kListening);
  EXPECT_EQ(entry->dispatch, kFree);

  // Unregistered: nothing listens on the port any more.
  EXPECT_EQ(list_.unregister(connection, "s0_"), PushList::Unregistered::kRemoved);
  EXPECT_EQ(connectFrom("127.0.0.1", port), -1);
  EXPECT_TRUE(waiters_.empty());
}

// The launched suite's own "socket://:port" takes the accepted connection and reads what
// the peer sent; the entry accepts the next meanwhile, and a reader waiting for it is woken.
TEST_F(SocketWatchTest, LaunchedSuiteTakesTheAcceptedConnection) {
  const int port = freePort();
  const std::string connection = "socket://:" + std::to_string(port);
  ASSERT_EQ(list_.registerConnection(connection, "*", "M", "s0_", "0000", true),
            PushList::Registered::kDone);
  list_.commit("s0_", true, true);
  const std::int32_t handle = list_.listAll()[0];
  const PushEntry* entry = list_.entry(handle);
  const int peer = connectFrom("127.0.0.1", port);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(::send(peer, "line\n", 5, 0), 5);
  EXPECT_TRUE(runUntil([&] { return entry->state == kInputWaiting; }));
  PushEntry* due = nullptr;
  ASSERT_EQ(list_.nextEvent(&due, false, nowMs()), PushList::kFound);
  list_.launched(due->handle);
  list_.reviveEntries();
  list_.startAll();

  std::int32_t opened = 0;
  EXPECT_EQ(list_.openForReader(connection, "s1_", &opened), PushList::Opened::kOtherSuite);
  EXPECT_EQ(list_.openForReader("socket://:1", "s0_", &opened), PushList::Opened::kNone);
  ASSERT_EQ(list_.openForReader(connection, "s0_", &opened), PushList::Opened::kOpened);
  EXPECT_EQ(opened, handle);
  EXPECT_EQ(list_.openForReader(connection, "s0_", &opened), PushList::Opened::kInUse);
  EXPECT_EQ(entry->dispatch, kDispatched);

  const std::int32_t socket = list_.takeAccepted(handle, [] {});
  ASSERT_GE(socket, 0);
  char text[8] = {};
  std::int32_t count = 0;
  EXPECT_TRUE(runUntil([&] {
    net::WaitCaller caller;
    caller.key = 1;
    caller.wake = [](std::uintptr_t) {};
    count = layer_.recv(socket, reinterpret_cast<std::uint8_t*>(text), 5, caller);
    return count != net::kPending;
  }));
  EXPECT_EQ(std::string(text, count > 0 ? count : 0), "line\n");
  layer_.close(socket);
  ::close(peer);
  EXPECT_EQ(entry->state, kListening);

  // Nothing waits: the reader is woken by the next matching connection, which the
  // dispatcher leaves to it.
  int wakes = 0;
  EXPECT_EQ(list_.takeAccepted(handle, [&wakes] { ++wakes; }), -1);
  const int next = connectFrom("127.0.0.1", port);
  EXPECT_TRUE(runUntil([&] { return wakes == 1; }));
  EXPECT_NE(list_.nextEvent(&due, false, nowMs()), PushList::kFound);
  const std::int32_t second = list_.takeAccepted(handle, [] {});
  EXPECT_GE(second, 0);
  layer_.close(second);
  ::close(next);

  // Closed by the suite: a waiting take is woken and finds it closed; at the end of the
  // class side the entry goes on listening for the dispatcher.
  EXPECT_EQ(list_.takeAccepted(handle, [&wakes] { ++wakes; }), -1);
  list_.detachReader(handle);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(list_.takeAccepted(handle, [] {}), kAcceptClosed);
  list_.reviveEntries();
  EXPECT_EQ(entry->state, kListening);
  EXPECT_EQ(entry->dispatch, kFree);
}

}  // namespace
}  // namespace brevanic::push
