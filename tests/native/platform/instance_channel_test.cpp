// The instance channel between a second process and the first: messages and answers, the
// socket's life, a long instance directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "platform/instance_channel.h"
#include "signal_storm.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

namespace fs = std::filesystem;
using Kind = InstanceMessage::Kind;

struct Recorder {
  std::mutex mutex;
  std::vector<InstanceMessage> messages;

  InstanceChannelServer::Handler handler() {
    return [this](const InstanceMessage& message) {
      std::lock_guard lock(mutex);
      messages.push_back(message);
      return message.kind == Kind::foreground ? 1 : static_cast<int32_t>(message.data.size());
    };
  }
};

TEST(InstanceChannel, MessagesReachTheHandlerAndItsAnswersTheSender) {
  brevanic::testing::TempDir temp;
  Recorder recorder;
  std::string data("url\0with zero", 13);
  {
    InstanceChannelServer server(temp.path(), "Vorx_NativeUI", recorder.handler());
    ASSERT_FALSE(server.error());
    struct stat info;
    ASSERT_EQ(stat((temp.path() / "Vorx_NativeUI.socket").c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    InstanceChannelClient client(temp.path(), "Vorx_NativeUI");
    ASSERT_TRUE(client.connected()) << client.error().message();
    EXPECT_EQ(client.send({Kind::foreground, 0, ""}), 1);
    EXPECT_EQ(client.send({Kind::copy_data, 0x8002, data}), 13);
    EXPECT_EQ(client.send({Kind::copy_data, 7, std::string(kMaxInstanceMessageData, 'x')}),
              static_cast<int32_t>(kMaxInstanceMessageData));
    EXPECT_EQ(client.send({Kind::copy_data, 7, std::string(kMaxInstanceMessageData + 1, 'x')}),
              std::nullopt);
  }
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[0].kind, Kind::foreground);
  EXPECT_EQ(recorder.messages[1].kind, Kind::copy_data);
  EXPECT_EQ(recorder.messages[1].code, 0x8002u);
  EXPECT_EQ(recorder.messages[1].data, data);
  EXPECT_FALSE(fs::exists(temp.path() / "Vorx_NativeUI.socket")) << "removed when serving ends";
}

TEST(InstanceChannel, NoServerMeansNoConnection) {
  brevanic::testing::TempDir temp;
  InstanceChannelClient client(temp.path(), "Vorx_NativeUI");
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(client.error(), std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_EQ(client.send({}), std::nullopt);

  // A socket left by a process that ended answers nobody, and a new server replaces it.
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = (temp.path() / "Vorx_NativeUI.socket").string();
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);
  EXPECT_FALSE(InstanceChannelClient(temp.path(), "Vorx_NativeUI").connected());

  Recorder recorder;
  InstanceChannelServer server(temp.path(), "Vorx_NativeUI", recorder.handler());
  ASSERT_FALSE(server.error());
  EXPECT_EQ(InstanceChannelClient(temp.path(), "Vorx_NativeUI").send({}), 1);
}

TEST(InstanceChannel, WorksInADirectoryWhosePathIsTooLongForASocketAddress) {
  brevanic::testing::TempDir temp;
  fs::path deep = temp.path();
  while (deep.string().size() < 150)
    deep /= "a-rather-long-folder-name";
  fs::create_directories(deep);
  Recorder recorder;
  InstanceChannelServer server(deep, "Vorx_NativeUI", recorder.handler());
  ASSERT_FALSE(server.error()) << server.error().message();
  EXPECT_TRUE(fs::exists(deep / "Vorx_NativeUI.socket"));
  InstanceChannelClient client(deep, "Vorx_NativeUI");
  ASSERT_TRUE(client.connected()) << client.error().message();
  EXPECT_EQ(client.send({Kind::copy_data, 1, "abc"}), 3);
}

// The wait for an answer ends at its time-out however many signals come during it: a signal
// does not start the time-out afresh.
TEST(InstanceChannel, SignalsDuringTheWaitForAnAnswerDoNotProlongIt) {
  brevanic::testing::TempDir temp;
  std::atomic<bool> release{false};
  InstanceChannelServer server(temp.path(), "Vorx_NativeUI", [&](const InstanceMessage&) {
    while (!release) std::this_thread::yield();
    return 1;
  });
  ASSERT_FALSE(server.error());
  InstanceChannelClient client(temp.path(), "Vorx_NativeUI");
  ASSERT_TRUE(client.connected()) << client.error().message();
  // A signal every millisecond against a 100 ms time-out: a wait that starts afresh at each
  // one outlasts the whole storm.
  constexpr int kRounds = 5000;
  std::optional<int32_t> answer;
  int rounds = 0;
  {
    brevanic::testing::SignalStorm storm({pthread_self()}, kRounds);
    answer = client.send({Kind::foreground, 0, ""}, 100);
    rounds = storm.stop();
  }
  release = true;
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_LT(rounds, kRounds) << "the send returned only once the signals stopped";
}

// A socket bound where the server's would be, for a peer in the server's seat.
int listenAt(const fs::path& directory, int backlog) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (directory / "Vorx_NativeUI.socket").string();
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(fd, backlog), 0);
  return fd;
}

