/*
 * Checks instance tests, casts, interface lookup and array stores against one hand-built type
 * hierarchy. The first test runs each instance against each class and expects isInstanceOf and
 * checkCast to agree with the same matrix entry, a failed cast raising ClassCastException.
 * raisedClass turns a raised exception into its class, so that outcomes can be compared as plain
 * addresses.
 */
#include "kernel/classes/type_check.h"

#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "type_hierarchy.h"

namespace brevanic::kernel::testing {
namespace {

// The class of the exception `action` raises, or 0 when it raises none.
template <class Action>
Address raisedClass(Action action) {
  // Only JavaThrow is caught; another C++ exception passes through and fails the test.
  try {
    action();
  } catch (const JavaThrow& raised) {
    return classOf(raised.throwable);
  }
  return 0;
}

TEST(TypeCheckTest, InstanceOfMatrixOverClassesInterfacesAndArrays) {
  ExceptionWorld w;
  TypeHierarchy h(w);
  for (std::size_t row = 0; row < h.instances.size(); ++row) {
    for (std::size_t col = 0; col < h.classes.size(); ++col) {
      SCOPED_TRACE(::testing::Message() << "instance " << row << ", class " << col);
      bool expected = kInstanceMatrix[row][col] == '1';
      EXPECT_EQ(isInstanceOf(h.instances[row], h.classes[col]), expected);
      Address cast = h.instances[row];
      EXPECT_EQ(raisedClass([&] { checkCast(cast, h.classes[col]); }),
                expected ? 0 : w.classes.classCastException);
    }
  }
  // Null is an instance of no class, yet a cast lets it through and returns 0.
  for (Address cls : h.classes) {
    EXPECT_FALSE(isInstanceOf(0, cls));
    EXPECT_EQ(checkCast(0, cls), 0u);
  }
}

TEST(TypeCheckTest, InterfaceGroupIsFoundThroughTheChain) {
  ExceptionWorld w;
  TypeHierarchy h(w);
  Address c = h.instances[3];
  Address group = interfaceGroup(c, h.i);
  ASSERT_NE(group, 0u);
  EXPECT_EQ(at<InterfaceGroup>(group)->interfaceClass, h.i);
  EXPECT_NE(interfaceGroup(c, h.j), 0u);
  EXPECT_EQ(interfaceGroup(c, h.k), 0u);
  EXPECT_EQ(interfaceGroup(h.instances[0], h.i), 0u);
}

TEST(TypeCheckTest, ArrayStoreChecksTypeBeforeIndex) {
  ExceptionWorld w;
  TypeHierarchy h(w);
  for (const ArrayStoreCase& t : arrayStoreCases(h, w.classes)) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(raisedClass([&] { checkArrayStore(t.array, t.index, t.value); }), t.raised);
    // checkArrayStore also performs the store, so the element is read back when nothing was
    // raised.
    if (t.raised == 0) {
      EXPECT_EQ(wordAt(t.array + kArrayElementsOffset + 4 * t.index), t.value);
    }
  }
}

}  // namespace
}  // namespace brevanic::kernel::testing
