// Start-up order of the static initialisers over a fixture whose initialisers depend on each
// other in an order the class table does not follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image_classes.h"
#include "image_writer.h"

namespace {

using namespace brevanic::tools::image;

TEST(InitOrder, SystemFirstThenDependenciesBeforeDependents) {
  ImageClasses classes;
  ClassInputs inputs;
  inputs.platform = {PLATFORM_CLASSES, INIT_ORDER_CLASSES};
  std::vector<std::string> errors;
  ASSERT_TRUE(classes.load(inputs, errors)) << (errors.empty() ? "" : errors[0]);
  ImageWriter writer(classes);
  ImageOutput output = writer.write();

  std::vector<std::string> order;
  for (const auto* c : writer.initOrder().classes) order.push_back(c->name);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[0], "java.lang.System");
  auto at = [&](const char* name) {
    auto it = std::find(order.begin(), order.end(), name);
    EXPECT_NE(it, order.end()) << name;
    return it - order.begin();
  };
  struct Before {
    const char* first;
    const char* then;
  };
  const Before cases[] = {
      {"initorder.C", "initorder.B"},     // invokestatic
      {"initorder.B", "initorder.A"},     // getstatic
      {"initorder.E", "initorder.D"},     // new
      {"initorder.Super", "initorder.Sub"},  // superclass
  };
  for (const Before& c : cases) EXPECT_LT(at(c.first), at(c.then)) << c.first << " " << c.then;
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "listed twice";

  // The F/G cycle is broken and reported.
  ASSERT_EQ(writer.initOrder().cycles.size(), 1u);
  EXPECT_NE(writer.initOrder().cycles[0].find("initorder.F"), std::string::npos);
  EXPECT_NE(writer.initOrder().cycles[0].find("initorder.G"), std::string::npos);
  EXPECT_EQ(output.warnings.size(), 1u);
}

}  // namespace
