// The runtime's signal dispositions: under a file-size limit a write past it fails with EFBIG
// instead of ending the process, a program it starts gets the limit's signal at its default
// again, and last words to a blocked standard error end the process with their status. Each
// case runs in a forked process, whose dispositions and limit it changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/descriptor_io.h"
#include "platform/process_signals.h"
#include "support/temp_dir.h"

extern char** environ;

namespace brevanic::platform {
namespace {

// The wait status of a forked process that runs `body` and exits with its answer.
int inChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(ProcessSignals, AWritePastTheFileSizeLimitFailsAndTheProcessGoesOn) {
  brevanic::testing::TempDir temp;
  const std::string file = (temp.path() / "limited").string();
  const int status = inChild([&] {
    set_process_signals();
    limitFileSize(4096);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string bytes(8192, 'x');
    const Transfer written = write_all(fd, bytes.data(), bytes.size(), 0);
    return written.done == 4096 && written.error == EFBIG ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A program started as the runtime starts its helpers meets the limit as it would from a
// shell: its own SIGXFSZ ends it, the runtime's ignoring is not inherited.
TEST(ProcessSignals, AStartedProgramGetsTheLimitsSignalAtItsDefault) {
  brevanic::testing::TempDir temp;
  const std::string file = (temp.path() / "limited").string();
  const int status = inChild([&] {
    set_process_signals();
    limitFileSize(4096);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    reset_signals_for_program(attributes);
    char program[] = "/bin/sh";
    char option[] = "-c";
    char command[] = "exec head -c 8192 /dev/zero";
    char* argv[] = {program, option, command, nullptr};
    pid_t started = 0;
    if (posix_spawn(&started, program, &actions, &attributes, argv, environ) != 0) return 2;
    int programStatus = 0;
    while (waitpid(started, &programStatus, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(programStatus) && WTERMSIG(programStatus) == SIGXFSZ ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A pipe nobody reads, blocking and full: the write of the last words would wait for ever.
TEST(ProcessSignals, LastWordsToAFullBlockingPipeEndTheProcessWithTheirStatus) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int status = inChild([&] {
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (write(ends[1], chunk.data(), chunk.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);  // as the VM thread and a fault's handler have
    bound_last_words(139);
    write_all(ends[1], chunk.data(), chunk.size());
    return 0;
  });
  close(ends[0]);
  close(ends[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 139);
}

}  // namespace
}  // namespace brevanic::platform
