// The clean-up of native-resource objects in class code: the object's implementation of
// the NativeResource interface's one method, called through a call-in on the running
// thread (ARM runtime only). The collector calls it after a collection has finished.
#pragma once

#include "kernel/heap/garbage_collector.h"

namespace brevanic::kernel {

class ClassCodeCleaner : public NativeResourceCleaner {
 public:
  // `nativeResourceInterface`: the ClassRecord of the NativeResource interface.
  explicit ClassCodeCleaner(Address nativeResourceInterface)
      : interface_(nativeResourceInterface) {}

  // Calls the object's clean-up. An object whose class does not implement the interface,
  // or a moment without a running thread, has nothing to run; an exception the clean-up
  // throws ends it and goes no further.
  void cleanUp(Address object) noexcept override;

 private:
  Address interface_;
};

}  // namespace brevanic::kernel
