// A kernel with the classes exception dispatch needs: a heap, the exception hierarchy of
// java.lang (only the classes the kernel names), LockRecord and StackTraceRecord, the
// preallocated errors, one execution context with a Java stack and a kernel stack, and
// memory below 4 GB for records and frames built by hand.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/execution_context.h"
#include "test_world.h"

namespace brevanic::kernel::testing {

class ExceptionWorld {
 public:
  explicit ExceptionWorld(std::uint32_t heapBytes = 256 * 1024);
  ~ExceptionWorld();

  TestWorld world;
  TestBlocks blocks{world.heapBlock(), world.heapBlockSize()};
  Heap heap{blocks};
  KernelClasses& classes;
  Address throwable = 0;
  Address exception = 0;
  Address runtimeException = 0;
  Address thread = 0;  // stands for the running VMThread
  ExecutionContext context;

  // A Java stack of `bytes` in low memory whose limit lies `headroom` bytes above its
  // base; the context starts its stretches at its top.
  void useJavaStack(std::uint32_t bytes, std::uint32_t headroom);
  // A plain object of class Object (a lock target), in the heap.
  Address newPlainObject();

 private:
  std::unique_ptr<KernelStack> kernelStack_;
};

}  // namespace brevanic::kernel::testing
