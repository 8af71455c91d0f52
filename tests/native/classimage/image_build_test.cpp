// The image builder's output depends on its inputs alone.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "image_classes.h"
#include "image_writer.h"
#include "layout/class_layout.h"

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

TEST(ImageBuild, CodeIsSplitIntoRegionsBetweenMethods) {
  constexpr std::uint32_t kLimit = 256;
  ClassInputs inputs;
  inputs.platform = {PLATFORM_CLASSES};
  ImageClasses classes;
  std::vector<std::string> errors;
  ASSERT_TRUE(classes.load(inputs, errors));
  ImageOutput output = ImageWriter(classes, kLimit).write();
  std::istringstream lines(output.listing);
  std::string region, symbol, name;
  unsigned offset = 0, size = 0;
  std::set<std::string> regions;
  int methods = 0;
  while (lines >> region >> std::hex >> offset >> std::dec >> size >> symbol >> name) {
    // Only a method that begins its region may take it past the limit.
    bool first = regions.insert(region).second;
    EXPECT_TRUE(first || offset + size <= kLimit) << symbol;
    ++methods;
  }
  EXPECT_GT(methods, 0);
  EXPECT_GT(regions.size(), 1u);
  // The labels of the assembly, gathered in one pass (the image has thousands of regions).
  std::set<std::string> labels;
  std::istringstream assembly(output.assembly);
  for (std::string line; std::getline(assembly, line);) {
    if (!line.empty() && line.back() == ':') labels.insert(line.substr(0, line.size() - 1));
  }
  for (const std::string& r : regions) {
    EXPECT_TRUE(labels.count(r)) << r;
  }
  for (std::size_t r = 0; r < regions.size(); ++r) {
    EXPECT_TRUE(labels.count("ci_codemap_" + std::to_string(r))) << r;
  }
}

// The words that follow a label in the assembly, as written (".word 0x..." or a symbol).
std::vector<std::string> wordsAfter(const std::string& assembly, const std::string& label,
                                    std::size_t count) {
  std::vector<std::string> words;
  std::size_t at = assembly.find("\n" + label + ":\n");
  if (at == std::string::npos) return words;
  std::istringstream lines(assembly.substr(at + label.size() + 3));
  std::string directive, value;
  while (words.size() < count && lines >> directive >> value) {
    if (directive == ".word") words.push_back(value);
  }
  return words;
}

TEST(ImageBuild, ProgramClassesAreVisibleAndInitialisedLazily) {
  namespace f = brevanic::kernel::class_flags;
  ClassInputs inputs;
  inputs.platform = {PLATFORM_CLASSES};
  inputs.program = {INIT_ORDER_CLASSES};
  ImageOutput output = build(inputs);
  std::vector<std::string> record = wordsAfter(output.assembly, "ci_class_initorder_A", 15);
  ASSERT_EQ(record.size(), 15u);
  const std::uint32_t flags = std::stoul(record[3], nullptr, 16);
  EXPECT_EQ(flags & (f::kVisibleByName | f::kLoaded | f::kInitNotFailed),
            f::kVisibleByName | f::kLoaded | f::kInitNotFailed);
  EXPECT_EQ(flags & (f::kInitStarted | f::kInitialized | f::kNoInitCheck | f::kNamed), 0u);
  // Member records of every member: the constructor, the initialiser and the field.
  EXPECT_EQ(std::stoul(record[14], nullptr, 16), (1u << 16) | 2u);
  // Only the platform's initialisers run at start-up.
  std::size_t list = output.assembly.find("\nci_static_initializers:\n");
  ASSERT_NE(list, std::string::npos);
  EXPECT_EQ(output.assembly.find("initorder", list), std::string::npos);
}

// The internals of PIM and TLS are initialised on first use: no start-up initialiser of
// theirs, hidden by name all the same; one visible by name (TLS's connection classes, or
// FieldTables when asked for) and its superclasses are initialised at start-up.
TEST(ImageBuild, PlatformInternalsInitialisedOnFirstUse) {
  namespace f = brevanic::kernel::class_flags;
  ClassInputs inputs;
  inputs.platform = {PLATFORM_CLASSES};
  const struct {
    std::vector<std::string> visible;
    const char* name;
    bool onUse;
    bool hasInitializer;
  } cases[] = {
      {{}, "com_vorx_pim_FieldTables", true, true},
      {{}, "com_vorx_tls_CipherSuite", true, true},
      {{}, "com_vorx_tls_SslConnectionImpl", false, false},    // visible by name
      {{}, "com_vorx_tls_SslStreamConnection", false, false},  // its superclass
      {{"com.vorx.pim.FieldTables"}, "com_vorx_pim_FieldTables", false, true},
  };
  for (const auto& c : cases) {
    inputs.visibleNames = c.visible;
    ImageOutput output = build(inputs);
    std::vector<std::string> record = wordsAfter(output.assembly, std::string("ci_class_") + c.name, 4);
    ASSERT_EQ(record.size(), 4u) << c.name;
    const std::uint32_t flags = std::stoul(record[3], nullptr, 16);
    EXPECT_EQ(flags & (f::kLoaded | f::kInitNotFailed), f::kLoaded | f::kInitNotFailed) << c.name;
    EXPECT_EQ((flags & (f::kInitialized | f::kNoInitCheck)) == 0, c.onUse) << c.name;
    const std::size_t list = output.assembly.find("\nci_static_initializers:\n");
    ASSERT_NE(list, std::string::npos);
    const std::string initializers =
        output.assembly.substr(list, output.assembly.find(":\n", list + 25) - list);
    EXPECT_NE(initializers.find("javax_microedition_pim_PIM___5clinit"), std::string::npos);
    if (c.hasInitializer)
      EXPECT_EQ(initializers.find(std::string(c.name) + "___5clinit") == std::string::npos, c.onUse)
          << c.name;
  }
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
