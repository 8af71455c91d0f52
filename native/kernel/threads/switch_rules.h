// What must hold whenever a green thread gives the processor away: no raw heap pointer
// live in C++, no OS mutex held, and not inside a C++ catch handler (the handled exception
// belongs to the OS thread, not to the green thread). Code that holds raw heap pointers
// or an OS mutex marks the stretch with a NoGcScope; the switch checks the rules in debug
// builds and stops the VM when one is broken.
#pragma once

namespace brevanic::kernel {

class NoGcScope {
 public:
  NoGcScope() { ++depth_; }
  ~NoGcScope() { --depth_; }
  NoGcScope(const NoGcScope&) = delete;
  NoGcScope& operator=(const NoGcScope&) = delete;

  static int depth() { return depth_; }

 private:
  static inline int depth_ = 0;
};

// Stops the VM with a fatal error when a rule is broken; does nothing in release builds.
void checkSwitchRules();

}  // namespace brevanic::kernel
