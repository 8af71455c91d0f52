// The image builder's output depends on its inputs alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_classes.h"
#include "image_writer.h"

namespace {

using namespace brevanic::tools::image;

ImageOutput build(const ClassInputs& inputs) {
  ImageClasses classes;
  std::vector<std::string> errors;
  EXPECT_TRUE(classes.load(inputs, errors)) << (errors.empty() ? "" : errors[0]);
  return ImageWriter(classes).write();
}

TEST(ImageBuild, TwoBuildsWriteTheSameImage) {
  ClassInputs inputs;
  inputs.platform = {PLATFORM_CLASSES};
  inputs.program = {INIT_ORDER_CLASSES};
  ImageOutput first = build(inputs), second = build(inputs);
  EXPECT_EQ(first.assembly, second.assembly);
  EXPECT_EQ(first.layoutHeader, second.layoutHeader);
  EXPECT_EQ(first.listing, second.listing);
  EXPECT_EQ(first.stubs, second.stubs);
}

TEST(ImageBuild, MissingClassesAreReported) {
  ClassInputs inputs;
  inputs.platform = {INIT_ORDER_CLASSES};  // without java.lang.Object and the rest
  ImageClasses classes;
  std::vector<std::string> errors;
  EXPECT_FALSE(classes.load(inputs, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("class not found"), std::string::npos) << errors[0];
}

}  // namespace
