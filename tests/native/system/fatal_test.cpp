/*
 * Checks the texts written for fatal errors and failed assertions, first as plain strings, then in
 * death tests, which run the failing statement in a child process.
 */
#include "system/fatal.h"

#include <gtest/gtest.h>

#include <string>

namespace brevanic::system {
namespace {

TEST(FatalError, TextIsPrefixedLatin1CutAt1005Characters) {
  EXPECT_EQ(fatalErrorText(u"heap exhausted"), u"OPL_os_fatalError: heap exhausted");
  // The length of 6 keeps the zero unit inside the string. The euro sign and the zero become
  // question marks, while U+00FF still fits Latin-1.
  EXPECT_EQ(fatalErrorText(std::u16string(u"a\u20ACb\0c\u00FF", 6)), u"OPL_os_fatalError: a?b?c\u00FF");
  EXPECT_EQ(fatalErrorText(std::u16string(2000, u'm')),
            u"OPL_os_fatalError: " + std::u16string(1005, u'm'));
}

TEST(FatalErrorDeathTest, EndsTheProcessAfterWritingTheText) {
  EXPECT_EXIT(OPL_os_fatalError(u"no way on"), ::testing::ExitedWithCode(1),
              "OPL_os_fatalError: no way on");
}

TEST(Assertion, TextNamesFileLineAndExpression) {
  EXPECT_EQ(assertionText("heap.cpp", 42, "d != (0)"),
            u"\r\n*** ASSERTION FAILED in heap.cpp(42):\r\nd != (0)\r\n");
}

TEST(AssertionDeathTest, FailedAssertionTrapsAfterWritingTheText) {
  const int two = 2;
  BREVANIC_ASSERT(two == 2);
  EXPECT_DEATH(BREVANIC_ASSERT(two + 1 == 2),
               "\\*\\*\\* ASSERTION FAILED in .*fatal_test\\.cpp\\([0-9]+\\):\r\ntwo \\+ 1 == 2\r\n");
}

}  // namespace
}  // namespace brevanic::system
