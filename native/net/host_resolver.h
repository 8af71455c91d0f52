// Name lookups on a thread of their own, so that a slow resolver never stalls the VM thread:
// the first call starts the lookup and parks the caller; the call after the wake-up
// collects the address. Names go to the C library's resolver (hosts file, then DNS), IPv4
// only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "net/wait_caller.h"

namespace brevanic::net {

class HostResolver {
 public:
  HostResolver() = default;
  ~HostResolver();
  HostResolver(const HostResolver&) = delete;
  HostResolver& operator=(const HostResolver&) = delete;

  // 0 with the IPv4 address (host byte order) in *address, -1 for a name that does not
  // resolve (or of 256 characters or more), kPending while the lookup runs.
  std::int32_t lookup(const std::string& name, std::uint32_t* address, WaitCaller& caller);
  // Forgets the lookups of the callers this wake function wakes (a class side that ended);
  // their answers are dropped when they come. Wake functions run under the resolver's
  // lock, so none of them runs after this returns.
  void forget(void (*wake)(std::uintptr_t key));

 private:
  struct Request {
    std::uint64_t id;
    std::uintptr_t key;
    void (*wake)(std::uintptr_t key);
    std::string name;
  };
  struct Answer {
    std::uint64_t id;
    bool done;
    bool found;
    std::uint32_t address;
    void (*wake)(std::uintptr_t key);
  };

  void run();

  std::mutex lock_;
  std::condition_variable more_;
  std::deque<Request> queue_;
  std::map<std::uintptr_t, Answer> answers_;  // by caller
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::thread thread_;
};

HostResolver& processHostResolver();

}  // namespace brevanic::net
