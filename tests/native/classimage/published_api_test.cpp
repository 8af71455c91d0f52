// The comparison of the built API with the declared list: extras and gaps named line by
// line, constants compared by value, overrides and inherited members no difference, and a
// malformed list refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "published_api.h"

namespace {

using namespace brevanic::tools::image;

// A parse failure is recorded with the reader's message but does not stop the caller: whatever the
// vector holds is still returned and compared, so one broken literal can fail twice.
std::vector<ApiLine> list(const std::string& text) {
  std::vector<ApiLine> lines;
  std::string error;
  EXPECT_TRUE(readApiList(text, lines, error)) << error;
  return lines;
}

// Member lines belong to the class line above them. The text ends with a newline inside p.Derived,
// so a case that appends a member line adds it to p.Derived, not p.Base. Another class at the end,
// or a missing final newline, would break those cases.
const char* kBase =
    "public class p.Base extends java.lang.Object\n"
    "    public <init> ()V\n"
    "    public static final LIMIT I = 3\n"
    "    public run ()V\n"
    "public class p.Derived extends p.Base\n"
    "    public <init> ()V\n";

TEST(PublishedApi, DifferencesNamedLineByLine) {
  struct Case {
    const char* what;
    std::string built;
    // Compared as a whole vector, so order counts: the changed LIMIT yields the extra (4) first
    // and then the gap (3).
    std::vector<std::string> messages;
  };
  const std::string base = kBase;
  const Case cases[] = {
      {"the same", base, {}},
      {"an extra member", base + "    public static openInternal (Ljava/lang/String;Z)V\n",
       {"not in the published API: p.Derived: public static openInternal (Ljava/lang/String;Z)V"}},
      {"a constant's value",
       "public class p.Base extends java.lang.Object\n    public <init> ()V\n"
       "    public static final LIMIT I = 4\n    public run ()V\n"
       "public class p.Derived extends p.Base\n    public <init> ()V\n",
       {"not in the published API: p.Base: public static final LIMIT I = 4",
        "published but not built: p.Base: public static final LIMIT I = 3"}},
      {"an override of a published member", base + "    public final run ()V\n", {}},
      {"a static member over an instance one", base + "    public static run ()V\n",
       {"not in the published API: p.Derived: public static run ()V"}},
      {"a constructor is never inherited",
       "public class p.Base extends java.lang.Object\n    public <init> ()V\n"
       "    public static final LIMIT I = 3\n    public run ()V\n"
       "public class p.Derived extends p.Base\n",
       {"published but not built: p.Derived: public <init> ()V"}},
      {"a class the list lacks", base + "public class p.Door extends java.lang.Object\n",
       {"not in the published API: p.Door: public class p.Door extends java.lang.Object"}},
  };
  for (const Case& c : cases) {
    // Argument order sets the direction: the first list is what was built, the second what is
    // published. Swapped, an extra member would be reported as a gap.
    EXPECT_EQ(compareApi(list(c.built), list(kBase)), c.messages) << c.what;
  }
  // A member the list declares again in a subclass is satisfied by the inherited one.
  EXPECT_TRUE(compareApi(list(kBase), list(base + "    public run ()V\n")).empty());
}

TEST(PublishedApi, MalformedListRefused) {
  std::vector<ApiLine> lines;
  std::string error;
  EXPECT_FALSE(readApiList("    public run ()V\n", lines, error));
  EXPECT_EQ(error, "line 1: a member line before any class line");
  EXPECT_FALSE(readApiList("# comment\nclass p.A\n", lines, error));
  EXPECT_EQ(error, "line 2: a class line must read \"public ... class|interface NAME ...\"");
}

}  // namespace
