// The stand-in for the SMS centre: a folder shared by the instances, with one inbox folder
// per number (its digits). A send writes one SMS-DELIVER TPDU a file, as hexadecimal text,
// into the recipient's inbox: a hidden temporary first, then renamed, so a reader never sees
// half a message. File names sort by the time of writing, then by the writer's own count, so
// the segments of one message stay in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brevanic::wma {

// The inbox folder name of a number: its digits after an optional leading '+'; empty for
// anything else (no number may name a path of its own).
std::string inboxName(const std::string& number);

class SmsSpool {
 public:
  explicit SmsSpool(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // Writes the TPDU into the number's inbox; false when it cannot.
  bool deliver(const std::string& number, const std::vector<std::uint8_t>& pdu);

  enum class Reader { kOwned, kInUse, kUnlocked };
  // Makes this process the one reader of the number's inbox for as long as it runs: an
  // exclusive lock on the spool's hidden file ".<inbox name>.reader", which goes with the
  // process (the spool folder is made when missing, as a delivery makes it). kInUse while
  // another process holds it; kUnlocked when the lock cannot be taken at all (no folder can
  // be made, no lock support): reading goes on as before. *fd keeps an owned lock.
  Reader claimReader(const std::string& number, int* fd) const;

  // The messages waiting in the number's inbox, oldest first (their file paths).
  std::vector<std::string> inbox(const std::string& number) const;

  // The TPDU of a file; none when it is gone or is no hexadecimal text of at most 176 bytes.
  static std::optional<std::vector<std::uint8_t>> read(const std::string& path);

  // Takes the file out of the inbox; false when another reader took it first.
  static bool take(const std::string& path);
  static bool exists(const std::string& path);
  // Keeps a file that holds no SMS-DELIVER out of the way of later reads (renamed ".bad").
  static void setAside(const std::string& path);

 private:
  std::string folder_;
};

}  // namespace brevanic::wma
