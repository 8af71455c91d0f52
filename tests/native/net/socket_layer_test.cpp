// The socket layer against the host's TCP stack on the loopback: parked callers and their
// wake-ups, connects refused at once and on completion, the listening path that push
// connections use (with a Python client), shutdown and close waking waiters, options, and
// the data connection's count of users; callers with patience, which wait on their own
// thread for a while before they park.
#include "net/socket_layer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "net/data_connection.h"
#include "net/host_resolver.h"

namespace brevanic::net {
namespace {

constexpr std::uint32_t kLoopback = 0x7f000001;

// Wake-ups by key, as the poller and resolver threads deliver them.
std::mutex wakeLock;
std::condition_variable woken;
std::map<std::uintptr_t, int> wakeCounts;

void countWake(std::uintptr_t key) {
  std::lock_guard<std::mutex> hold(wakeLock);
  ++wakeCounts[key];
  woken.notify_all();
}

// A caller that parks until its wake-up comes, then calls again.
struct Caller {
  explicit Caller(std::uintptr_t key) { c.key = key; c.wake = &countWake; }
  // Runs the operation until it no longer parks; its last result. A parked call waits for
  // its wake-up as long as the peer process it waits on runs (`peerRunning`, under
  // wakeLock, when given; a loaded machine may take many seconds to start one), then at
  // most `seconds`.
  template <typename Operation>
  std::int32_t complete(Operation operation, int seconds = 10) {
    c.again = false;
    for (;;) {
      c.parked = false;
      const int before = wakes();
      const std::int32_t result = operation(c);
      if (!c.parked) return result;
      std::unique_lock<std::mutex> hold(wakeLock);
      const auto wokenUp = [&] { return wakeCounts[c.key] > before; };
      woken.wait(hold, [&] { return wokenUp() || peerRunning == nullptr || !*peerRunning; });
      if (!woken.wait_for(hold, std::chrono::seconds(seconds), wokenUp)) return -999;
      c.again = true;
    }
  }
  const bool* peerRunning = nullptr;
  int wakes() {
    std::lock_guard<std::mutex> hold(wakeLock);
    return wakeCounts[c.key];
  }
  WaitCaller c;
};

int listeningSocket(int* port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(kLoopback);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(s, 5);
  socklen_t length = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
  *port = ntohs(a.sin_port);
  return s;
}

class SocketLayerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(layer.startup(), 0); }
  SocketLayer layer;
};

TEST_F(SocketLayerTest, ConnectSendAndReceiveWithParkedCallers) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller caller(1);
  std::int32_t s = -1;
  ASSERT_EQ(caller.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }), 0);
  const int peer = ::accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  // A receive with nothing there parks; the peer's bytes wake it.
  std::uint8_t buffer[16] = {};
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::send(peer, "hello", 5, 0);
  });
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return layer.recv(s, buffer, 16, c); }), 5);
  later.join();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "hello");
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return layer.send(s, buffer, 5, c); }), 5);
  char echo[5];
  EXPECT_EQ(::recv(peer, echo, 5, MSG_WAITALL), 5);

  std::int32_t count = -1;
  ::send(peer, "abc", 3, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(layer.available(s, &count), 0);
  EXPECT_EQ(count, 3);
  ::close(peer);
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return layer.recv(s, buffer, 16, c); }), 3);
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return layer.recv(s, buffer, 16, c); }), 0)
      << "the peer's close is 0 bytes";
  EXPECT_EQ(layer.waiterCount(), 0u);
  layer.close(s);
  ::close(server);
}

// The attempts that never wait answer kWouldWait with nothing there (and register no
// waiter), take what is there, and see the peer's close as 0 bytes.
TEST_F(SocketLayerTest, AttemptsThatNeverWait) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller caller(5);
  std::int32_t s = -1;
  ASSERT_EQ(caller.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }), 0);
  const int peer = ::accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(layer.recvNow(s, buffer, 16), kWouldWait);
  EXPECT_EQ(layer.waiterCount(), 0u);
  EXPECT_EQ(layer.sendNow(s, reinterpret_cast<const std::uint8_t*>("ping"), 4), 4);
  char got[4];
  EXPECT_EQ(::recv(peer, got, 4, MSG_WAITALL), 4);
  ::send(peer, "pong", 4, 0);
  pollfd ready{s, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 5000), 1);
  EXPECT_EQ(layer.recvNow(s, buffer, 16), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "pong");
  ::close(peer);
  ASSERT_EQ(::poll(&ready, 1, 5000), 1);
  EXPECT_EQ(layer.recvNow(s, buffer, 16), 0) << "the peer's close";
  layer.close(s);
  EXPECT_EQ(layer.recvNow(s, buffer, 16), kFailure) << "a closed socket";
  ::close(server);
}

