#pragma once
// Errors of the class-file front end. Every failure leaves the core as a value: the kind
// names the Java exception the device throws for it and the message is the exact text that
// exception carries. Inside the core a failure travels as a Failure exception from where it
// is detected to the entry point, which returns it as a value (see guarded()).
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace brevanic::compiler {

enum class ErrorKind {
  Error,                 // java.lang.Error
  NoClassDefFoundError,  // java.lang.NoClassDefFoundError
  OutOfMemory,           // arena budget exhausted: the device throws a plain OutOfMemoryError
};

// The dotted name of the Java class thrown for a kind.
const char* javaClassName(ErrorKind kind);

struct Error {
  ErrorKind kind = ErrorKind::Error;
  std::string message;

  bool operator==(const Error&) const = default;
};

// Thrown when a stop flag that another thread may set (the verifier's, the method compiler's)
// is found set: the method being checked or compiled is abandoned, and the compile with it.
// No entry point turns it into a value.
struct CompileStopped : std::exception {
  const char* what() const noexcept override { return "compile stopped"; }
};

// The carrier of an Error inside the core.
class Failure : public std::exception {
 public:
  explicit Failure(Error error) : error_(std::move(error)) {}
  const Error& error() const { return error_; }
  const char* what() const noexcept override { return error_.message.c_str(); }

 private:
  Error error_;
};

[[noreturn]] void fail(ErrorKind kind, std::string message);
[[noreturn]] void fail(Error error);

// A value or the Error that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

// Success or an Error.
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}
  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

// Runs body() and turns a Failure or an exhausted budget (std::bad_alloc) into an Error.
template <class F>
auto guarded(F&& body) -> Result<decltype(body())> {
  try {
    return body();
  } catch (const Failure& f) {
    return f.error();
  } catch (const std::bad_alloc&) {
    return Error{ErrorKind::OutOfMemory, "out of memory"};
  }
}

template <class F>
Status guardedStatus(F&& body) {
  try {
    body();
    return {};
  } catch (const Failure& f) {
    return f.error();
  } catch (const std::bad_alloc&) {
    return Error{ErrorKind::OutOfMemory, "out of memory"};
  }
}

}  // namespace brevanic::compiler
