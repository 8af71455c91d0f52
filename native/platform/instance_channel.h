// The channel through which a second process started on an instance directory reaches the
// process that holds it: a Unix-domain stream socket "<name>.socket" in the directory,
// served by a thread of the first process.
//
// A message asks the first process to come to the front, or carries data with a data code;
// the sender waits until the first process has handled it and answered with a number. The
// server accepts connections only from processes of its own user.
//
// Neither side waits on the other for ever. A sender gives up at its time-out, whether the
// server does not accept, does not take the message or does not answer. The server serves
// one connection at a time and gives each peer a few seconds in all to send its messages
// and take the answers (the handling not counted), so a peer that trickles its bytes or
// stops reading delays the starts behind it by no more than that.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace brevanic::platform {

struct InstanceMessage {
  enum class Kind : uint32_t { foreground = 1, copy_data = 2 };

  Kind kind = Kind::foreground;
  uint32_t code = 0;  // for copy_data: the data code
  std::string data;   // for copy_data: the bytes
};

// The most data one message carries.
constexpr size_t kMaxInstanceMessageData = 65536;

class InstanceChannelServer {
 public:
  // Runs on the server's thread, one message at a time; its answer goes to the sender.
  using Handler = std::function<int32_t(const InstanceMessage&)>;

  // Binds the socket and starts serving it. A socket left by a process that ended is
  // replaced, so only the holder of the instance's named mutex may call this.
  InstanceChannelServer(const std::string& directory, std::string_view name,
                        Handler handler);
  // Stops serving (waiting for a message being handled) and removes the socket.
  ~InstanceChannelServer();
  InstanceChannelServer(const InstanceChannelServer&) = delete;
  InstanceChannelServer& operator=(const InstanceChannelServer&) = delete;

  // Why the server could not be set up; nothing is served then.
  std::error_code error() const { return error_; }

 private:
  void serve();
  void serve_connection(int fd);

  std::string socket_path_;
  Handler handler_;
  std::error_code error_;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::thread thread_;
};

class InstanceChannelClient {
 public:
  // Connects to the server of the directory, waiting at most `timeout_ms` for a server
  // whose queue of connections is full (past it: ETIMEDOUT).
  InstanceChannelClient(const std::string& directory, std::string_view name,
                        int timeout_ms = 10000);
  ~InstanceChannelClient();
  InstanceChannelClient(const InstanceChannelClient&) = delete;
  InstanceChannelClient& operator=(const InstanceChannelClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Why the connection failed.
  std::error_code error() const { return error_; }

  // Sends a message and waits for the answer, at most `timeout_ms` for both together;
  // nothing when the message could not be sent or no answer came in that time.
  std::optional<int32_t> send(const InstanceMessage& message, int timeout_ms = 10000);

 private:
  int fd_ = -1;
  std::error_code error_;
};

}  // namespace brevanic::platform
