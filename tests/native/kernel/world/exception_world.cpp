/*
 * Sets up a small kernel world for tests: a tree of throwable classes, the record classes that
 * threads and locks need, a heap and a current thread context. The constructor works in dependency
 * order, from superclasses to subclasses and then to the heap, the context and the preallocated
 * errors. It publishes the heap and the context through process-wide pointers, which the
 * destructor clears again, so two such worlds must not be alive at the same time.
 */
#include "exception_world.h"

#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/waitable_event.h"
#include "layout/lock_record.h"
#include "layout/throwable_layout.h"
#include "layout/vm_thread.h"

namespace brevanic::kernel::testing {

namespace {
constexpr std::uint32_t kState = class_flags::kImageClassState;
constexpr std::uint32_t kThrowableFlags = kState | class_flags::kThrowable;
constexpr std::int32_t kThrowableSize = sizeof(ThrowableObject);
}  // namespace

ExceptionWorld::ExceptionWorld(std::uint32_t heapBytes)
    : world(heapBytes), classes(kernel().classes) {
  Address object = world.objectClass();
  throwable = world.makeClass(kThrowableFlags, kThrowableSize, object);
  exception = world.makeClass(kThrowableFlags, kThrowableSize, throwable);
  runtimeException = world.makeClass(kThrowableFlags, kThrowableSize, exception);
  Address error = world.makeClass(kThrowableFlags, kThrowableSize, throwable);
  // Makes a new direct subclass of runtimeException at each call. It can be defined only once that
  // class exists, because its address is passed on.
  auto runtime = [&] { return world.makeClass(kThrowableFlags, kThrowableSize, runtimeException); };
  // Drops whatever the table held before, so an entry not filled in below stays at its default
  // instead of pointing into an earlier world.
  classes = KernelClasses{};
  classes.runtimeException = runtimeException;
  classes.error = error;
  classes.nullPointerException = runtime();
  classes.arithmeticException = runtime();
  // This class has no entry in the table; it serves as the common superclass of the array and
  // string index exceptions.
  Address indexOutOfBounds = runtime();
  classes.arrayIndexOutOfBoundsException =
      world.makeClass(kThrowableFlags, kThrowableSize, indexOutOfBounds);
  classes.stringIndexOutOfBoundsException =
      world.makeClass(kThrowableFlags, kThrowableSize, indexOutOfBounds);
  classes.arrayStoreException = runtime();
  classes.classCastException = runtime();
  classes.negativeArraySizeException = runtime();
  classes.illegalMonitorStateException = runtime();
  classes.illegalArgumentException = runtime();
  classes.illegalThreadStateException = world.makeClass(kThrowableFlags, kThrowableSize,
                                                        classes.illegalArgumentException);
  Address linkageError = world.makeClass(kThrowableFlags, kThrowableSize, error);
  classes.noClassDefFoundError = world.makeClass(kThrowableFlags, kThrowableSize, linkageError);
  // Taken from the underlying world rather than made here, so that both use one class. The stack
  // overflow error below derives from it.
  classes.outOfMemoryError = world.outOfMemoryErrorClass();
  classes.stackOverflowMemoryError =
      world.makeClass(kThrowableFlags, kThrowableSize, world.outOfMemoryErrorClass());
  // The offset lists hold 16-bit values, while offsetof yields a size_t, which would not convert
  // inside braces without a cast.
  auto field = [](std::size_t offset) { return static_cast<std::int16_t>(offset); };
  // The last argument lists the offsets of the fields that refer to other objects. The lock's
  // plain numbers, such as its recursion count, are left out.
  classes.lockRecord = world.makeClass(
      kState, sizeof(LockRecord), object, {},
      {field(offsetof(LockRecord, owner)), field(offsetof(LockRecord, waitSet)),
       field(offsetof(LockRecord, entryQueue)), field(offsetof(LockRecord, nextHeld))});
  classes.waitableEvent =
      world.makeClass(kState, sizeof(WaitableEvent), object, {},
                      {field(offsetof(WaitableEvent, lock)), field(offsetof(WaitableEvent, stateBuffer))});
  classes.stackTraceRecord = world.makeClass(kState, sizeof(StackTraceRecord), object);
  std::vector<std::int16_t> threadReferences;
  // A reference field added to VMThread has to be added here as well, or its class record will not
  // describe it.
  for (std::size_t offset :
       {offsetof(VMThread, stackArray), offsetof(VMThread, threadObject),
        offsetof(VMThread, target), offsetof(VMThread, joinLock), offsetof(VMThread, parent),
        offsetof(VMThread, timedNext), offsetof(VMThread, timedPrevious),
        offsetof(VMThread, readyNext), offsetof(VMThread, readyPrevious),
        offsetof(VMThread, waitSetNext), offsetof(VMThread, entryQueueNext),
        offsetof(VMThread, entryQueueLock), offsetof(VMThread, waitSetLock),
        offsetof(VMThread, heldLocks), offsetof(VMThread, event), offsetof(VMThread, name)}) {
    threadReferences.push_back(field(offset));
  }
  classes.vmThread = world.makeClass(kState, sizeof(VMThread), object, {}, threadReferences);
  classes.byteArray = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kByte),
                                           ElementShift::kByte);

  // Comes after the classes are made, and the heap is published to the kernel only once it is
  // initialized.
  heap.initialize(world.heapImage());
  heap.setThrowPointRecorder(recordThrowPoint);
  kernel().heap = &heap;

  // The thread record is taken straight from the world's memory, not allocated through the heap.
  thread = world.take(sizeof(VMThread));
  context.thread = thread;
  kernelStack_ = std::make_unique<KernelStack>(64 * 1024);
  kernelStack_->attach(context);
  // The global points at a member of this object, so the world must stay where it is while kernel
  // code runs.
  brevanic_currentContext = &context;
  // Runs last, when classes, heap and current context are in place.
  preallocateErrors();
}

ExceptionWorld::~ExceptionWorld() {
  brevanic_currentContext = nullptr;
  kernel().heap = nullptr;
  // The root slots outlive this world. Addresses left in them would point into a heap that is gone
  // when the next world starts.
  for (Address& slot : kernelRootSlots()) slot = 0;
}

// The stack grows down from the top towards the limit. With 4096 bytes and a headroom of 512, the
// top is base + 4096, the limit is base + 512, and 3584 bytes lie between them. The headroom must
// stay below the size, and the spare memory is not checked here for room.
void ExceptionWorld::useJavaStack(std::uint32_t bytes, std::uint32_t headroom) {
  Address base = world.spare();
  context.javaStackTop = base + bytes;
  context.stackLimit = base + headroom;
}

Address ExceptionWorld::newPlainObject() { return heap.newObject(world.objectClass()); }

}  // namespace brevanic::kernel::testing
