// Transforms, quaternions and picking against numpy (math_reference.py), and keyframe
// sampling against hand values: interpolation kinds, the valid range, looping.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "m3g/animation.h"
#include "m3g/picking.h"

using namespace brevanic::m3g;

namespace {

std::vector<std::vector<float>> reference() {
  FILE* p = popen(PYTHON " " TEST_SOURCE_DIR "/math_reference.py", "r");
  std::vector<std::vector<float>> lines;
  char line[4096];
  while (p != nullptr && std::fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::vector<float> values;
    float v;
    while (in >> v) values.push_back(v);
    lines.push_back(values);
  }
  if (p != nullptr) pclose(p);
  return lines;
}

void expectNear(const float* actual, const std::vector<float>& expected, float tolerance) {
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

}  // namespace

TEST(M3gMath, AgreesWithNumpy) {
  const auto expected = reference();
  ASSERT_EQ(expected.size(), 4u);
  Ref<Group> g(new Group);
  g->translation = {1, 2, 3};
  g->setOrientation(30, 1, 1, 0);
  g->scale = {2, 0.5f, 1};
  Mat4 m = Mat4::identity();
  m.at(0, 1) = 0.2f, m.at(0, 3) = 0.5f, m.at(1, 2) = 0.3f, m.at(2, 0) = 0.1f, m.at(2, 3) = -1;
  g->setMatrix(m);
  const Mat4 composite = g->compositeTransform();
  expectNear(composite.m, expected[0], 1e-5f);
  Mat4 inverse;
  ASSERT_TRUE(composite.inverse(inverse));
  expectNear(inverse.m, expected[1], 1e-5f);

  const Quat q = slerp(Quat::fromAxisAngle(20, 0, 0, 1), Quat::fromAxisAngle(140, 0, 1, 1), 0.3f);
  const float qv[4] = {q.x, q.y, q.z, q.w};
  expectNear(qv, expected[2], 1e-5f);

  // One triangle as a mesh: the pick distance along the ray.
  const std::int16_t pos[9] = {-1, -1, -5, 2, -1, -5, 0, 2, -4};
  Ref<VertexArray> positions(new VertexArray(3, 3, 2));
  positions->setShorts(0, 3, pos, 9);
  Ref<VertexBuffer> vb(new VertexBuffer);
  const float bias[3] = {0, 0, 0};
  vb->setPositions(positions.get(), 1, bias);
  const std::int32_t lengths[1] = {3};
  Ref<IndexBuffer> ib(new IndexBuffer(0, lengths, 1));
  Ref<Appearance> a(new Appearance);
  Ref<PolygonMode> noCulling(new PolygonMode);
  noCulling->setCulling(PolygonMode::kCullNone);
  a->polygonMode = noCulling;
  Ref<Mesh> mesh(new Mesh(vb.get(), {ib.get()}, {a.get()}));
  Ref<Group> root(new Group);
  root->addChild(mesh.get());
  Ref<RayIntersection> hit(new RayIntersection);
  ASSERT_TRUE(pickRay(root.get(), -1, {0.2f, 0.1f, 1}, {0.01f, -0.02f, -1}, hit.get()));
  EXPECT_NEAR(hit->distance, expected[3][0], 1e-4f);
  EXPECT_EQ(hit->intersected.get(), mesh.get());
  // The same ray pointing away hits nothing.
  EXPECT_FALSE(pickRay(root.get(), -1, {0.2f, 0.1f, 1}, {0, 0, 1}, nullptr));
}

TEST(M3gAnimation, KeyframesAtKeyTimes) {
  struct Case {
    int interpolation, repeat;
    float time, value;
  };
  // Keys (0: 0), (1000: 10), (2000: 30); a looping sequence lasts 4000.
  const Case cases[] = {
      {KeyframeSequence::kLinear, KeyframeSequence::kConstant, -50, 0},
      {KeyframeSequence::kLinear, KeyframeSequence::kConstant, 250, 2.5f},
      {KeyframeSequence::kLinear, KeyframeSequence::kConstant, 1500, 20},
      {KeyframeSequence::kLinear, KeyframeSequence::kConstant, 9000, 30},
      {KeyframeSequence::kStep, KeyframeSequence::kConstant, 999, 0},
      {KeyframeSequence::kStep, KeyframeSequence::kConstant, 1000, 10},
      {KeyframeSequence::kLinear, KeyframeSequence::kLoop, 5250, 15},     // 1250 of the next round
      {KeyframeSequence::kLinear, KeyframeSequence::kLoop, 3000, 15},     // halfway from 30 back to 0
      {KeyframeSequence::kLinear, KeyframeSequence::kLoop, -1000, 15},
      {KeyframeSequence::kSpline, KeyframeSequence::kConstant, 1000, 10},  // splines meet their keys
  };
  const float values[3] = {0, 10, 30};
  const int times[3] = {0, 1000, 2000};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interpolation << " " << c.repeat << " at " << c.time);
    Ref<KeyframeSequence> k(new KeyframeSequence(3, 1, c.interpolation));
    for (int i = 0; i < 3; ++i) k->setKeyframe(i, times[i], &values[i], 1);
    k->setRepeatMode(c.repeat);
    k->setDuration(4000);
    float out = -1;
    k->sample(c.time, &out);
    EXPECT_NEAR(out, c.value, 1e-4f);
  }
  // A valid range of the last two keys only.
  Ref<KeyframeSequence> k(new KeyframeSequence(3, 1, KeyframeSequence::kLinear));
  for (int i = 0; i < 3; ++i) k->setKeyframe(i, times[i], &values[i], 1);
  k->setValidRange(1, 2);
  float out = -1;
  k->sample(0, &out);
  EXPECT_EQ(out, 10);
}