// A plain connection to the socket of `directory`, blocking unless told otherwise.
int connectTo(const fs::path& directory, int flags = 0) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (directory / "Vorx_NativeUI.socket").string();
  path.copy(address.sun_path, path.size());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A peer in the server's seat that does not take its part: the sender gives up at its
// time-out, whether the peer never accepts or accepts, answers, and stops reading.
TEST(InstanceChannel, ASenderGivesUpOnAServerThatDoesNotTakeItsPart) {
  brevanic::testing::TempDir temp;
  {
    const int listening = listenAt(temp.path(), 0);
    std::vector<int> queued;
    for (int fd; (fd = connectTo(temp.path(), SOCK_NONBLOCK)) >= 0;) queued.push_back(fd);
    ASSERT_FALSE(queued.empty());
    InstanceChannelClient client(temp.path(), "Vorx_NativeUI", 200);
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.error(), std::make_error_code(std::errc::timed_out));
    for (int fd : queued) close(fd);
    close(listening);
    unlink((temp.path() / "Vorx_NativeUI.socket").c_str());
  }
  const int listening = listenAt(temp.path(), 4);
  InstanceChannelClient client(temp.path(), "Vorx_NativeUI");
  ASSERT_TRUE(client.connected()) << client.error().message();
  const int peer = accept(listening, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  constexpr int kAnswers = 64;
  const std::vector<int32_t> answers(kAnswers, 1);
  ASSERT_EQ(write(peer, answers.data(), kAnswers * sizeof(int32_t)),
            static_cast<ssize_t>(kAnswers * sizeof(int32_t)));
  // The peer answers ahead and reads nothing: the messages fill the socket until one no
  // longer goes.
  const InstanceMessage large{Kind::copy_data, 7, std::string(kMaxInstanceMessageData, 'x')};
  int answered = 0;
  while (answered < kAnswers && client.send(large, 200) == 1) ++answered;
  EXPECT_LT(answered, kAnswers) << "every message went, though nobody read them";
  close(peer);
  close(listening);
}

