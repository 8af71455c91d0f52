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

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "system/property_store.h"

namespace k = brevanic::kernel;

namespace {

// The text passes through a fixed buffer on the stack; the returned string is a copy of it up to
// the first NUL, so it outlives the buffer.
std::string latin1(k::Address string) {
  char buffer[512];
  k::getStringLatin1(string, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

extern "C" {

// @native tlstest.TestProperties.set (Ljava/lang/String;Ljava/lang/String;)V
k::NativeResult brevanic_tls_test_setProperty(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const k::Address key = args.referenceAt(0);
    const k::Address value = args.referenceAt(1);
    // Both temporary strings live until the call has returned, so the two pointers are valid only
    // that long.
    brevanic::system::OPL_os_setProperty(latin1(key).c_str(), latin1(value).c_str());
  });
}

// @native tlstest.TestSocket.connect (I)I
k::NativeResult brevanic_tls_test_connect(k::NativeWords words) {
  // Gives the class side the bare descriptor, which it owns from then on and passes to the other
  // calls until release closes it; -1 when there is no connection.
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t port = args.intAt(0);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      // The caller gets only -1 and could not release the descriptor, so it is closed here.
      close(fd);
      return -1;
    }
    return fd;
  });
}

// @native tlstest.TestSocket.receive (I[BII)I
k::NativeResult brevanic_tls_test_receive(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    std::uint8_t* bytes =
        k::checkedArrayRange<std::uint8_t>(args.referenceAt(1), args.intAt(2), args.intAt(3)).data();
    for (;;) {
      const ssize_t n = recv(args.intAt(0), bytes, static_cast<std::size_t>(args.intAt(3)), 0);
      // May be fewer bytes than asked for; 0 for a non-empty range means the peer has ended its
      // sending side.
      if (n >= 0) return static_cast<std::int32_t>(n);
      // A signal cut the wait short before any data came, so the call is repeated, with its full
      // time limit again.
      if (errno == EINTR) continue;
      // -2 tells that the time limit set by timeout ran out with nothing received, -3 any other
      // error.
      return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -3;
    }
  });
}

// @native tlstest.TestSocket.send (I[BII)I
k::NativeResult brevanic_tls_test_send(k::NativeWords words) {
  return k::nativeCall<4>(words, [](const auto& args) -> std::int32_t {
    const std::uint8_t* bytes =
        k::checkedArrayRange<std::uint8_t>(args.referenceAt(1), args.intAt(2), args.intAt(3)).data();
    for (;;) {
      // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
      // default ends the process; this way it is an ordinary -1.
      const ssize_t n =
          send(args.intAt(0), bytes, static_cast<std::size_t>(args.intAt(3)), MSG_NOSIGNAL);
      // The count can be below the length asked for, and the rest is left to the caller.
      if (n >= 0) return static_cast<std::int32_t>(n);
      if (errno != EINTR) return -1;
    }
  });
}

// @native tlstest.TestSocket.pending (I)I
k::NativeResult brevanic_tls_test_pending(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t fd = args.intAt(0);
    int n = 0;
    // The bytes that can be read without blocking; a failed query also gives 0, so 0 does not tell
    // an idle connection from a broken one.
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
  });
}

// @native tlstest.TestSocket.shutdown (II)V
k::NativeResult brevanic_tls_test_shutdown(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t fd = args.intAt(0);
    const std::int32_t how = args.intAt(1);
    // Any value but 0 ends the sending side: the peer reads end of stream, while receive still
    // works here. The descriptor stays open until release.
    shutdown(fd, how == 0 ? SHUT_RD : SHUT_WR);
  });
}

// @native tlstest.TestSocket.timeout (II)V
k::NativeResult brevanic_tls_test_timeout(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t fd = args.intAt(0);
    const std::int32_t milliseconds = args.intAt(1);
    timeval limit{};
    // Split because tv_usec must stay below one million: 1500 ms becomes 1 s and 500000 us. A
    // limit of 0 lets receive block without end.
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  });
}

// @native tlstest.TestSocket.release (I)V
k::NativeResult brevanic_tls_test_release(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t fd = args.intAt(0);
    close(fd);
  });
}

}  // extern "C"
