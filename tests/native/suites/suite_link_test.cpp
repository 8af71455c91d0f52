// Suite classes from a JAR made by OpenJDK's jar, linked and verified on the target against
// views of the linked class image's own records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/link/linker.h"
#include "compiler/verify/linked_class.h"
#include "image_layout.h"
#include "layout/class_layout.h"
#include "suites/image_views.h"
#include "suites/suite_class_source.h"

namespace brevanic::suites {
namespace {

using compiler::link::ImageClassView;
using compiler::link::LinkClass;
using compiler::link::MethodDesc;

std::string text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Walks the methods in order and turns each nameValue back into bytes through the name tables,
// passing over a value that has no name. The result points into the caller's vector, so it lasts
// only as long as that vector is left unchanged; it is null when no method matches.
const MethodDesc* methodNamed(const compiler::names::NameTables& names,
                              const std::vector<MethodDesc>& methods, std::string_view name) {
  for (const MethodDesc& m : methods) {
    auto bytes = names.methodNames.name(m.nameValue);
    if (bytes && text(*bytes) == name) return &m;
  }
  return nullptr;
}

TEST(ImageViews, ViewsCarryTheImageRecords) {
  ImageViews image(ci_header);
  auto names = image.nameTables();

  ImageClassView object, vector, ints, absent;
  ASSERT_TRUE(image.view("java.lang.Object", object));
  EXPECT_TRUE(object.superName.empty());
  const MethodDesc* hashCode = methodNamed(*names, object.methods, "hashCode");
  ASSERT_NE(hashCode, nullptr);
  EXPECT_EQ(hashCode->slot, int(kernel::kSlotHashCode));
  EXPECT_TRUE(hashCode->defined);

  ASSERT_TRUE(image.view("java.util.Vector", vector));
  EXPECT_EQ(vector.superName, "java.lang.Object");
  EXPECT_GE(vector.index, kernel::kImageClassIndexBase);
  // Vector adds virtual methods to those it inherits, so its table must be longer than Object's.
  EXPECT_GT(vector.virtualSlots, object.virtualSlots);
  EXPECT_NE(methodNamed(*names, vector.methods, "addElement"), nullptr);

  // An array class gives the name of its element type; a class the image does not hold makes view
  // return false.
  ASSERT_TRUE(image.view("[I", ints));
  EXPECT_EQ(ints.elementName, "int");
  EXPECT_FALSE(image.view("suite.Main", absent));
}

// Members are built in declaration order and the later ones use the earlier: source takes jar and
// image, and linker takes the tables that names points to. With linker declared above names, the
// constructor would dereference a pointer not yet set.
class SuiteLink : public ::testing::Test {
 protected:
  SuiteLink()
      : jar(JarFile::openPath(SUITE_JAR)),
        image(ci_header),
        names(image.nameTables()),
        source(jar, image),
        linker(*names, source, {compiler::link::IndexMode::RunTime}) {}

  const MethodDesc* own(const LinkClass& c, std::string_view name) {
    return methodNamed(*names, c.methods, name);
  }

