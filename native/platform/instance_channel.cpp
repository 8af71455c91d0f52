#include "platform/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/descriptor_io.h"
#include "platform/last_error.h"
#include "platform/path_text.h"

namespace brevanic::platform {
namespace {

// How long a peer has, in all, to send its messages to the server and take the answers (the
// handler's own time not counted): a peer that sends a byte at a time, or stops reading its
// answers, holds the server's thread, and every start behind it, no longer than this.
constexpr int kServerPeerTimeoutMs = 5000;

// The socket's address. A path too long for an address is reached through the directory's
// descriptor ("/proc/self/fd/<n>/<name>"), which stays open in `directory_fd` until the
// address has been used.
class SocketAddress {
 public:
  SocketAddress(const std::string& directory, const std::string& file) {
    std::string path = join_path(directory, file);
    address_.sun_family = AF_UNIX;
    if (path.size() >= sizeof address_.sun_path) {
      directory_fd_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (directory_fd_ < 0) {
        error_ = last_error();
        return;
      }
      path = "/proc/self/fd/" + std::to_string(directory_fd_) + "/" + file;
      if (path.size() >= sizeof address_.sun_path) {
        error_ = std::make_error_code(std::errc::filename_too_long);
        return;
      }
    }
    std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
  }
  ~SocketAddress() {
    if (directory_fd_ >= 0)
      close(directory_fd_);
  }

  std::error_code error() const { return error_; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }

 private:
  sockaddr_un address_{};
  int directory_fd_ = -1;
  std::error_code error_;
};

std::string socket_file(std::string_view name) { return std::string(name) + ".socket"; }

int64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The milliseconds left until `deadline` (-1: no deadline), never fewer than 0.
int remaining_ms(int64_t deadline) {
  return deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - now_ms()));
}

// Waits until `fd` is ready for `events`; false past the deadline (-1: none), on a stop
// request or an error. A signal during the wait does not move the deadline.
bool wait_ready(int fd, short events, int stop_fd, int64_t deadline) {
  pollfd fds[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
  for (;;) {
    int n = poll(fds, stop_fd >= 0 ? 2 : 1, remaining_ms(deadline));
    if (n < 0 && errno == EINTR)
      continue;
    return n > 0 && fds[0].revents != 0 && (stop_fd < 0 || fds[1].revents == 0);
  }
}

// Reads exactly `size` bytes before the deadline; false at the end of the stream, past the
// deadline or on an error.
bool read_exactly(int fd, void* buffer, size_t size, int stop_fd, int64_t deadline) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    if (!wait_ready(fd, POLLIN, stop_fd, deadline))
      return false;
    ssize_t n = read_some(fd, bytes, size);
    if (n <= 0)
      return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes all `size` bytes to the non-blocking `fd` before the deadline; false past it or on
// an error. Whatever the peer takes at each moment is written, so a peer that stops taking
// them fails the write at the deadline, never later.
bool send_all(int fd, const void* buffer, size_t size, int stop_fd, int64_t deadline) {
  const auto* bytes = static_cast<const char*>(buffer);
  for (;;) {
    const Transfer sent = write_all(fd, bytes, size, -1, 0);
    bytes += sent.done;
    size -= sent.done;
    if (size == 0)
      return true;
    if (sent.error != EAGAIN || !wait_ready(fd, POLLOUT, stop_fd, deadline))
      return false;
  }
}

int64_t deadline_after(int timeout_ms) { return timeout_ms < 0 ? -1 : now_ms() + timeout_ms; }

struct Header {
  uint32_t kind;
  uint32_t code;
  uint32_t length;
};

}  // namespace

InstanceChannelServer::InstanceChannelServer(const std::string& directory,
                                             std::string_view name, Handler handler)
    : socket_path_(join_path(directory, socket_file(name))), handler_(std::move(handler)) {
  SocketAddress address(directory, socket_file(name));
  if ((error_ = address.error()))
    return;
  if (pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    error_ = last_error();
    return;
  }
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) {
    error_ = last_error();
    return;
  }
  unlink(socket_path_.c_str());
  if (bind(listen_fd_, address.get(), address.size()) != 0 ||
      chmod(socket_path_.c_str(), 0600) != 0 || listen(listen_fd_, 4) != 0) {
    error_ = last_error();
    unlink(socket_path_.c_str());
    return;
  }
  thread_ = std::thread(&InstanceChannelServer::serve, this);
}

