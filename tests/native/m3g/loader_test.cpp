// The loader against the sample files: the objects it builds, counted by class, equal the
// objects an independent walk of the file's sections finds (m3g_walk.py); damaged files
// end with an error status and nothing loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "m3g/nodes.h"
#include "m3g_files.h"

using namespace brevanic::m3g;

namespace {

// File object type -> engine class.
const std::map<int, ClassIndex> kTypes = {
    {1, ClassIndex::kAnimationController}, {2, ClassIndex::kAnimationTrack},
    {3, ClassIndex::kAppearance},          {4, ClassIndex::kBackground},
    {5, ClassIndex::kCamera},              {6, ClassIndex::kCompositingMode},
    {7, ClassIndex::kFog},                 {8, ClassIndex::kPolygonMode},
    {9, ClassIndex::kGroup},               {10, ClassIndex::kImage2D},
    {11, ClassIndex::kTriangleStripArray}, {12, ClassIndex::kLight},
    {13, ClassIndex::kMaterial},           {14, ClassIndex::kMesh},
    {15, ClassIndex::kMorphingMesh},       {16, ClassIndex::kSkinnedMesh},
    {17, ClassIndex::kTexture2D},          {18, ClassIndex::kSprite3D},
    {19, ClassIndex::kKeyframeSequence},   {20, ClassIndex::kVertexArray},
    {21, ClassIndex::kVertexBuffer},       {22, ClassIndex::kWorld}};

// Runs the walking script on the file and parses one line of output: a total, read only to get
// past it, then items of the form type:count. "9:3" sets the count of kGroup to 3. Type 0 has no
// entry in kTypes and is skipped; another unknown type makes at() throw.
std::map<ClassIndex, int> walkCounts(const std::string& path) {
  const std::string command = "python3 " TEST_SOURCE_DIR "/m3g_walk.py " + path;
  FILE* p = popen(command.c_str(), "r");
  char line[4096] = {};
  std::fgets(line, sizeof line, p);
  pclose(p);
  std::istringstream in(line);
  int total;
  in >> total;
  std::map<ClassIndex, int> counts;
  std::string item;
  while (in >> item) {
    const int type = std::stoi(item.substr(0, item.find(':')));
    const int n = std::stoi(item.substr(item.find(':') + 1));
    if (type != 0) counts[kTypes.at(type)] = n;
  }
  return counts;
}

// The object goes into seen before its references are followed, so a shared object is counted once
// and a cycle ends the recursion.
void reach(Object3D* o, std::set<Object3D*>& seen) {
  if (o == nullptr || !seen.insert(o).second) return;
  std::vector<Object3D*> refs;
  o->references(refs);
  for (Object3D* r : refs) reach(r, seen);
}

}  // namespace

TEST(M3gLoader, SampleFilesHoldWhatTheirSectionsHold) {
  for (const char* name : {"simple.m3g", "test.m3g", "kitune-miko.m3g"}) {
    SCOPED_TRACE(name);
    const auto bytes = m3gtest::readFile(m3gtest::samplePath(name));
    ASSERT_FALSE(bytes.empty());
    // Counted before loading. The inner block destroys the results before the second count, so
    // equal numbers mean the loads left no object alive.
    const int before = liveObjectCount();
    {
      // Odd block sizes put section boundaries everywhere inside blocks.
      for (std::size_t block : {4096u, 333u}) {
        const auto result = m3gtest::load(bytes, block);
        ASSERT_EQ(result.status, kLoadOk);
        std::set<Object3D*> seen;
        for (const auto& r : result.roots) reach(r.get(), seen);
        std::map<ClassIndex, int> counts;
        for (Object3D* o : seen) ++counts[o->classIndex()];
        EXPECT_EQ(counts, walkCounts(m3gtest::samplePath(name)));
        EXPECT_TRUE(std::any_of(result.roots.begin(), result.roots.end(), [](const auto& r) {
          return r->classIndex() == ClassIndex::kWorld;
        }));
      }
    }
    EXPECT_EQ(liveObjectCount(), before);
  }
}

