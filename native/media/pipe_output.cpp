// The output into a program of the host: the mixed frames, 16-bit little-endian stereo at the
// mixing rate, written to the standard input of a program the runtime starts (a desktop's
// player, `aplay -q -f cd` for one), paced in real time as the silent output is. The command
// is split at blanks into the program and its arguments and started without a shell, found
// on PATH. A program that ends, or takes no sound for a second (a player stuck on a dead
// sound server), leaves the rest of the run silent, said once; the mixer never blocks on it
// for longer than that.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "media/audio_output.h"
#include "media/real_time_pacer.h"
#include "platform/descriptor_io.h"
#include "platform/process_signals.h"

extern char** environ;

namespace brevanic::media {

namespace {

// The program's file: a name with a slash as it stands, else the first executable file of
// that name in PATH's folders; empty when there is none. Looked up here rather than left to
// the spawn, which cannot always report a failed start (under a user-mode emulator the
// child's failure does not reach the parent).
bool executableFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string programFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return executableFile(name) ? name : "";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string file = (folder.empty() ? "." : folder) + "/" + name;
    if (executableFile(file)) return file;
  }
  return "";
}

std::vector<std::string> words(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// How long a program may take no sound before it counts as ended.
constexpr int kStallMillis = 1000;

// Waits up to the bound for the child to end: true when it has (and was reaped).
bool reaped(pid_t child, int millis) {
  for (int waited = 0;; waited += 10) {
    if (::waitpid(child, nullptr, WNOHANG) != 0) return true;
    if (waited >= millis) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class PipeOutput final : public AudioOutput {
 public:
  PipeOutput(std::string command, pid_t child, int fd)
      : command_(std::move(command)), child_(child), fd_(fd),
        pacer_(int64_t{kPeriodFrames} * 1000000000 / kMixRate) {}

  ~PipeOutput() override {
    closePipe();
    // The program ends at the end of its input; one that does not is asked to, then made to.
    if (reaped(child_, 1000)) return;
    ::kill(child_, SIGTERM);
    if (reaped(child_, 1000)) return;
    ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  void write(std::span<const int16_t> frames) override {
    if (fd_ >= 0) {
      const int error =
          platform::write_all(fd_, frames.data(), frames.size_bytes(), -1, kStallMillis).error;
      // EAGAIN: the pipe stayed full, the program has not read for as long as the pipe holds.
      if (error == EAGAIN)
        stopped("took no sound for a second");
      else if (error != 0)
        stopped("ended or stopped reading");
    }
    pacer_.wait();
  }
  void idle() override { pacer_.restart(); }

 private:
  void stopped(const std::string& how) {
    reportNoSound("the program \"" + command_ + "\" " + how);
    closePipe();
  }
  void closePipe() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string command_;
  pid_t child_;
  int fd_;
  RealTimePacer pacer_;
};

}  // namespace

std::unique_ptr<AudioOutput> makePipeOutput(const std::string& command) {
  const std::vector<std::string> argv = words(command);
  if (argv.empty()) return nullptr;
  const std::string program = programFile(argv[0]);
  if (program.empty()) return nullptr;
  std::vector<char*> args;
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  // Writes never block: a full pipe is waited for with a bound (PipeOutput::write).
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // The program starts with the signals a shell would give it, whatever the starting thread
  // and the runtime have.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  platform::reset_signals_for_program(attributes);
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return nullptr;
  }
  return std::make_unique<PipeOutput>(command, child, ends[1]);
}

}  // namespace brevanic::media