// A peer that trickles its message, or sends many and never reads the answers, holds the
// server's thread for the server's time-out and no longer: a start behind it is answered.
TEST(InstanceChannel, APeerThatHoldsTheServerDelaysTheNextOnlyUntilItsTimeOut) {
  const struct {
    const char* name;
    std::string bytes;  // what the peer sends
    bool trickle;       // a byte at a time, 100 ms apart
  } peers[] = {
      {"trickle", [] {
         std::string bytes(12 + 400, 'x');
         const uint32_t header[3] = {static_cast<uint32_t>(Kind::copy_data), 9, 400};
         std::memcpy(bytes.data(), header, sizeof header);
         return bytes;
       }(), true},
      {"answers never read", [] {
         std::string bytes;
         const uint32_t header[3] = {static_cast<uint32_t>(Kind::foreground), 0, 0};
         for (int i = 0; i < 4000; ++i) bytes.append(reinterpret_cast<const char*>(header), sizeof header);
         return bytes;
       }(), false},
  };
  for (const auto& peer : peers) {
    SCOPED_TRACE(peer.name);
    brevanic::testing::TempDir temp;
    Recorder recorder;
    InstanceChannelServer server(temp.path(), "Vorx_NativeUI", recorder.handler());
    ASSERT_FALSE(server.error());
    // Accepted first: the server takes connections in the order they came.
    const int slow = connectTo(temp.path());
    ASSERT_GE(slow, 0);
    std::atomic<bool> done{false};
    std::thread sender([&] {
      if (!peer.trickle) {
        (void)!::send(slow, peer.bytes.data(), peer.bytes.size(), MSG_NOSIGNAL);
        return;
      }
      for (char byte : peer.bytes) {
        if (done || ::send(slow, &byte, 1, MSG_NOSIGNAL) != 1) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    InstanceChannelClient client(temp.path(), "Vorx_NativeUI");
    ASSERT_TRUE(client.connected()) << client.error().message();
    // 20 s: half the trickle's length, four times the server's time-out.
    EXPECT_EQ(client.send({Kind::copy_data, 3, "next"}, 20000), 4)
        << "the next start was not served";
    done = true;
    sender.join();
    close(slow);
    std::lock_guard lock(recorder.mutex);
    for (const InstanceMessage& message : recorder.messages)
      EXPECT_NE(message.code, 9u) << "the trickled message was taken";
  }
}

// Signals do not stretch the sender's wait for a server whose queue of connections is full;
// a peer that sends its message a byte at a time among signals, quickly enough, is served.
TEST(InstanceChannel, SignalsNeitherStretchAConnectNorBreakAMessageInPieces) {
  brevanic::testing::TempDir temp;
  {
    const int listening = listenAt(temp.path(), 0);
    std::vector<int> queued;
    for (int fd; (fd = connectTo(temp.path(), SOCK_NONBLOCK)) >= 0;) queued.push_back(fd);
    constexpr int kRounds = 5000;
    std::error_code error;
    int rounds = 0;
    {
      brevanic::testing::SignalStorm storm({pthread_self()}, kRounds);
      InstanceChannelClient client(temp.path(), "Vorx_NativeUI", 100);
      error = client.error();
      rounds = storm.stop();
    }
    EXPECT_EQ(error, std::make_error_code(std::errc::timed_out));
    EXPECT_LT(rounds, kRounds) << "the connect gave up only once the signals stopped";
    for (int fd : queued) close(fd);
    close(listening);
    unlink((temp.path() / "Vorx_NativeUI.socket").c_str());
  }
  // The server's thread, as its handler finds it, is signalled too.
  std::atomic<pthread_t> serving{};
  InstanceChannelServer server(temp.path(), "Vorx_NativeUI", [&](const InstanceMessage& m) {
    serving = pthread_self();
    return static_cast<int32_t>(m.data.size());
  });
  ASSERT_FALSE(server.error());
  ASSERT_EQ(InstanceChannelClient(temp.path(), "Vorx_NativeUI").send({}), 0);
  const int peer = connectTo(temp.path());
  ASSERT_GE(peer, 0);
  std::string bytes(12 + 40, 'y');
  const uint32_t header[3] = {static_cast<uint32_t>(Kind::copy_data), 5, 40};
  std::memcpy(bytes.data(), header, sizeof header);
  int32_t answer = 0;
  {
    brevanic::testing::SignalStorm storm({pthread_self(), serving.load()});
    for (char byte : bytes) {
      ASSERT_EQ(::send(peer, &byte, 1, MSG_NOSIGNAL), 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ssize_t n;
    do n = ::read(peer, &answer, sizeof answer);
    while (n < 0 && errno == EINTR);
    EXPECT_EQ(n, static_cast<ssize_t>(sizeof answer));
  }
  EXPECT_EQ(answer, 40);
  close(peer);
}

}  // namespace
}  // namespace brevanic::platform