TEST(M3gLoader, DamagedFilesFailCleanly) {
  const auto good = m3gtest::readFile(m3gtest::samplePath("test.m3g"));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t status;
  };
  std::vector<Case> cases;
  // Flips bits with XOR, so a nonzero value is sure to change the byte. A status of 0 means that
  // no particular error is expected, just some error.
  auto damaged = [&](const char* what, std::size_t at, std::uint8_t value, std::int32_t status) {
    auto b = good;
    b[at] ^= value;
    cases.push_back({what, b, status});
  };
  damaged("identifier", 3, 0xFF, kLoadInvalidHeader);
  // Offsets written as 12 + n count from the end of the 12-byte identifier, the part load() feeds
  // by itself.
  damaged("checksum byte", 12 + 20, 0x01, kLoadInvalidChecksum);
  damaged("section length lies", 12 + 1, 0x40, 0);
  damaged("a byte deep inside", good.size() - 100, 0x55, kLoadInvalidChecksum);
  // The cuts run from inside the identifier, through its exact end, to deep in the data. The
  // sample must have at least 70000 bytes for the last one.
  for (std::size_t cut : {5u, 12u, 20u, 40u, 500u, 70000u})
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + cut), 0});
  cases.push_back({"empty", {}, 0});
  // Kept out of the cases because it has to succeed: load() still calls end() after the status for
  // data past the end.
  auto longer = good;
  longer.push_back(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = liveObjectCount();
    const auto result = m3gtest::load(c.bytes);
    if (c.status != 0) EXPECT_EQ(result.status, c.status);
    EXPECT_LT(result.status, kLoadOk);
    EXPECT_TRUE(result.roots.empty());
    EXPECT_EQ(liveObjectCount(), before);
  }
  // Data past the file's declared end is refused by the feed but the file itself loads.
  EXPECT_EQ(m3gtest::load(longer).status, kLoadOk);
}

TEST(M3gLoader, StopsForExternalReferences) {
  // A crafted file: a World whose Background's image is the reference "checker.png".
  const std::string dir = testing::TempDir() + "m3g_resources";
  const std::string command = std::string(PYTHON " " TEST_SOURCE_DIR "/../../java/midlets/make_m3g_resources.py ") + dir;
  // The script writes xref.m3g into dir, so a nonzero exit ends the test before the file is read.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto bytes = m3gtest::readFile(dir + "/xref.m3g");
  for (std::size_t block : {4096u, 1u}) {
    SCOPED_TRACE(block);
    Ref<Loader> loader(new Loader);
    ASSERT_EQ(loader->start(true), kLoadOk);
    std::size_t at = 0;
    int stops = 0;
    std::int32_t r = kLoadOk;
    while (at < bytes.size()) {
      const std::size_t n = std::min(block, bytes.size() - at);
      r = loader->feed(bytes.data() + at, n);
      // feed() answers with kLoadOk, a negative value, when it has taken the whole block. Zero or
      // more means it stopped at a reference after that many bytes.
      while (r >= 0) {
        ASSERT_NE(loader->pendingReference(), nullptr);
        EXPECT_EQ(*loader->pendingReference(), "checker.png");
        ++stops;
        // An 8 x 8 image made here takes the place of the named file; the width checked at the end
        // shows that the background received it.
        Ref<Image2D> image(new Image2D(Image2D::kRgb, 8, 8));
        loader->resolveReference(image.get());
        EXPECT_EQ(loader->pendingReference(), nullptr);
        // The rest of the block after the stop is fed again.
        r = loader->feed(bytes.data() + at + r, n - r);
      }
      ASSERT_EQ(r, kLoadOk);
      at += n;
    }
    // However small the blocks, the one reference must stop the load exactly once.
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(loader->end(), kLoadOk);
    ASSERT_EQ(loader->rootCount(), 1);
    auto* world = dynamic_cast<World*>(loader->root(0));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->background.get(), nullptr);
    EXPECT_EQ(world->background->image()->width(), 8);
    EXPECT_EQ(world->activeCamera()->parent(), world);
  }
  // An unresolved reference is a load that cannot end.
  Ref<Loader> loader(new Loader);
  loader->start(true);
  // The whole file goes in at once, the feed stops at the reference, and ending without resolving
  // it must give an error.
  EXPECT_GE(loader->feed(bytes.data(), bytes.size()), 0);
  EXPECT_LT(loader->end(), kLoadOk);
}