  JarFile jar;
  ImageViews image;
  std::unique_ptr<compiler::names::NameTables> names;
  SuiteClassSource source;
  compiler::link::Linker linker;
};

TEST_F(SuiteLink, ASuiteSubclassOfAnImageClassLinksVerifiesAndDispatches) {
  auto counter = linker.lookupClass("suite.Counter");
  ASSERT_TRUE(counter.ok()) << counter.error().message;
  const LinkClass& c = **counter;
  EXPECT_LT(c.index, 0) << "a run-time class index";
  ASSERT_NE(c.super, nullptr);
  EXPECT_TRUE(c.super->image);
  EXPECT_EQ(c.super->name, "java.util.Vector");
  // The bound is a minimum, so padding around the new field does not fail it.
  EXPECT_GE(c.instanceSize, c.super->instanceSize + 4) << "bumps after Vector's fields";
  // An override takes the slot of the method it replaces and adds none.
  EXPECT_EQ(own(c, "toString")->slot, int(kernel::kSlotToString));
  // New slots follow the image class's, in declaration order.
  EXPECT_EQ(own(c, "run")->slot, int(c.super->virtualSlots));
  // If Vector had 40 slots, run would get 40, bumps 41, and the class would have 42 in all.
  EXPECT_EQ(own(c, "bumps")->slot, int(c.super->virtualSlots) + 1);
  EXPECT_EQ(c.virtualSlots, c.super->virtualSlots + 2);

  compiler::verify::Verifier verifier;
  auto verified = compiler::verify::verifyLinkedClass(verifier, linker, c);
  EXPECT_TRUE(verified.ok()) << verified.error().message;

  auto dispatch = linker.buildDispatch(c);
  ASSERT_TRUE(dispatch.ok()) << dispatch.error().message;
  ASSERT_EQ(dispatch->slots.size(), c.virtualSlots);
  // This compares addresses: the table must point at the very MethodDesc held in c.methods, not at
  // a copy of it.
  EXPECT_EQ(dispatch->slots[kernel::kSlotToString], own(c, "toString"));
  auto runnable = std::find_if(dispatch->interfaces.begin(), dispatch->interfaces.end(),
                               [](const auto& g) { return g.interface->name == "java.lang.Runnable"; });
  ASSERT_NE(runnable, dispatch->interfaces.end());
  // Runnable's one method resolves to the class's own run, again compared by address.
  EXPECT_EQ(runnable->methods, std::vector<const MethodDesc*>{own(c, "run")});

  auto main = linker.lookupClass("suite.Main");
  ASSERT_TRUE(main.ok()) << main.error().message;
  verified = compiler::verify::verifyLinkedClass(verifier, linker, **main);
  EXPECT_TRUE(verified.ok()) << verified.error().message;
}

TEST_F(SuiteLink, AMissingClassFailsOnlyTheClassesThatNeedIt) {
  auto orphan = linker.lookupClass("suite.Orphan");
  ASSERT_FALSE(orphan.ok());
  EXPECT_EQ(orphan.error().kind, compiler::ErrorKind::NoClassDefFoundError);
  // With position 0, rfind can match only at the start, so this tests for a prefix and lets more
  // text follow it.
  EXPECT_EQ(orphan.error().message.rfind("class not found: suite.Gone", 0), 0u)
      << orphan.error().message;

  // The linker that has just failed is asked again, so this also shows that one failed lookup does
  // not spoil the next.
  auto guarded = linker.lookupClass("suite.Guarded");
  EXPECT_TRUE(guarded.ok()) << guarded.error().message;
}

TEST_F(SuiteLink, ASuiteCannotStandInForAnImageClassNorJoinAPlatformPackage) {
  const std::pair<const char*, bool> names[] = {
      {"java.lang.Evil", true},     {"javax.anything.At.All", true}, {"com.vorx.vm.Sneak", true},
      {"com.vorx.io.Sneak", true},  {"com.vorx.Sneak", false},       {"suite.Main", false},
      {"Unnamed", false},
      // Every class of this package is initialised on first use: still a platform package.
      {"com.vorx.pim.Sneak", true},
  };
  for (auto [name, system] : names) EXPECT_EQ(image.inSystemPackage(name), system) << name;

  std::vector<std::uint8_t> bytes;
  // The archive does hold this entry, so the refusals below come from its package and not from a
  // missing file.
  ASSERT_TRUE(jar.findEntry("com/vorx/vm/Sneak.class", false));
  EXPECT_FALSE(source.classBytes("com.vorx.vm.Sneak", bytes));
  EXPECT_FALSE(linker.lookupClass("com.vorx.vm.Sneak").ok());
  EXPECT_FALSE(source.classBytes("java.lang.Object", bytes));
  // The source refuses this name, yet the linker still finds the class, because it comes from the
  // image.
  auto object = linker.lookupClass("java.lang.Object");
  ASSERT_TRUE(object.ok());
  EXPECT_TRUE((*object)->image);
}

}  // namespace
}  // namespace brevanic::suites
