#include "uithread/signal_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_io.h"
#include "platform/stop_signals.h"
#include "runloop/stop_watchdog.h"

namespace brevanic::uithread {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGUSR1};
constexpr char kStop = 0;

int requestPipe[2] = {-1, -1};

void onSignal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t n = write(requestPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

SignalRequests::SignalRequests(std::function<void(Request)> receive) : receive_(std::move(receive)) {
  if (pipe(requestPipe) != 0) return;
  fcntl(requestPipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
  // A stop that came before the handlers were in place is the first request.
  if (const int noted = platform::noted_stop_signal(); noted != 0) onSignal(noted);
  // The thread takes the signals as well, whatever mask it inherited.
  reader_ = std::thread([this] {
    sigset_t accepted;
    sigemptyset(&accepted);
    for (int number : kSignals) sigaddset(&accepted, number);
    pthread_sigmask(SIG_UNBLOCK, &accepted, nullptr);
    for (;;) {
      char byte = kStop;
      if (platform::read_full(requestPipe[0], &byte, 1).done == 0 || byte == kStop) return;
      // Whatever becomes of the request on its way, the VM answers it or the process ends.
      if (byte != SIGUSR1) runloop::stopWatchdog().stopAsked(byte);
      receive_(byte == SIGUSR1 ? Request::snapshot : Request::close);
    }
  });
}

SignalRequests::~SignalRequests() {
  if (requestPipe[0] < 0) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  [[maybe_unused]] const ssize_t n = write(requestPipe[1], &kStop, 1);
  if (reader_.joinable()) reader_.join();
  close(requestPipe[0]);
  close(requestPipe[1]);
  requestPipe[0] = requestPipe[1] = -1;
}

}  // namespace brevanic::uithread