TEST(M3gAnimation, ControllersWeighAndTimeTracks) {
  // Two tracks on one light's intensity, weights 1 and 3: the blend is their weighted sum.
  Ref<Light> light(new Light);
  auto track = [&](float value, float weight, int start, int end) {
    Ref<KeyframeSequence> k(new KeyframeSequence(1, 1, KeyframeSequence::kLinear));
    k->setKeyframe(0, 0, &value, 1);
    k->setDuration(100);
    Ref<AnimationTrack> t(new AnimationTrack(k.get(), kPropIntensity));
    Ref<AnimationController> c(new AnimationController);
    c->setWeight(weight);
    c->setActiveInterval(start, end);
    t->setController(c.get());
    light->addAnimationTrack(t.get());
  };
  track(2, 1, 0, 0);
  track(1, 3, 100, 200);
  light->animate(50);
  EXPECT_NEAR(light->intensity, 2, 1e-6f);  // the second is not active yet
  light->animate(150);
  EXPECT_NEAR(light->intensity, 2 + 3, 1e-6f);
  // Controller time: speed 2 from world time 1000 at sequence time 10.
  Ref<AnimationController> c(new AnimationController);
  c->setPosition(10, 1000);
  c->setSpeed(2, 1000);
  EXPECT_FLOAT_EQ(c->position(1500), 1010);
}

