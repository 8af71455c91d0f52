/*
 * Keeps an atomic count of users, so acquiring and releasing need no lock.
 */
#include "net/data_connection.h"

#include <atomic>

namespace brevanic::net {

namespace {

std::atomic<std::int32_t> users{0};

}  // namespace

void OPL_conn_acquire() { users.fetch_add(1); }

void OPL_conn_release() {
  std::int32_t n = users.load();
  // A failed exchange reloads n, so the check against 0 is repeated on the current count.
  while (n > 0 && !users.compare_exchange_weak(n, n - 1)) {
  }
}

std::int32_t OPL_conn_readProxySettings() { return 0; }

std::int32_t dataConnectionUsers() { return users.load(); }

}  // namespace brevanic::net
