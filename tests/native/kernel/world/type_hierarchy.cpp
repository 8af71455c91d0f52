/*
 * Builds the classes and one instance of each instantiable kind, then derives the array store
 * cases from them. makeClass records the direct interfaces; the interface tables are set
 * afterwards and list inherited interfaces too. The order of instances and classes is a contract
 * with kInstanceMatrix and with the indexes in arrayStoreCases.
 */
#include "type_hierarchy.h"

#include "kernel/classes/class_records.h"

namespace brevanic::kernel::testing {

namespace {

constexpr std::uint32_t kClassState = class_flags::kImageClassState;

// Appends interface-table groups {interface, next, one method} to the class's VTable.
void setInterfaceTable(TestWorld& world, Address classRecord, const std::vector<Address>& ifaces) {
  Address next = 0;
  // Built from the back so that each group can point to the one after it; the chain then runs in
  // the order of ifaces, and an empty list leaves 0.
  for (auto it = ifaces.rbegin(); it != ifaces.rend(); ++it) {
    Address group = world.take(12);
    at<InterfaceGroup>(group)->interfaceClass = *it;
    at<InterfaceGroup>(group)->next = next;
    // A recognisable method word that differs by interface: one at 0x40001240 gets 0xC0DE1240.
    wordAt(group + 8) = 0xC0DE0000 + (*it & 0xFFFF);
    next = group;
  }
  at<VTable>(classRecordAt(classRecord).vtable)->interfaceTable = next;
}

}  // namespace

TypeHierarchy::TypeHierarchy(ExceptionWorld& w) {
  TestWorld& world = w.world;
  object = world.objectClass();
  const std::uint32_t iface = kClassState | class_flags::kInterface | class_flags::kAbstract;
  i = world.makeClass(iface, 12, object);
  j = world.makeClass(iface, 12, object, {i});
  k = world.makeClass(iface, 12, object);
  a = world.makeClass(kClassState, 16, object, {i});
  b = world.makeClass(kClassState, 16, a);
  c = world.makeClass(kClassState, 16, object, {j});
  deep = b;
  // A has depth 1 and B depth 2, so five more levels end at 7.
  for (int n = 0; n < 5; ++n) deep = world.makeClass(kClassState, 16, deep);
  setInterfaceTable(world, a, {i});
  setInterfaceTable(world, b, {i});
  // J extends I, so both are listed although makeClass was given J alone.
  setInterfaceTable(world, c, {j, i});
  setInterfaceTable(world, deep, {i});
  arrayOfA = world.makeArrayClass(a, ElementShift::kWord);
  arrayOfB = world.makeArrayClass(b, ElementShift::kWord);
  arrayOfI = world.makeArrayClass(i, ElementShift::kWord);
  arrayOfObject = world.makeArrayClass(object, ElementShift::kWord);
  arrayOfInt = world.makeArrayClass(world.makePrimitiveClass(ElementShift::kWord),
                                    ElementShift::kWord);
  for (Address cls : {object, a, b, c, deep}) instances.push_back(w.heap.newObject(cls));
  for (Address cls : {arrayOfA, arrayOfB, arrayOfI, arrayOfObject, arrayOfInt}) {
    // Length 2 makes index 2 the first one out of bounds.
    instances.push_back(w.heap.newArray(2, cls));
  }
  classes = {object, i, j, k, a, b, c, deep, arrayOfA, arrayOfB, arrayOfI, arrayOfObject,
             arrayOfInt};
}

std::vector<ArrayStoreCase> arrayStoreCases(const TypeHierarchy& h, const KernelClasses& classes) {
  // These positions follow the order in which the constructor fills instances: five plain objects,
  // then A[], B[], I[], Object[] and int[].
  Address arrayOfA = h.instances[5], arrayOfI = h.instances[7], objects = h.instances[8];
  Address object = h.instances[0], a = h.instances[1], b = h.instances[2], c = h.instances[3];
  // The rows also fix the order of the checks: a wrong type at index 5 raises the store exception,
  // so the type is tested before the index.
  return {
      {"same class", arrayOfA, 0, a, 0},
      {"subclass", arrayOfA, 1, b, 0},
      {"null value", arrayOfA, 1, 0, 0},
      {"anything into Object[]", objects, 1, c, 0},
      {"implementor into I[]", arrayOfI, 1, c, 0},
      {"non-implementor into I[]", arrayOfI, 0, object, classes.arrayStoreException},
      {"wrong type", arrayOfA, 0, c, classes.arrayStoreException},
      {"wrong type and bad index", arrayOfA, 5, c, classes.arrayStoreException},
      {"index at length", arrayOfA, 2, b, classes.arrayIndexOutOfBoundsException},
      {"negative index", arrayOfA, -1, 0, classes.arrayIndexOutOfBoundsException},
      {"Object[] checks its index", objects, 2, c, classes.arrayIndexOutOfBoundsException},
      {"null array", 0, 0, b, classes.nullPointerException},
  };
}

}  // namespace brevanic::kernel::testing