TEST(M3gAnimation, SplinesAndSquadKeepTheirSpeedAcrossUnevenKeys) {
  // Keys spaced unevenly and turning by uneven amounts: a spline (and a squad path of
  // rotations) meets every key and has the same velocity in time just before and after it;
  // a slerp path would turn a corner at each key.
  const int times[4] = {0, 300, 1500, 2000};
  const Quat rotations[4] = {Quat::fromAxisAngle(0, 0, 0, 1), Quat::fromAxisAngle(40, 0, 0, 1),
                             Quat::fromAxisAngle(100, 1, 1, 0), Quat::fromAxisAngle(170, 0, 1, 0.3f)};
  const float points[4][4] = {{0, 0, 0, 0}, {1, 4, -2, 0}, {5, 1, 0, 0}, {2, -3, 6, 0}};
  for (const int interpolation : {KeyframeSequence::kSpline, KeyframeSequence::kSquad})
    for (const int repeat : {KeyframeSequence::kConstant, KeyframeSequence::kLoop}) {
      SCOPED_TRACE(testing::Message() << interpolation << " " << repeat);
      const bool squad = interpolation == KeyframeSequence::kSquad;
      const int components = squad ? 4 : 3;
      Ref<KeyframeSequence> k(new KeyframeSequence(4, components, interpolation));
      for (int i = 0; i < 4; ++i) {
        const float q[4] = {rotations[i].x, rotations[i].y, rotations[i].z, rotations[i].w};
        k->setKeyframe(i, times[i], squad ? q : points[i], components);
      }
      k->setRepeatMode(repeat);
      k->setDuration(2600);
      auto at = [&](float t) {
        float v[4] = {0, 0, 0, 0};
        k->sample(t, v);
        return Quat{v[0], v[1], v[2], v[3]};
      };
      // The move from time t to t + h: the difference, or the rotation's angle times its axis.
      auto move = [&](float t, float h) {
        const Quat a = at(t), b = at(t + h);
        if (!squad) return Vec3{b.x - a.x, b.y - a.y, b.z - a.z};
        return (a.conjugate() * (a.dot(b) < 0 ? b.negated() : b)).log() * 2;
      };
      // The velocity at t seen from one side (h > 0 after, h < 0 before), to second order.
      auto velocity = [&](float t, float h) { return (move(t, h) * 4 - move(t, 2 * h)) * (1 / (2 * h)); };
      for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "key " << i);
        const Quat v = at(static_cast<float>(times[i]));
        const float* expected = squad ? &rotations[i].x : points[i];
        const float sign = squad && v.dot(rotations[i]) < 0 ? -1.0f : 1.0f;
        for (int c = 0; c < components; ++c) EXPECT_NEAR((&v.x)[c] * sign, expected[c], 1e-4f) << c;
        const bool interior = i > 0 && i < 3;
        if (!interior && repeat == KeyframeSequence::kConstant) continue;
        const float t = static_cast<float>(times[i]) + (i == 0 ? 2600.0f : 0.0f);
        const Vec3 before = velocity(t, -1), after = velocity(t, 1);
        const float scale = std::max(before.length(), after.length());
        ASSERT_GT(scale, 0);
        EXPECT_LT((before - after).length(), 0.02f * scale)
            << before.x << " " << before.y << " " << before.z << " against " << after.x << " "
            << after.y << " " << after.z;
      }
    }
}

TEST(M3gAnimation, AlignTurnsZToItsTargetAndYAsNearAsItCan) {
  // A node whose Z axis aims at another node's origin and whose Y axis follows that node's
  // Y axis as far as it can while staying perpendicular to Z.
  Ref<Group> root(new Group);
  Ref<Group> target(new Group), node(new Group);
  target->translation = {3, 4, -5};
  target->setOrientation(30, 0, 0, 1);
  node->translation = {1, 1, 1};
  root->addChild(target.get());
  root->addChild(node.get());
  node->setAlignment(target.get(), Node::kOrigin, target.get(), Node::kYAxis);
  node->align(nullptr);
  const Mat4 r = node->orientation.matrix();
  const Vec3 x{r.at(0, 0), r.at(1, 0), r.at(2, 0)}, y{r.at(0, 1), r.at(1, 1), r.at(2, 1)},
      z{r.at(0, 2), r.at(1, 2), r.at(2, 2)};
  const Vec3 wantZ = Vec3{2, 3, -6}.normalized();
  const Vec3 targetY{-0.5f, std::sqrt(3.0f) / 2, 0};  // Y turned by 30 degrees about Z
  const Vec3 wantY = (targetY - wantZ * targetY.dot(wantZ)).normalized();
  for (auto [actual, expected] : {std::pair{z, wantZ}, {y, wantY}, {x, wantY.cross(wantZ)}})
    EXPECT_LT((actual - expected).length(), 1e-5f)
        << actual.x << " " << actual.y << " " << actual.z << " against " << expected.x << " " << expected.y << " " << expected.z;
}