TEST_F(SocketLayerTest, RefusedConnectsCloseTheirSocket) {
  int port = 0;
  const int server = listeningSocket(&port);
  ::close(server);  // nothing listens there now
  const std::int32_t usersBefore = dataConnectionUsers();
  Caller caller(2);
  std::int32_t s = -1;
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }),
            kRefused);
  EXPECT_EQ(dataConnectionUsers(), usersBefore) << "the failed connect gave its user back";
}

// A connect the caller gives up (its time-out passed) is forgotten without a wake-up, and its
// socket and data-connection user are given back. The listener's accept queue (backlog 0)
// is full with one connection, so the kernel drops the SYNs of the next.
TEST_F(SocketLayerTest, AnAbandonedConnectIsForgottenWithoutAWakeUp) {
  int port = 0;
  const int server = listeningSocket(&port);
  ::listen(server, 0);
  Caller filler(20), caller(21);
  std::int32_t first = -1;
  ASSERT_EQ(filler.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &first, c); }),
            0);
  const std::int32_t usersBefore = dataConnectionUsers();
  std::int32_t s = -1;
  ASSERT_EQ(layer.connect(kLoopback, port, &s, caller.c), kPending);
  EXPECT_EQ(layer.waiterCount(), 1u);
  layer.abandonConnect(s, caller.c);
  EXPECT_EQ(layer.waiterCount(), 0u);
  EXPECT_EQ(caller.wakes(), 0) << "no wake-up for a caller that gave up";
  EXPECT_EQ(dataConnectionUsers(), usersBefore) << "the abandoned connect gave its user back";
  layer.close(first);
  ::close(server);
}

TEST_F(SocketLayerTest, ShutdownAndCloseWakeTheirWaiters) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller reader(3), other(4);
  std::int32_t s = -1;
  ASSERT_EQ(reader.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }), 0);
  const int peer = ::accept(server, nullptr, nullptr);
  std::uint8_t buffer[4];
  reader.c.again = false;
  reader.c.parked = false;
  EXPECT_EQ(layer.recv(s, buffer, 4, reader.c), kPending);
  EXPECT_TRUE(reader.c.parked);
  const int before = reader.wakes();
  EXPECT_EQ(layer.shutdown(s, kShutOutput), 0);
  EXPECT_EQ(reader.wakes(), before) << "the output side's shutdown leaves the reader";
  EXPECT_EQ(layer.shutdown(s, kShutInput), 0);
  EXPECT_EQ(reader.wakes(), before + 1) << "the input side's shutdown wakes it";
  EXPECT_EQ(layer.shutdown(s, 7), kFailure);

  std::int32_t t = -1;
  ASSERT_EQ(other.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &t, c); }), 0);
  const int peer2 = ::accept(server, nullptr, nullptr);
  other.c.again = false;
  EXPECT_EQ(layer.recv(t, buffer, 4, other.c), kPending);
  const int otherBefore = other.wakes();
  layer.close(t);
  EXPECT_EQ(other.wakes(), otherBefore + 1) << "closing wakes every waiter";
  EXPECT_EQ(layer.waiterCount(), 0u);
  layer.close(s);
  ::close(peer);
  ::close(peer2);
  ::close(server);
}

