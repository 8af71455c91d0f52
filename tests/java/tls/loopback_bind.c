/* Preloaded into test servers that have no option for their listening address
 * (gnutls-serv): a bind to the wildcard address binds to the loopback address instead, so
 * the server is reachable from this machine only. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

int bind(int fd, const struct sockaddr* address, socklen_t length) {
  static int (*real_bind)(int, const struct sockaddr*, socklen_t);
  if (real_bind == NULL) {
    real_bind = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "bind");
  }
  if (address->sa_family == AF_INET && length >= sizeof(struct sockaddr_in)) {
    struct sockaddr_in local;
    memcpy(&local, address, sizeof local);
    if (local.sin_addr.s_addr == htonl(INADDR_ANY)) {
      local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      return real_bind(fd, (const struct sockaddr*)&local, sizeof local);
    }
  } else if (address->sa_family == AF_INET6 && length >= sizeof(struct sockaddr_in6)) {
    struct sockaddr_in6 local;
    memcpy(&local, address, sizeof local);
    if (memcmp(&local.sin6_addr, &in6addr_any, sizeof in6addr_any) == 0) {
      local.sin6_addr = in6addr_loopback;
      return real_bind(fd, (const struct sockaddr*)&local, sizeof local);
    }
  }
  return real_bind(fd, address, length);
}
