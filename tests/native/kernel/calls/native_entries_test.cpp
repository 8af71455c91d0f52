// Natives called from compiled code through the trampoline (ARM only): both ways of
// throwing reach the calling method's handler, and a pending exception wins over the
// native's result.
#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/calls/call_in.h"
#include "kernel/calls/exception_support.h"
#include "kernel/calls/native_frame.h"
#include "kernel/calls/native_throw.h"
#include "kernel/strings/native_strings.h"
#include "layout/compiled_frame.h"
#include "layout/string_layout.h"
#include "layout/throwable_layout.h"

extern "C" {
// Only the first two entries are filled, by the test class's constructor. The labels are char
// arrays because just their addresses are used.
extern brevanic::kernel::ExceptionTableEntry fixture_outerTable[5];
extern char fixture_outer[], fixture_outerCall[], fixture_outerAfterCall[], fixture_handler1[];
extern char native_fixture_throwByCode[], native_fixture_pendingByName[];

std::uint32_t nativeFixtureThrowByCode(std::uint32_t code) {
  using namespace brevanic::kernel;
  // throwByCode does not return, so the lambda has no return statement and must state its result
  // type. guardedEntry turns the throw into the context's pending exception.
  return guardedEntry(currentContext(), [&]() -> std::uint32_t {
    throwByCode(static_cast<std::int32_t>(code));
  });
}

// Throws by the name in the String argument, if any, and answers 1234 all the same.
std::uint32_t nativeFixturePendingByName(std::uint32_t r0, std::uint32_t r1, std::uint32_t r2,
                                         std::uint32_t r3) {
  using namespace brevanic::kernel;
  NativeFrame<1> frame(currentContext(), r0, r1, r2, r3);
  return guardedEntry(currentContext(), [&]() -> std::uint32_t {
    // Unlike throwByCode, this call records the pending exception and returns, so control goes on
    // to the 1234 below. The second argument, 0, means no message.
    if (frame.referenceAt(0) != 0) throwNewByName(frame.referenceAt(0), 0);
    return 1234;
  });
}
}

namespace brevanic::kernel::testing {
namespace {

class NativeEntriesTest : public ::testing::Test {
 protected:
  NativeEntriesTest() {
    w.useJavaStack(64 * 1024, 4096);
    KernelClasses& c = w.classes;
    // newString needs both the char array class and the String class, so they are set up before a
    // test makes a string.
    c.charArray = w.world.makeArrayClass(w.world.makePrimitiveClass(ElementShift::kShort),
                                         ElementShift::kShort);
    // The last list gives the offsets of the reference fields, here 12 and 24.
    c.string = w.world.makeClass(class_flags::kImageClassState, sizeof(StringObject),
                                 w.world.objectClass(), {}, {12, 24});
    c.ioException = w.world.makeClass(class_flags::kImageClassState | class_flags::kThrowable,
                                      sizeof(ThrowableObject), w.exception);
    // The range runs from the call up to the label after it. A class of 0 matches any exception,
    // where a class record would limit the handler to that type.
    fixture_outerTable[0] = {addressOf(fixture_outerCall), addressOf(fixture_outerAfterCall),
                             addressOf(fixture_handler1), 0};
    fixture_outerTable[1] = ExceptionTableEntry{};
  }

  // fixture_outer calls the native with a0 and catches anything in handler 1.
  std::pair<std::uint32_t, Address> call(const char* native, std::uint32_t a0) {
    // The native's address travels as the fourth argument word, behind a0 and two unused zeros.
    // Nothing may escape fixture_outer, hence the check that thrown is 0.
    JavaCall c = callJava(w.context, addressOf(fixture_outer), {a0, 0, 0, addressOf(native)});
    EXPECT_EQ(c.thrown, 0u);
    // The 64-bit result carries two answers: the low word is the handler's number or the native's
    // own result, the high word the caught exception. A plain return of 1234 gives {1234, 0}, a
    // caught throw {1, exception}.
    return {static_cast<std::uint32_t>(c.result), static_cast<Address>(c.result >> 32)};
  }
  Address classOf(Address object) {
    return at<VTable>(at<ObjectHeader>(object)->classWord)->classRecord;
  }

  ExceptionWorld w;
};

TEST_F(NativeEntriesTest, ThrowsReachTheCallingMethod) {
  // Code 19 selects the ioException class which the constructor registered.
  auto [handler, thrown] = call(native_fixture_throwByCode, 19);
  EXPECT_EQ(handler, 1u);
  EXPECT_EQ(classOf(thrown), w.classes.ioException);

  EXPECT_EQ(call(native_fixture_pendingByName, 0), std::make_pair(1234u, Address{0}));
  // No class has this name, so the throw becomes a RuntimeException with the name as its message.
  auto [pendingHandler, pending] = call(native_fixture_pendingByName, newString(u"no.Such"));
  EXPECT_EQ(pendingHandler, 1u);  // not the native's 1234
  EXPECT_EQ(classOf(pending), w.runtimeException);
  EXPECT_EQ(stringCharacters(at<ThrowableObject>(pending)->detailMessage), u"no.Such");
}

}  // namespace
}  // namespace brevanic::kernel::testing
