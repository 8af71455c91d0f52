// A named mutex shared by the processes of one instance directory: the file "<name>.lock"
// there, locked with flock(). The first process to create it holds it until the object is
// destroyed or the process ends, however it ends (the kernel drops the lock); any other
// process that creates it meanwhile learns that it existed already and holds nothing.
#pragma once

#include <string>
#include <string_view>

namespace brevanic::platform {

class NamedMutex {
 public:
  enum class Outcome { created, existed_already, failed };

  NamedMutex(const std::string& directory, std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  Outcome outcome() const { return outcome_; }
  // The errno of a failure.
  int error() const { return error_; }

 private:
  Outcome outcome_ = Outcome::failed;
  int error_ = 0;
  int fd_ = -1;
};

}  // namespace brevanic::platform
