// The errors the code generator and its sinks raise.
#pragma once

#include <stdexcept>
#include <string>

namespace brevanic::codegen {

// A hard limit of compiled code was passed (code space, a data area, a code map, a branch
// range). It ends the compile; the class side sees a CompilerOutOfMemoryError with the same
// message.
class CompilerOutOfMemoryError : public std::runtime_error {
 public:
  explicit CompilerOutOfMemoryError(const std::string& message) : std::runtime_error(message) {}
};

// An internal fault of the generator (a literal out of reach, emitting past the room); the
// class side sees a java.lang.Error.
class CodeGenerationError : public std::runtime_error {
 public:
  explicit CodeGenerationError(const std::string& message) : std::runtime_error(message) {}
};

// A method being compiled without a frame reached something that needs one (a call, a trap,
// a stack entry's home); the method compiler compiles it again with a frame.
class FrameNeeded : public std::runtime_error {
 public:
  explicit FrameNeeded(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace brevanic::codegen
