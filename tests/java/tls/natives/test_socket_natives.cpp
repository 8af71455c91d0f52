// Test natives of tlstest.TestSocket: blocking TCP to 127.0.0.1 on the VM thread. While a
// call blocks no class thread runs, so the byte[] it reads into or writes from cannot move.
// tlstest.TestProperties sets a system property of the process (the HTTP proxy).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_checks.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/strings/native_strings.h"
#include "layout/object_layout.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;

namespace {

std::uint8_t* byteRange(k::Address array, std::int32_t offset, std::int32_t count) {
  if (array == 0) k::throwByCode(k::kErrorNullPointer);
  if (!k::rangeWithin(offset, count, k::at<k::ArrayHeader>(array)->length)) {
    k::throwByCode(k::kErrorArrayIndexOutOfBounds);
  }
  return k::at<std::uint8_t>(array + k::kArrayElementsOffset) + offset;
}

std::string latin1(k::Address string) {
  char buffer[512];
  k::getStringLatin1(string, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

extern "C" {

// @native tlstest.TestProperties.set (Ljava/lang/String;Ljava/lang/String;)V
void brevanic_tls_test_setProperty(k::Address key, k::Address value) {
  brevanic::system::OPL_os_setProperty(latin1(key).c_str(), latin1(value).c_str());
}

// @native tlstest.TestSocket.connect (I)I
std::int32_t brevanic_tls_test_connect(std::int32_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// @native tlstest.TestSocket.receive (I[BII)I
std::int32_t brevanic_tls_test_receive(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                       std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<4> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&]() -> std::int32_t {
    std::uint8_t* bytes = byteRange(args.referenceAt(1), args.intAt(2), args.intAt(3));
    for (;;) {
      const ssize_t n = recv(args.intAt(0), bytes, static_cast<std::size_t>(args.intAt(3)), 0);
      if (n >= 0) return static_cast<std::int32_t>(n);
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -3;
    }
  });
}

// @native tlstest.TestSocket.send (I[BII)I
std::int32_t brevanic_tls_test_send(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                    std::uint32_t r3) {
  k::ExecutionContext& context = k::currentContext();
  const k::NativeFrame<4> args(context, r0, r1, r2, r3);
  return k::guardedEntry(context, [&]() -> std::int32_t {
    const std::uint8_t* bytes = byteRange(args.referenceAt(1), args.intAt(2), args.intAt(3));
    for (;;) {
      const ssize_t n =
          send(args.intAt(0), bytes, static_cast<std::size_t>(args.intAt(3)), MSG_NOSIGNAL);
      if (n >= 0) return static_cast<std::int32_t>(n);
      if (errno != EINTR) return -1;
    }
  });
}

// @native tlstest.TestSocket.pending (I)I
std::int32_t brevanic_tls_test_pending(std::int32_t fd) {
  int n = 0;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// @native tlstest.TestSocket.shutdown (II)V
void brevanic_tls_test_shutdown(std::int32_t fd, std::int32_t how) {
  shutdown(fd, how == 0 ? SHUT_RD : SHUT_WR);
}

// @native tlstest.TestSocket.timeout (II)V
void brevanic_tls_test_timeout(std::int32_t fd, std::int32_t milliseconds) {
  timeval limit{};
  limit.tv_sec = milliseconds / 1000;
  limit.tv_usec = (milliseconds % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

// @native tlstest.TestSocket.release (I)V
void brevanic_tls_test_release(std::int32_t fd) { close(fd); }

}  // extern "C"
