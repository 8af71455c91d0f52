#include "kernel/classes/class_code_cleaner.h"

#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/kernel_roots.h"

extern "C" {
extern char fixture_cleanUp[];
extern std::uint32_t fixture_cleanUps, fixture_cleanedObject;
}

namespace brevanic::kernel::testing {
namespace {

// A dead native resource whose class implements the interface in compiled code is cleaned
// up through a call-in once the collection has finished; one whose class does not
// implement it is only dropped from the list.
TEST(ClassCodeCleaner, CleanUpRunsInCompiledCodeAfterTheCollection) {
  ExceptionWorld w;
  w.useJavaStack(16 * 1024, 4096);
  constexpr std::uint32_t kState = class_flags::kImageClassState;
  Address iface = w.world.makeClass(kState | class_flags::kInterface | class_flags::kAbstract,
                                    12, w.world.objectClass());
  Address resource = w.world.makeClass(kState | class_flags::kNativeResource, 20,
                                       w.world.objectClass(), {iface});
  Address group = w.world.take(12);
  *at<InterfaceGroup>(group) = {iface, 0};
  wordAt(group + 4 * kInterfaceGroupFirstMethodWord) = addressOf(fixture_cleanUp);
  at<VTable>(classRecordAt(resource).vtable)->interfaceTable = group;
  Address other = w.world.makeClass(kState | class_flags::kNativeResource, 20,
                                    w.world.objectClass());

  RootSet roots;
  roots.addExactSlots(kernelRootSlots());
  GarbageCollector collector(w.heap, roots, CollectorImage{});
  ClassCodeCleaner cleaner(iface);
  collector.setCleaner(&cleaner);
  collector.setVerifyEachCollection(true);
  w.heap.registerCollector(&collector);

  fixture_cleanUps = 0;
  w.heap.newObject(other);
  Address dead = w.heap.newObject(resource);
  Handle kept(roots, w.heap.newObject(resource));
  w.heap.runCollector();
  EXPECT_EQ(fixture_cleanUps, 1u);
  EXPECT_EQ(fixture_cleanedObject, dead);
  EXPECT_EQ(w.heap.nativeResourceHead(), kept.get());
  w.heap.runCollector();
  EXPECT_EQ(fixture_cleanUps, 1u);
}

}  // namespace
}  // namespace brevanic::kernel::testing
