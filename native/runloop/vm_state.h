// The VM run state: what the platform asks of the class side (stop, paused in the
// background, running in the foreground) and what the class side has reached, with the
// hand-shake between them.
//
// Requests come from the UI thread (activation, deactivation, shutdown) and from the VM
// thread (each start of the class side); the class side reads the requested state through
// the word whose address setStateListener answers, and is told of each request through its
// listener. Transitions are reported through stateHook, which calls the run loop's state
// callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "upcall/upcall_queue.h"

namespace brevanic::runloop {

// Declared once: the build writes the class side's com.vorx.vm.RunStates from the
// enumerators below.
enum RunState : std::int32_t {
  kStopped = 0,
  kPaused = 1,
  kRunning = 3,
};

class VmState {
 public:
  // Told of every transition: phase value, after flag, from state, to state, status and
  // the parameter of the last request; answers 1 when it acted.
  using Callback = std::function<int32_t(int32_t phase, int32_t after, int32_t from, int32_t to,
                                         int32_t status, int32_t parameter)>;
  // The class side's listener; signal() may be called on any OS thread.
  class Listener {
   public:
    virtual void signal(int32_t requestedState) = 0;

   protected:
    ~Listener() = default;
  };

  // Clears the four state words and the listener and keeps the callback.
  void init(Callback callback);

  // Stores the request; when a listener is registered, posts event 111 with sub-code 5
  // and the state into the application manager's queue (when it exists) and signals the
  // listener with the state. Answers 1 when the current state equals both the requested
  // and the target state, else 0; `previousParameter` receives the parameter it replaced.
  int32_t requestState(int32_t state, int32_t parameter, int32_t* previousParameter = nullptr);

  // Calls the callback (when there is one) with these values and the request parameter;
  // then target := to and, when `after` is set, current := to. Answers the callback's
  // answer (0 without a callback).
  int32_t stateHook(int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status);

  // Registers the listener (nullptr unregisters) and, when there is one, signals it at once
  // with the requested state. Answers the requested-state word.
  const std::atomic<int32_t>* setStateListener(Listener* listener);

  // The queue of the application manager's events, nullptr while it does not exist.
  void setApplicationManagerQueue(upcall::UpcallQueue* queue);

  int32_t requested() const { return requested_.load(std::memory_order_acquire); }
  int32_t parameter() const { return parameter_.load(std::memory_order_acquire); }
  int32_t current() const { return current_.load(std::memory_order_acquire); }
  int32_t target() const { return target_.load(std::memory_order_acquire); }

 private:
  std::atomic<int32_t> requested_{0};
  std::atomic<int32_t> parameter_{0};
  std::atomic<int32_t> current_{0};
  std::atomic<int32_t> target_{0};
  // Orders requests from several threads and keeps a listener or queue from going away
  // while a request uses it.
  std::mutex mutex_;
  Listener* listener_ = nullptr;
  upcall::UpcallQueue* applicationManagerQueue_ = nullptr;
  Callback callback_;  // VM thread
};

// The process's state block.
VmState& processVmState();

}  // namespace brevanic::runloop
