/*
 * Sets the signal handling of this process, of the programs it starts and of its last moments. The
 * last part works through a one-second alarm whose handler ends the process with the status stored
 * beforehand.
 */
#include "platform/process_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace brevanic::platform {
namespace {

volatile sig_atomic_t lastStatus = 1;

// _exit may be called from a signal handler; exit, which runs atexit handlers and flushes stdio,
// may not.
void endWithLastStatus(int) { ::_exit(lastStatus); }

}  // namespace

void set_process_signals() {
  catch_stop_signals();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void reset_signals_for_program(posix_spawnattr_t& attributes) {
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Only ignored signals need listing: exec itself puts caught ones, such as SIGINT and SIGTERM
  // here, back to their defaults.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

void bound_last_words(int status) {
  // Stored before the handler is installed and the alarm started, so the handler finds this
  // status.
  lastStatus = status;
  struct sigaction end {};
  end.sa_handler = endWithLastStatus;
  sigemptyset(&end.sa_mask);  // no SA_RESTART: nothing outlives the handler anyway
  sigaction(SIGALRM, &end, nullptr);
  sigset_t timer;
  sigemptyset(&timer);
  sigaddset(&timer, SIGALRM);
  pthread_sigmask(SIG_UNBLOCK, &timer, nullptr);
  ::alarm(1);
}

}  // namespace brevanic::platform
