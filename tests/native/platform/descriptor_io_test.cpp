// Reading and writing a descriptor whole: signals in the middle of a transfer, short counts,
// a non-blocking descriptor that stalls, positions past 4 GiB. An alarm ends the test
// process if a transfer hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/descriptor_io.h"
#include "signal_storm.h"
#include "support/temp_dir.h"

namespace brevanic::platform {
namespace {

class DescriptorIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alarm(120);
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  }
  void TearDown() override {
    for (int fd : ends)
      if (fd >= 0) close(fd);
    alarm(0);
  }
  void closeEnd(int i) {
    close(ends[i]);
    ends[i] = -1;
  }

  int ends[2] = {-1, -1};
};

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Many times the pipe's capacity, so both sides block again and again, and a signal stops
// each blocked call part-way: the writer's and the reader's loops continue where it stopped.
TEST_F(DescriptorIoTest, SignalsInTheMiddleNeitherFailNorShortenATransfer) {
  const std::string sent = pattern(4 << 20);
  std::string received(sent.size(), '\0');
  Transfer written, read;
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    written = write_all(ends[1], sent);
    writing = false;
  });
  {
    testing::SignalStorm storm({writer.native_handle(), pthread_self()});
    // The reader takes the bytes in pieces the writer did not write them in.
    std::size_t at = 0;
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{100000}})
      at += read_full(ends[0], received.data() + at, piece).done;
    read = read_full(ends[0], received.data() + at, sent.size() - at);
    read.done += at;
    while (writing) std::this_thread::yield();
  }
  writer.join();
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.done, sent.size());
  EXPECT_EQ(read.error, 0);
  ASSERT_EQ(read.done, sent.size());
  EXPECT_TRUE(received == sent);

  // The end of the data stops a read short, with no error.
  ASSERT_EQ(write_all(ends[1], "tail").error, 0);
  closeEnd(1);
  char rest[16];
  const Transfer last = read_full(ends[0], rest, sizeof rest);
  EXPECT_EQ(last.error, 0);
  EXPECT_EQ(std::string(rest, last.done), "tail");
}

// A full non-blocking pipe is waited on for the stall's length, and no longer when signals
// come during the wait; with a reader it is written whole.
TEST_F(DescriptorIoTest, ANonBlockingDescriptorIsWaitedOnForTheStallAtMost) {
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const std::string sent = pattern(static_cast<std::size_t>(capacity) * 3);

  // A signal every millisecond against two 100 ms stalls: a wait that starts afresh at each
  // one outlasts the whole storm.
  constexpr int kRounds = 5000;
  char none[4];
  {
    testing::SignalStorm storm({pthread_self()}, kRounds);
    const Transfer nothing = read_full(ends[0], none, sizeof none, -1, 100);
    EXPECT_EQ(nothing.error, EAGAIN);
    EXPECT_EQ(nothing.done, 0u);
    const Transfer stalled = write_all(ends[1], sent.data(), sent.size(), -1, 100);
    EXPECT_EQ(stalled.error, EAGAIN);
    EXPECT_EQ(stalled.done, static_cast<std::size_t>(capacity));
    EXPECT_LT(storm.stop(), kRounds) << "the stalls ended only once the signals stopped";
  }

  std::string received(sent.size(), '\0');
  Transfer read;
  std::thread reader([&] { read = read_full(ends[0], received.data(), received.size()); });
  const Transfer rest =
      write_all(ends[1], sent.data() + capacity, sent.size() - static_cast<std::size_t>(capacity));
  reader.join();
  EXPECT_EQ(rest.error, 0);
  EXPECT_EQ(read.error, 0);
  ASSERT_EQ(read.done, sent.size());
  EXPECT_TRUE(received == sent);
}

// A positioned transfer reaches past 4 GiB on the 32-bit target too, reads fewer bytes only
// at the end of the file, and leaves the descriptor's own offset alone.
TEST_F(DescriptorIoTest, PositionedTransfersReachPastFourGigabytes) {
  brevanic::testing::TempDir temp;
  const int fd = open((temp.path() / "sparse").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::int64_t far = (std::int64_t{5} << 30) + 3;
  const Transfer written = write_all(fd, "tail", 4, far);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.done, 4u);
  char bytes[16] = {};
  const Transfer read = read_full(fd, bytes, sizeof bytes, far - 2);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(std::string(bytes, read.done), std::string("\0\0tail", 6));
  EXPECT_EQ(read_full(fd, bytes, sizeof bytes, far + 4).done, 0u);
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
  // A descriptor without positions refuses a positioned transfer.
  EXPECT_EQ(write_all(ends[1], "x", 1, 0).error, ESPIPE);
  close(fd);
}

// A positioned write that the file-size limit cuts short after its first call: what that
// call wrote is counted and the rest fails with the limit's error, neither written again
// from the start nor past the limit.
TEST_F(DescriptorIoTest, APositionedWriteCutShortCountsWhatItsFirstCallWrote) {
  brevanic::testing::TempDir temp;
  const int fd = open((temp.path() / "limited").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const rlimit limited{4096, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string sent = pattern(100);
  const Transfer written = write_all(fd, sent.data(), sent.size(), 4096 - 30);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
  EXPECT_EQ(written.done, 30u);
  EXPECT_EQ(written.error, EFBIG);
  char back[100] = {};
  const Transfer read = read_full(fd, back, sizeof back, 4096 - 30);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(std::string(back, read.done), sent.substr(0, 30));
  close(fd);
}

// A size no buffer can have (a length worked out below zero) fails whole, positioned or not:
// the kernel's refusal is an error with nothing moved, never the whole size moved.
TEST_F(DescriptorIoTest, ASizeNoBufferCanHaveFailsWithNothingMoved) {
  brevanic::testing::TempDir temp;
  const int fd = open((temp.path() / "small").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write_all(fd, "kept", 4, 0).error, 0);
  const std::size_t impossible = std::size_t{0} - 1;
  char bytes[8] = {};
  for (const std::int64_t at : {std::int64_t{0}, std::int64_t{-1}}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    const Transfer read = read_full(fd, bytes, impossible, at);
    EXPECT_EQ(read.done, 0u);
    EXPECT_NE(read.error, 0);
    const Transfer written = write_all(fd, bytes, impossible, at);
    EXPECT_EQ(written.done, 0u);
    EXPECT_NE(written.error, 0);
  }
  char back[8] = {};
  EXPECT_EQ(std::string(back, read_full(fd, back, sizeof back, 0).done), "kept");
  close(fd);
}

}  // namespace
}  // namespace brevanic::platform
