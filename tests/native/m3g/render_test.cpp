// The renderer against Mesa's OSMesa drawing the same scenes through OpenGL's fixed
// function (gl_oracle.cpp): crafted scenes for lighting, textures, fog and blending, and the
// sample files. Both images are written beside the test (m3g_<scene>_{engine,oracle}.png) to
// be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "gl_oracle.h"
#include "m3g/graphics3d.h"
#include "m3g/picking.h"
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

TEST(M3gRender, PickingMeetsScaledSpritesWhereTheyAreDrawn) {
  // A scaled sprite, stretched and off centre, in front of a quad: picking through the camera
  // at a pixel answers the sprite exactly where the engine drew it, the quad around it; an
  // unscaled sprite is never picked, nor any sprite by a bare ray.
  std::vector<std::uint8_t> rgb(8 * 8 * 3, 255);
  Ref<Image2D> image(new Image2D(Image2D::kRgb, 8, 8, rgb.data(), rgb.size()));
  Ref<World> world(new World);
  Ref<Camera> camera(new Camera);
  camera->setPerspective(60, 240.0f / 320.0f, 1, 100);
  camera->translation = {0.3f, 0, 0};
  world->addChild(camera.get());
  world->setActiveCamera(camera.get());
  Ref<Appearance> appearance(new Appearance);
  Ref<Sprite3D> sprite(new Sprite3D(true, image.get(), appearance.get()));
  sprite->translation = {-0.6f, 0.5f, -5};
  sprite->scale = {1.5f, 0.6f, 1};
  Ref<Sprite3D> unscaled(new Sprite3D(false, image.get(), appearance.get()));
  unscaled->translation = {1, -1.5f, -5};
  const std::uint8_t blue[16] = {0, 0, 200, 255, 0, 0, 200, 255, 0, 0, 200, 255, 0, 0, 200, 255};
  Ref<Appearance> quadLook(new Appearance);
  Ref<Mesh> quad = m3gtest::quadMesh(quadLook.get(), blue);
  quad->translation = {0, 0, -8};
  quad->scale = {3, 3, 1};
  for (Node* n : std::initializer_list<Node*>{sprite.get(), unscaled.get(), quad.get()}) world->addChild(n);
  const auto pixels = engineRender(world.get(), kWidth, kHeight);
  constexpr std::uint16_t kWhite = 0xFFFF;
  int spriteHits = 0, checked = 0;
  for (int y = 1; y + 1 < kHeight; y += 3)
    for (int x = 1; x + 1 < kWidth; x += 3) {
      // Pixels on an edge may go either way.
      const std::uint16_t p = pixels[y * kWidth + x];
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge |= pixels[(y + dy) * kWidth + x + dx] != p;
      if (edge) continue;
      Ref<RayIntersection> hit(new RayIntersection);
      const bool any = pickCamera(world.get(), -1, (x + 0.5f) / kWidth, (y + 0.5f) / kHeight, camera.get(), hit.get());
      const Node* picked = any ? hit->intersected.get() : nullptr;
      const bool inUnscaled = std::abs(x - 120 - 30) < 20 && y > 200;  // where the unscaled one is drawn
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      if (p == kWhite && !inUnscaled) {
        ASSERT_EQ(picked, sprite.get());
        ++spriteHits;
      } else if (p != 0 && p != kWhite) {
        ASSERT_EQ(picked, quad.get());
      } else if (p == 0) {
        ASSERT_EQ(picked, nullptr);
      }
      ++checked;
    }
  EXPECT_GT(spriteHits, 100);
  // At the sprite's centre: the middle of its image, at the depth of its centre.
  const Vec4 centre = camera->projection() * Vec4{-0.9f, 0.5f, -5, 1};
  Ref<RayIntersection> hit(new RayIntersection);
  ASSERT_TRUE(pickCamera(world.get(), -1, (centre.x / centre.w + 1) / 2, (1 - centre.y / centre.w) / 2,
                         camera.get(), hit.get()));
  EXPECT_EQ(hit->intersected.get(), sprite.get());
  EXPECT_NEAR(hit->s[0], 0.5f, 1e-3f);
  EXPECT_NEAR(hit->t[0], 0.5f, 1e-3f);
  EXPECT_NEAR(hit->distance, (5.0f - 1) / (100 - 1), 1e-4f);
  // A bare ray has no camera to size the sprite by: through the sprite's centre it meets the
  // quad behind it.
  ASSERT_TRUE(pickRay(world.get(), -1, {-0.6f, 0.5f, 0}, {0, 0, -1}, hit.get()));
  EXPECT_EQ(hit->intersected.get(), quad.get());
}
