#include "compiler/core/error.h"

namespace brevanic::compiler {

const char* javaClassName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Error: return "java.lang.Error";
    case ErrorKind::NoClassDefFoundError: return "java.lang.NoClassDefFoundError";
    case ErrorKind::OutOfMemory: return "java.lang.OutOfMemoryError";
  }
  return "java.lang.Error";
}

void fail(ErrorKind kind, std::string message) { throw Failure(Error{kind, std::move(message)}); }

void fail(Error error) { throw Failure(std::move(error)); }

}  // namespace brevanic::compiler
