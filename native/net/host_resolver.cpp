/*
 * Resolves names one at a time on a worker thread. lookup queues a request and records an
 * unfinished answer under the caller's key; run fills that answer in and wakes the caller, whose
 * repeated call collects it. Each recorded answer holds one use of the data connection, given back
 * when it is collected, replaced or forgotten.
 */
#include "net/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "net/data_connection.h"

namespace brevanic::net {

namespace {

constexpr std::size_t kLongestName = 255;

}  // namespace

HostResolver::~HostResolver() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  more_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::int32_t HostResolver::lookup(const std::string& name, std::uint32_t* address,
                                  WaitCaller& caller) {
  std::lock_guard<std::mutex> hold(lock_);
  if (caller.again) {
    const auto found = answers_.find(caller.key);
    if (found == answers_.end()) return -1;
    if (!found->second.done) {  // woken early: the answer is still to come
      caller.parked = true;
      return kPending;
    }
    // Copied first, because erasing the entry invalidates the iterator.
    const Answer answer = found->second;
    answers_.erase(found);
    OPL_conn_release();
    if (!answer.found) return -1;
    *address = answer.address;
    return 0;
  }
  // Refused before a use is counted or anything is queued, so there is nothing to undo.
  if (name.empty() || name.size() > kLongestName) return -1;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  OPL_conn_acquire();
  const std::uint64_t id = nextId_++;
  // A lookup the caller left unfinished is forgotten; its answer, when it comes, is dropped.
  if (answers_.count(caller.key) != 0) OPL_conn_release();
  answers_[caller.key] = {id, false, false, 0, caller.wake};
  queue_.push_back({id, caller.key, caller.wake, name});
  more_.notify_one();
  caller.parked = true;
  return kPending;
}

void HostResolver::run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    more_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const Request request = queue_.front();
    queue_.pop_front();
    // The resolver can block for long; without the lock, other callers can still queue and collect
    // meanwhile.
    hold.unlock();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    bool found = false;
    std::uint32_t address = 0;
    if (::getaddrinfo(request.name.c_str(), nullptr, &hints, &list) == 0) {
      for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
          address = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
          found = true;
          break;
        }
      }
    }
    if (list != nullptr) ::freeaddrinfo(list);
    hold.lock();
    const auto answer = answers_.find(request.key);
    // The key alone is not enough: if a caller gave up lookup 5 and started 6, the result of 5
    // finds id 6 here and is dropped.
    if (answer == answers_.end() || answer->second.id != request.id) continue;
    answer->second = {request.id, true, found, address, request.wake};
    // Runs with the lock held, so a wake function must not call back into the resolver.
    request.wake(request.key);
  }
}

// Requests still queued stay there; run finds no matching answer for them afterwards and wakes
// nobody.
void HostResolver::forget(void (*wake)(std::uintptr_t key)) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto a = answers_.begin(); a != answers_.end();) {
    if (a->second.wake == wake) {
      a = answers_.erase(a);
      OPL_conn_release();
    } else {
      ++a;
    }
  }
}

HostResolver& processHostResolver() {
  // Never deleted, so process exit does not wait to join a thread that may be inside a slow
  // lookup.
  static HostResolver* resolver = new HostResolver;  // lives as long as the process
  return *resolver;
}

}  // namespace brevanic::net
