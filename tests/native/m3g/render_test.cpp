// The renderer against Mesa's OSMesa drawing the same scenes through OpenGL's fixed
// function (gl_oracle.cpp): crafted scenes for lighting, textures, fog and blending, and the
// sample files. Both images are written beside the test (m3g_<scene>_{engine,oracle}.png) to
// be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "gl_oracle.h"
#include "m3g/graphics3d.h"
#include "m3g_files.h"
#include "png_out.h"
#include "scenes.h"

using namespace brevanic::m3g;

namespace {

constexpr int kWidth = 240, kHeight = 320;

std::vector<std::uint16_t> engineRender(World* world, int width, int height) {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height, 0);
  Ref<Graphics3D> g(new Graphics3D);
  g->bindSurface(pixels.data(), width, height, width * 2, 0, 0, width, height);
  g->setTargetOptions(true, 0);
  g->renderWorld(world);
  g->releaseSurface();
  return pixels;
}

Ref<World> sampleWorld(const char* name, int time) {
  static std::vector<m3gtest::LoadResult> keep;
  keep.push_back(m3gtest::load(m3gtest::readFile(m3gtest::samplePath(name))));
  for (const auto& r : keep.back().roots)
    if (r->classIndex() == ClassIndex::kWorld) {
      r->animate(time);
      return Ref<World>(static_cast<World*>(r.get()));
    }
  return Ref<World>();
}

}  // namespace

TEST(M3gRender, MatchesTheOracle) {
  const std::vector<std::pair<const char*, std::function<Ref<World>()>>> scenes = {
      {"lit", m3gtest::litScene},
      {"textured", m3gtest::texturedScene},
      {"fogged", m3gtest::foggedScene},
      {"blended", m3gtest::blendedScene},
      {"morphed", [] { return m3gtest::morphedScene(0.6f); }},
      {"decals", [] { return m3gtest::decalScene(false); }},
      {"decals-parallel", [] { return m3gtest::decalScene(true); }},
      {"simple", [] { return sampleWorld("simple.m3g", 0); }},
      {"test", [] { return sampleWorld("test.m3g", 500); }},
      {"kitune-miko", [] { return sampleWorld("kitune-miko.m3g", 0); }},
  };
  for (const auto& [name, make] : scenes) {
    SCOPED_TRACE(name);
    Ref<World> world = make();
    ASSERT_TRUE(world);
    const auto engine = engineRender(world.get(), kWidth, kHeight);
    const auto oracle = m3gtest::oracleRender(world.get(), kWidth, kHeight);
    m3gtest::writePng565(std::string("m3g_") + name + "_engine.png", engine.data(), kWidth, kHeight);
    m3gtest::writePng565(std::string("m3g_") + name + "_oracle.png", oracle.data(), kWidth, kHeight);
    const double psnr = m3gtest::psnr565(engine, oracle);
    std::printf("%-12s PSNR %.1f dB\n", name, psnr);
    EXPECT_GE(psnr, 30.0);
  }
}

TEST(M3gRender, DrawsNothingOutsideItsClip) {
  // A 100 x 80 surface inside a larger block whose guard band must stay untouched; the clip
  // is smaller than the surface and the viewport larger than both.
  constexpr int kSurfaceW = 100, kSurfaceH = 80, kStride = 120, kGuard = 4000;
  constexpr std::uint16_t kCanary = 0xA5A5;
  std::vector<std::uint16_t> block(kGuard * 2 + kStride * kSurfaceH, kCanary);
  std::uint16_t* surface = block.data() + kGuard;
  Ref<World> world = m3gtest::litScene();
  Ref<Graphics3D> g(new Graphics3D);
  g->bindSurface(surface, kSurfaceW, kSurfaceH, kStride * 2, 20, 10, 50, 40);
  g->setTargetOptions(true, 0);
  g->setViewport(-60, -90, 300, 400);
  g->renderWorld(world.get());
  g->releaseSurface();
  int drawn = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const bool inSurface = i >= static_cast<std::size_t>(kGuard) && i < kGuard + kStride * kSurfaceH;
    const int x = static_cast<int>((i - kGuard) % kStride), y = static_cast<int>((i - kGuard) / kStride);
    const bool inClip = inSurface && x >= 20 && x < 70 && y >= 10 && y < 50;
    if (inClip) {
      drawn += block[i] != kCanary;
    } else {
      ASSERT_EQ(block[i], kCanary) << "written at " << x << "," << y;
    }
  }
  EXPECT_EQ(drawn, 50 * 40);
}

TEST(M3gRender, MorphWeightsZeroAndOneGiveBaseAndTarget) {
  // Weight 1 draws exactly the target; weight 0 exactly the base (a sphere whose target is
  // squashed, so the two differ everywhere it is drawn).
  const auto target = engineRender(m3gtest::morphedScene(1).get(), kWidth, kHeight);
  EXPECT_EQ(target, engineRender(m3gtest::morphedScene(0, true).get(), kWidth, kHeight));
  EXPECT_NE(target, engineRender(m3gtest::morphedScene(0).get(), kWidth, kHeight));
}

TEST(M3gRender, UnscaledSpriteMapsItsImageOneToOne) {
  // An 8 x 8 image as an unscaled sprite straight ahead: its texels land on the 8 x 8
  // pixels around the viewport's centre, in order; a crop of the right half flipped
  // (negative width) mirrors it into 4 x 8 pixels.
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < 64; ++i)
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(255 - i * 4), 128});
  Ref<Image2D> image(new Image2D(Image2D::kRgb, 8, 8, rgb.data(), rgb.size()));
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    Ref<World> world(new World);
    Ref<Camera> camera(new Camera);
    camera->setPerspective(60, 240.0f / 320.0f, 1, 100);
    world->addChild(camera.get());
    world->setActiveCamera(camera.get());
    Ref<Appearance> appearance(new Appearance);
    Ref<Sprite3D> sprite(new Sprite3D(false, image.get(), appearance.get()));
    if (mirrored) sprite->setCrop(8, 0, -4, 8);
    sprite->translation = {0, 0, -5};
    world->addChild(sprite.get());
    const auto pixels = engineRender(world.get(), kWidth, kHeight);
    const int w = mirrored ? 4 : 8, x0 = 120 - w / 2, y0 = 156;
    int wrong = 0, drawn = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint16_t p = pixels[y * kWidth + x];
        const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + 8;
        drawn += p != 0;
        if (!inside) continue;
        const int tx = mirrored ? 7 - (x - x0) : x - x0, i = (y - y0) * 8 + tx;
        const std::uint16_t expected = static_cast<std::uint16_t>(
            (rgb[i * 3] >> 3) << 11 | (rgb[i * 3 + 1] >> 2) << 5 | rgb[i * 3 + 2] >> 3);
        wrong += p != expected;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(drawn, w * 8);
  }
}