InstanceChannelServer::~InstanceChannelServer() {
  if (thread_.joinable()) {
    char stop = 1;
    (void)!write(stop_pipe_[1], &stop, 1);
    thread_.join();
    unlink(socket_path_.c_str());
  }
  for (int fd : {listen_fd_, stop_pipe_[0], stop_pipe_[1]}) {
    if (fd >= 0)
      close(fd);
  }
}

void InstanceChannelServer::serve() {
  for (;;) {
    if (!wait_ready(listen_fd_, POLLIN, stop_pipe_[0], -1))
      return;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
      continue;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid())
      serve_connection(fd);
    close(fd);
  }
}

void InstanceChannelServer::serve_connection(int fd) {
  // One deadline for the peer's whole part, from the connection on: each piece read does
  // not start it afresh; the handler's time is added to it.
  int64_t deadline = now_ms() + kServerPeerTimeoutMs;
  for (;;) {
    Header header;
    if (!read_exactly(fd, &header, sizeof header, stop_pipe_[0], deadline))
      return;
    if (header.length > kMaxInstanceMessageData ||
        (header.kind != static_cast<uint32_t>(InstanceMessage::Kind::foreground) &&
         header.kind != static_cast<uint32_t>(InstanceMessage::Kind::copy_data)))
      return;
    InstanceMessage message;
    message.kind = static_cast<InstanceMessage::Kind>(header.kind);
    message.code = header.code;
    message.data.resize(header.length);
    if (!read_exactly(fd, message.data.data(), header.length, stop_pipe_[0], deadline))
      return;
    const int64_t handled_from = now_ms();
    int32_t answer = handler_(message);
    deadline += now_ms() - handled_from;
    if (!send_all(fd, &answer, sizeof answer, stop_pipe_[0], deadline))
      return;
  }
}

InstanceChannelClient::InstanceChannelClient(const std::string& directory,
                                             std::string_view name, int timeout_ms) {
  SocketAddress address(directory, socket_file(name));
  if ((error_ = address.error()))
    return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = last_error();
    return;
  }
  // A server whose queue of connections is full (its thread held) is waited for until the
  // deadline: the socket's send time-out bounds a blocking connect, set to what is left at
  // each try, so that a signal does not prolong the wait.
  const int64_t deadline = deadline_after(timeout_ms);
  int result;
  for (;;) {
    const int left = remaining_ms(deadline);
    if (left == 0) {
      errno = ETIMEDOUT;
      result = -1;
      break;
    }
    if (left > 0) {
      timeval wait{left / 1000, (left % 1000) * 1000};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    result = connect(fd, address.get(), address.size());
    if (result == 0 || errno != EINTR)
      break;
  }
  if (result == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
    result = -1;
  if (result != 0) {
    error_ = errno == EAGAIN ? std::make_error_code(std::errc::timed_out) : last_error();
    close(fd);
    return;
  }
  fd_ = fd;
}

InstanceChannelClient::~InstanceChannelClient() {
  if (fd_ >= 0)
    close(fd_);
}

std::optional<int32_t> InstanceChannelClient::send(const InstanceMessage& message,
                                                   int timeout_ms) {
  if (fd_ < 0 || message.data.size() > kMaxInstanceMessageData)
    return std::nullopt;
  // One deadline for the message's sending and its answer alike.
  const int64_t deadline = deadline_after(timeout_ms);
  Header header{static_cast<uint32_t>(message.kind), message.code,
                static_cast<uint32_t>(message.data.size())};
  int32_t answer = 0;
  if (!send_all(fd_, &header, sizeof header, -1, deadline) ||
      !send_all(fd_, message.data.data(), message.data.size(), -1, deadline) ||
      !read_exactly(fd_, &answer, sizeof answer, -1, deadline))
    return std::nullopt;
  return answer;
}

}  // namespace brevanic::platform