TEST_F(SocketLayerTest, OptionsAndAddresses) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller caller(5);
  std::int32_t s = -1;
  ASSERT_EQ(caller.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }), 0);
  std::int32_t value = 0;
  EXPECT_EQ(layer.getOption(s, kOptionDelay, &value), 0);
  EXPECT_EQ(value, 1) << "Nagle is on for a new socket";
  EXPECT_EQ(layer.setOption(s, kOptionDelay, 0), 0);
  EXPECT_EQ(layer.getOption(s, kOptionDelay, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(layer.getOption(s, kOptionLinger, &value), 0);
  EXPECT_EQ(value, -1) << "no lingering";
  EXPECT_EQ(layer.setOption(s, kOptionLinger, 3), 0);
  EXPECT_EQ(layer.getOption(s, kOptionLinger, &value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(layer.setOption(s, kOptionReceiveBuffer, 100), 0);
  EXPECT_EQ(layer.setOption(s, 9, 1), kFailure);
  std::uint32_t address = 0;
  std::int32_t peerPort = 0;
  EXPECT_EQ(layer.getPeerAddress(s, &address, &peerPort), 0);
  EXPECT_EQ(address, kLoopback);
  EXPECT_EQ(peerPort, port);
  layer.close(s);
  EXPECT_EQ(layer.getPeerAddress(s, &address, &peerPort), kFailure);
  ::close(server);
}

TEST_F(SocketLayerTest, APythonClientReachesAListeningSocket) {
  std::int32_t listener = -1;
  ASSERT_EQ(layer.listen(kLoopback, 0, &listener), 0);
  std::uint32_t address = 0;
  std::int32_t port = 0;
  ASSERT_EQ(layer.getLocalAddress(listener, &address, &port), 0);
  EXPECT_EQ(address, kLoopback);
  const std::string client =
      PYTHON3 " -c \"import socket; s = socket.create_connection(('127.0.0.1', " +
      std::to_string(port) + ")); s.sendall(b'pushed'); s.close()\"";
  bool pythonRunning = true;
  std::thread python([&] {
    EXPECT_EQ(std::system(client.c_str()), 0);
    std::lock_guard<std::mutex> hold(wakeLock);
    pythonRunning = false;
    woken.notify_all();
  });
  Caller caller(6);
  caller.peerRunning = &pythonRunning;
  std::int32_t accepted = -1;
  std::uint32_t peer = 0;
  std::int32_t peerPort = 0;
  EXPECT_EQ(caller.complete([&](WaitCaller& c) {
    return layer.accept(listener, &peer, &peerPort, &accepted, c);
  }), 0);
  python.join();
  EXPECT_EQ(peer, kLoopback);
  EXPECT_GT(peerPort, 0);
  std::uint8_t buffer[16];
  std::string got;
  for (;;) {
    const std::int32_t n =
        caller.complete([&](WaitCaller& c) { return layer.recv(accepted, buffer, 16, c); });
    if (n <= 0) break;
    got.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, "pushed");
  layer.close(accepted);
  layer.close(listener);
}

// The patience of the test's patient caller, and how often an operation asked for it.
std::atomic<int> patienceAsked{0};
std::int32_t patienceMs = 0;
std::int32_t testPatience() {
  ++patienceAsked;
  return patienceMs;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(SocketLayerTest, PatientCallersWaitOnTheirOwnThreadBeforeParking) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller caller(12);
  caller.c.patience = &testPatience;
  // Far more than a loopback connect or the peer's thread below needs, even on a loaded
  // machine: what is checked is that the caller waits on its own thread.
  patienceMs = 10000;
  std::int32_t s = -1;
  EXPECT_EQ(layer.connect(kLoopback, port, &s, caller.c), 0)
      << "a loopback connect completes within the patience";
  EXPECT_FALSE(caller.c.parked);
  const int peer = ::accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  std::uint8_t buffer[16];
  std::thread soon([&] {
    sleepMs(50);
    ::send(peer, "soon", 4, 0);
  });
  EXPECT_EQ(layer.recv(s, buffer, 16, caller.c), 4) << "bytes within the patience";
  EXPECT_FALSE(caller.c.parked);
  soon.join();
  ::send(peer, "now", 3, 0);
  sleepMs(20);
  patienceAsked = 0;
  EXPECT_EQ(layer.recv(s, buffer, 16, caller.c), 3);
  EXPECT_EQ(patienceAsked, 0) << "the patience is asked only when the receive would block";

  // Past its patience the caller parks, and the late bytes (sent once it has parked) wake it.
  patienceMs = 100;
  std::thread late([&] {
    while (layer.waiterCount() == 0) sleepMs(1);
    ::send(peer, "late", 4, 0);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(layer.recv(s, buffer, 16, caller.c), kPending);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  EXPECT_TRUE(caller.c.parked);
  const int before = caller.wakes();
  {
    std::unique_lock<std::mutex> hold(wakeLock);
    EXPECT_TRUE(woken.wait_for(hold, std::chrono::seconds(10),
                               [&] { return wakeCounts[caller.c.key] > before; }));
  }
  caller.c.again = true;
  caller.c.parked = false;
  EXPECT_EQ(layer.recv(s, buffer, 16, caller.c), 4);
  late.join();

  // A send into a full socket goes on once the peer reads within the patience.
  std::uint8_t block[4096] = {};
  while (::send(s, block, sizeof block, MSG_DONTWAIT) > 0) {
  }
  patienceMs = 5000;
  std::atomic<bool> sent{false};
  std::thread reader([&] {
    sleepMs(50);
    std::uint8_t sink[65536];
    while (!sent) {
      if (::recv(peer, sink, sizeof sink, MSG_DONTWAIT) <= 0) sleepMs(1);
    }
  });
  caller.c.again = false;
  EXPECT_GT(layer.send(s, block, sizeof block, caller.c), 0);
  sent = true;
  EXPECT_FALSE(caller.c.parked);
  reader.join();
  EXPECT_EQ(layer.waiterCount(), 0u);
  layer.close(s);
  ::close(peer);
  ::close(server);
}

// The other wake function: counted apart from countWake's keys.
int otherWakes = 0;
void otherWake(std::uintptr_t) {
  std::lock_guard<std::mutex> hold(wakeLock);
  ++otherWakes;
  woken.notify_all();
}

TEST_F(SocketLayerTest, ForgottenWaitersAreNeverWoken) {
  int port = 0;
  const int server = listeningSocket(&port);
  Caller gone(9), other(10);
  other.c.wake = &otherWake;
  std::int32_t s = -1;
  ASSERT_EQ(gone.complete([&](WaitCaller& c) { return layer.connect(kLoopback, port, &s, c); }), 0);
  const int peer = ::accept(server, nullptr, nullptr);
  std::uint8_t buffer[4];
  gone.c.again = false;
  other.c.again = false;
  EXPECT_EQ(layer.recv(s, buffer, 4, gone.c), kPending);
  EXPECT_EQ(layer.recv(s, buffer, 4, other.c), kPending);
  EXPECT_EQ(layer.waiterCount(), 2u);
  const int before = gone.wakes();
  layer.forgetWaiters(&countWake);  // the class side of `gone` ended
  EXPECT_EQ(layer.waiterCount(), 1u) << "only the other wake function's waiter is left";
  // The byte wakes the other waiter; the forgotten one, in the same pass, must stay asleep.
  ::send(peer, "x", 1, 0);
  {
    std::unique_lock<std::mutex> hold(wakeLock);
    EXPECT_TRUE(woken.wait_for(hold, std::chrono::seconds(60), [] { return otherWakes > 0; }))
        << "the other waiter was woken by the byte";
  }
  EXPECT_EQ(gone.wakes(), before) << "a forgotten waiter was woken";
  EXPECT_EQ(layer.waiterCount(), 0u);
  layer.close(s);
  ::close(peer);
  ::close(server);
}

TEST(HostResolverTest, ForgottenLookupsAreAnsweredIntoNothing) {
  HostResolver resolver;
  Caller caller(11);
  std::uint32_t address = 0;
  const std::int32_t users = dataConnectionUsers();
  caller.c.again = false;
  EXPECT_EQ(resolver.lookup("localhost", &address, caller.c), kPending);
  resolver.forget(&countWake);
  // A lookup answered before the forgetting woke its caller rightly (the wake runs under the
  // resolver's lock, so it is counted by now); none may come after.
  const int before = caller.wakes();
  EXPECT_EQ(dataConnectionUsers(), users) << "the forgotten lookup gave its user back";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(caller.wakes(), before) << "a forgotten lookup woke its caller";
  caller.c.again = true;
  EXPECT_EQ(resolver.lookup("localhost", &address, caller.c), -1) << "nothing to collect";
}

TEST(DataConnectionTest, CountsSocketsAndLookupsWhileTheyLast) {
  SocketLayer layer;
  ASSERT_EQ(layer.startup(), 0);
  const std::int32_t before = dataConnectionUsers();
  std::int32_t a = -1, b = -1;
  ASSERT_EQ(layer.listen(kLoopback, 0, &a), 0);
  ASSERT_EQ(layer.listen(kLoopback, 0, &b), 0);
  HostResolver resolver;
  Caller caller(7);
  std::uint32_t address = 0;
  caller.c.again = false;
  EXPECT_EQ(resolver.lookup("localhost", &address, caller.c), kPending);
  EXPECT_EQ(dataConnectionUsers(), before + 3);
  caller.c.again = true;
  EXPECT_EQ(caller.complete([&](WaitCaller& c) { return resolver.lookup("localhost", &address, c); }),
            0);
  EXPECT_EQ(address, kLoopback);
  layer.close(a);
  layer.close(b);
  EXPECT_EQ(dataConnectionUsers(), before);
  OPL_conn_release();
  OPL_conn_release();
  EXPECT_EQ(dataConnectionUsers(), before > 0 ? before - 1 : 0) << "never below 0";
}

TEST(HostResolverTest, NamesTooLongFailAtOnce) {
  HostResolver resolver;
  Caller caller(8);
  std::uint32_t address = 0;
  EXPECT_EQ(caller.complete([&](WaitCaller& c) {
    return resolver.lookup(std::string(256, 'a'), &address, c);
  }), -1);
  EXPECT_FALSE(caller.c.parked);
}

}  // namespace
}  // namespace brevanic::net
