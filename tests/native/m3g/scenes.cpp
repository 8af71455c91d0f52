/*
 * Builds small worlds in code, each aimed at one area of the renderer: lighting, texturing, fog,
 * blending, depth offset, morphing or sheer triangle count. A scene function starts from a world
 * that already has its camera and background, makes spheres or quads around an Appearance, places
 * them, adds lights where materials need them and returns the world. The functions share no
 * mutable state, so each call gives a fresh, independent scene.
 */
#include "scenes.h"

#include <cmath>
#include <vector>

using namespace brevanic::m3g;

namespace m3gtest {

namespace {

constexpr float kPi = 3.14159265f;

// A UV sphere of `rings` x `segments` quads as one triangle list of strips of 3, with
// normals and texture coordinates.
Ref<Mesh> sphere(int rings, int segments, Appearance* appearance, float radius = 1) {
  // Each ring repeats its first vertex at the end, because the seam needs texture coordinate 0 on
  // one side and 1 on the other at the same position. 16 rings of 24 segments give 17 * 25 = 425
  // vertices.
  const int n = (rings + 1) * (segments + 1);
  std::vector<std::int16_t> pos, nor, tex;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float th = kPi * r / rings, ph = 2 * kPi * s / segments;
      const float x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
      // Positions are stored as integers of at most 1000 in size, and the scale radius / 1000
      // given to setPositions brings them back to the radius.
      pos.insert(pos.end(), {static_cast<std::int16_t>(x * 1000), static_cast<std::int16_t>(y * 1000),
                             static_cast<std::int16_t>(z * 1000)});
      nor.insert(nor.end(), {static_cast<std::int16_t>(x * 32767), static_cast<std::int16_t>(y * 32767),
                             static_cast<std::int16_t>(z * 32767)});
      // 4096 stands for 1.0, undone by the 1 / 4096 scale below; with 24 segments, s = 6 gives
      // 1024, or 0.25.
      tex.insert(tex.end(), {static_cast<std::int16_t>(s * 4096 / segments),
                             static_cast<std::int16_t>(r * 4096 / rings)});
    }
  Ref<VertexArray> p(new VertexArray(n, 3, 2)), no(new VertexArray(n, 3, 2)), t(new VertexArray(n, 2, 2));
  p->setShorts(0, n, pos.data(), pos.size());
  no->setShorts(0, n, nor.data(), nor.size());
  t->setShorts(0, n, tex.data(), tex.size());
  Ref<VertexBuffer> vb(new VertexBuffer);
  const float bias[3] = {0, 0, 0};
  vb->setPositions(p.get(), radius / 1000.0f, bias);
  vb->setNormals(no.get());
  vb->setTexCoords(0, t.get(), 1 / 4096.0f, bias);
  // Triangles wound counter-clockwise seen from outside.
  std::vector<std::int32_t> indices, lengths;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies one ring below a. With 24 segments, r = 1 and s = 2 give a = 27 and b = 52. At the
      // poles a whole ring shares one position, so one triangle of each pair there has no area.
      const int a = r * (segments + 1) + s, b = a + segments + 1;
      indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
      lengths.insert(lengths.end(), {3, 3});
    }
  Ref<IndexBuffer> ib(new IndexBuffer(indices.data(), indices.size(), lengths.data(), lengths.size()));
  return Ref<Mesh>(new Mesh(vb.get(), {ib.get()}, {appearance}));
}

// A quad of side 2 in the xy plane, facing +z, with per-vertex colours.
Ref<Mesh> quad(Appearance* appearance, const std::uint8_t (&colors)[16], float texRepeat = 1) {
  const std::int16_t pos[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const std::int16_t nor[12] = {0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127};
  // The lower corners get t = 1 and the upper ones t = 0, so the first row of the image is at the
  // top of the quad.
  const std::int16_t tex[8] = {0, 1, 1, 1, 1, 0, 0, 0};
  Ref<VertexArray> p(new VertexArray(4, 3, 2)), no(new VertexArray(4, 3, 2)),
      t(new VertexArray(4, 2, 2)), c(new VertexArray(4, 4, 1));
  p->setShorts(0, 4, pos, 12);
  no->setShorts(0, 4, nor, 12);
  t->setShorts(0, 4, tex, 8);
  // The cast keeps the bit patterns: a colour of 200 passes through as -56.
  c->setBytes(0, 4, reinterpret_cast<const std::int8_t*>(colors), 16);
  Ref<VertexBuffer> vb(new VertexBuffer);
  const float bias[3] = {0, 0, 0};
  vb->setPositions(p.get(), 1, bias);
  vb->setNormals(no.get());
  vb->setColors(c.get());
  // The scale stretches the 0 to 1 coordinates, so a texRepeat of 4 runs them from 0 to 4 and
  // tiles a repeating texture four times each way.
  vb->setTexCoords(0, t.get(), texRepeat, bias);
  // Both triangles run counter-clockwise seen from +z and share the diagonal from the lower right
  // corner (1) to the upper left (3).
  const std::int32_t indices[6] = {0, 1, 3, 3, 1, 2}, lengths[2] = {3, 3};
  Ref<IndexBuffer> ib(new IndexBuffer(indices, 6, lengths, 2));
  return Ref<Mesh>(new Mesh(vb.get(), {ib.get()}, {appearance}));
}

// A camera at (0, 0, z) looking down -z: perspective with a field of view of `fov`
// degrees, or parallel with a view `fov` units high.
Ref<World> worldWithCamera(float fov, float z, std::uint32_t background, bool parallel = false) {
  Ref<World> w(new World);
  Ref<Camera> c(new Camera);
  // The aspect ratio is that of the 240 x 320 images the tests render; another target shape would
  // stretch the scene. Geometry must lie between 0.5 and 50 units in front of the camera to be
  // seen.
  if (parallel) c->setParallel(fov, 240.0f / 320.0f, 0.5f, 50);
  else c->setPerspective(fov, 240.0f / 320.0f, 0.5f, 50);
  c->translation = {0, 0, z};
  w->addChild(c.get());
  w->setActiveCamera(c.get());
  Ref<Background> b(new Background);
  b->color = background;
  w->background = b;
  return w;
}

Ref<Image2D> checker(int size, int cell) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Cells alternate by the parity of column plus row: with cell 8, pixel (8, 0) is in cell (1,
      // 0) and gets the dark colour, while (8, 8) is light again.
      const bool on = ((x / cell) + (y / cell)) % 2 == 0;
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(on ? 230 : 30), static_cast<std::uint8_t>(on ? 200 : 60),
                             static_cast<std::uint8_t>(on ? 40 : 160)});
    }
  return Ref<Image2D>(new Image2D(Image2D::kRgb, size, size, rgb.data(), rgb.size()));
}

}  // namespace

// Gives other test files the quad that is private here, with the texture repeat left at 1.
Ref<Mesh> quadMesh(Appearance* appearance, const std::uint8_t (&colors)[16]) { return quad(appearance, colors); }

// Four spheres share one appearance under an ambient, a directional, an omni and a spot light, so
// every light kind and each material colour adds to the same image.
Ref<World> litScene() {
  Ref<World> w = worldWithCamera(50, 6, 0xFF102030);
  Ref<Material> m(new Material);
  m->setColor(Material::kDiffuse, 0xFFB0C0E0);
  m->setColor(Material::kAmbient, 0x00404040);
  m->setColor(Material::kSpecular, 0x00FFFFFF);
  m->setColor(Material::kEmissive, 0x00100000);
  m->setShininess(20);
  Ref<Appearance> a(new Appearance);
  a->material = m;
  const float places[4][2] = {{-1.1f, 1.4f}, {1.1f, 1.4f}, {-1.1f, -1.4f}, {1.1f, -1.4f}};
  for (const auto& p : places) {
    Ref<Mesh> s = sphere(16, 24, a.get(), 0.9f);
    s->translation = {p[0], p[1], 0};
    w->addChild(s.get());
  }
  // The directional light gets no setMode call, as that is the default mode of an M3G light.
  Ref<Light> ambient(new Light), directional(new Light), omni(new Light), spot(new Light);
  ambient->setMode(Light::kAmbient);
  ambient->color = 0x303030;
  directional->color = 0xC0A080;
  directional->setOrientation(-40, 0, 1, 0);
  omni->setMode(Light::kOmni);
  omni->color = 0x4080FF;
  omni->translation = {2, 2, 2};
  // Constant, linear and quadratic terms: at distance 2 the divisor is 0.5 + 0.2 + 0.08 = 0.78, so
  // the light is brighter than its colour there and fades further out.
  omni->setAttenuation(0.5f, 0.1f, 0.02f);
  spot->setMode(Light::kSpot);
  spot->color = 0xFF4040;
  spot->translation = {-1.1f, -1.4f, 3};
  // The light hangs 3 units in front of the lower left sphere's centre, from where a radius of 0.9
  // spans about 17.5 degrees to either side, so the 25 degree cone covers that sphere whole.
  spot->setSpotAngle(25);
  spot->setSpotExponent(8);
  for (Light* l : {ambient.get(), directional.get(), omni.get(), spot.get()}) w->addChild(l);
  return w;
}

// Pairs a lit floor, filtered linearly and tiled four times, with an unlit wall whose
// nearest-filtered texture replaces the colour beneath it.
Ref<World> texturedScene() {
  Ref<World> w = worldWithCamera(60, 3, 0xFF000000);
  Ref<Texture2D> t(new Texture2D(checker(64, 8).get()));
  t->setFiltering(Texture2D::kFilterBaseLevel, Texture2D::kFilterLinear);
  Ref<Texture2D> nearest(new Texture2D(checker(32, 4).get()));
  nearest->setBlending(Texture2D::kFuncReplace);
  Ref<Appearance> floor(new Appearance), wall(new Appearance);
  floor->setTexture(0, t.get());
  Ref<Material> m(new Material);
  // Having a material is what turns lighting on for the floor; the wall has none, so the light
  // added below does not touch it.
  floor->material = m;
  wall->setTexture(0, nearest.get());
  const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
  // A floor seen at a grazing angle shows whether texturing is perspective-correct.
  Ref<Mesh> f = quad(floor.get(), white, 4);
  // Turning -75 degrees about x tips the +z normal to about (0, 0.97, 0.26), so the floor faces
  // almost straight up.
  f->setOrientation(-75, 1, 0, 0);
  f->scale = {3, 3, 3};
  f->translation = {0, -1, -2};
  Ref<Mesh> r = quad(wall.get(), white);
  r->translation = {0.8f, 0.8f, -1};
  r->setOrientation(30, 0, 1, 0);
  r->scale = {0.6f, 0.6f, 0.6f};
  w->addChild(f.get());
  w->addChild(r.get());
  Ref<Light> l(new Light);
  l->setOrientation(-30, 1, 0, 0);
  w->addChild(l.get());
  return w;
}

// Fog and background share one grey, so quads fade into the background with distance. The left
// column uses linear fog and the right one exponential, which allows both to be compared in one
// image.
Ref<World> foggedScene() {
  Ref<World> w = worldWithCamera(60, 2, 0xFF808080);
  Ref<Fog> linear(new Fog), exponential(new Fog);
  linear->color = 0x808080;
  linear->setLinear(2, 14);
  exponential->setMode(Fog::kExponential);
  exponential->color = 0x808080;
  exponential->setDensity(0.15f);
  const std::uint8_t red[16] = {220, 30, 30, 255, 220, 30, 30, 255, 220, 30, 30, 255, 220, 30, 30, 255};
  for (int i = 0; i < 6; ++i) {
    Ref<Appearance> a(new Appearance);
    a->fog = i % 2 == 0 ? linear : exponential;
    Ref<Mesh> q = quad(a.get(), red);
    // The camera is at z = 2, so the linear quads (i = 0, 2, 4) lie at depths 3.5, 7.5 and 11.5
    // and keep about 88, 54 and 21 percent of their red; the exponential ones lie at 5.5, 9.5 and
    // 13.5.
    q->translation = {i % 2 == 0 ? -0.8f : 0.8f, 0.6f * i - 1.5f, -1.5f - 2.0f * i};
    q->scale = {0.7f, 1.2f, 1};
    w->addChild(q.get());
  }
  return w;
}

Ref<World> blendedScene() {
  Ref<World> w = worldWithCamera(60, 3, 0xFF204020);
  const std::uint8_t colors[3][16] = {
      {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 200, 255, 0, 0, 200},
      {0, 255, 0, 100, 0, 255, 0, 100, 0, 255, 0, 100, 0, 255, 0, 100},
      {40, 40, 255, 255, 40, 40, 255, 255, 40, 40, 255, 255, 40, 40, 255, 255}};
  const int modes[3] = {CompositingMode::kAlpha, CompositingMode::kAlphaAdd, CompositingMode::kReplace};
  for (int i = 0; i < 3; ++i) {
    Ref<CompositingMode> c(new CompositingMode);
    c->setBlending(modes[i]);
    // The red quad (i = 0) is nearest but is drawn before the green one behind it. If it wrote
    // depth, green would fail the depth test where they overlap and never be blended.
    if (i < 2) c->depthWrite = false;
    Ref<PolygonMode> p(new PolygonMode);
    p->setCulling(PolygonMode::kCullNone);
    Ref<Appearance> a(new Appearance);
    a->compositingMode = c;
    a->polygonMode = p;
    // Lower layers are drawn first, so the opaque blue quad at the back is in place before red and
    // then green blend over it.
    a->setLayer(i == 2 ? -1 : i);
    Ref<Mesh> q = quad(a.get(), colors[i]);
    q->translation = {-0.5f + 0.5f * i, 0.3f * i - 0.3f, -0.5f * i};
    w->addChild(q.get());
  }
  return w;
}

// The parallel variant uses a view 4 units high in place of a 60 degree field of view, which
// checks the depth offset under both kinds of projection.
Ref<World> decalScene(bool parallel) {
  Ref<World> w = worldWithCamera(parallel ? 4 : 60, 3, 0xFF000000, parallel);
  const std::uint8_t grey[16] = {150, 150, 150, 255, 150, 150, 150, 255, 150, 150, 150, 255, 150, 150, 150, 255};
  const std::uint8_t red[16] = {230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255};
  const std::uint8_t blue[16] = {20, 20, 230, 255, 20, 20, 230, 255, 20, 20, 230, 255, 20, 20, 230, 255};
  // A floor at a grazing angle, its depth changing fast from row to row, so only the slope
  // term of the offset (the factor) separates coplanar quads.
  auto layer = [&](const std::uint8_t (&colors)[16], int layerIndex, float factor, float x, float scale,
                   float lift) {
    Ref<CompositingMode> c(new CompositingMode);
    c->depthOffsetFactor = factor;
    Ref<Appearance> a(new Appearance);
    a->compositingMode = c;
    a->setLayer(layerIndex);
    Ref<Mesh> q = quad(a.get(), colors);
    q->setOrientation(-70, 1, 0, 0);
    q->scale = {scale, scale, scale};
    // This is the quad's normal after its -70 degree turn about x, so lift moves it straight off
    // the floor plane. A lift of -0.01 shifts it by about -0.0094 in y and -0.0034 in z.
    const float normalY = std::sin(70 * kPi / 180), normalZ = std::cos(70 * kPi / 180);
    q->translation = {x, -1 + lift * normalY, -2 + lift * normalZ};
    w->addChild(q.get());
  };
  // The red decal is drawn first and stays in front of the floor drawn after it only because
  // the floor is pushed back; the blue one lies just behind the floor and is pulled forward.
  layer(red, 0, 0, -0.8f, 0.5f, 0);
  layer(grey, 1, 2, 0, 3, 0);
  layer(blue, 2, -4, 0.8f, 0.5f, -0.01f);
  return w;
}

// With plainTarget the result is an ordinary mesh made from the target's buffer and weight is
// ignored; it serves as the reference that a morph at weight 1 must equal.
Ref<World> morphedScene(float weight, bool plainTarget) {
  Ref<World> w = worldWithCamera(50, 5, 0xFF000000);
  Ref<Material> m(new Material);
  // Makes the vertex colours stand in for the diffuse and ambient colours, without which the
  // morphed colours would not show under lighting.
  m->vertexColorTracking = true;
  Ref<Appearance> a(new Appearance);
  a->material = m;
  Ref<Mesh> base = sphere(12, 16, a.get());
  // Borrowed from base, which has to stay alive until the final mesh is built from this buffer and
  // from base's indices.
  VertexBuffer* vb = base->vertexBuffer();
  const int n = vb->vertexCount();
  // The target: squashed in y, pushed out in x, with its own colours and normals.
  std::vector<std::int16_t> pos(static_cast<std::size_t>(n) * 3), nor(pos.size());
  std::vector<std::int8_t> col(static_cast<std::size_t>(n) * 3), baseCol(col.size());
  vb->positions()->getShorts(0, n, pos.data(), pos.size());
  vb->normals()->getShorts(0, n, nor.data(), nor.size());
  for (int i = 0; i < n; ++i) {
    // A position of 1000 becomes 1500 in x and 500 in y. Halfway morphs move linearly between the
    // two: at weight 0.6 that is 1300 in x and 700 in y.
    pos[i * 3] = static_cast<std::int16_t>(pos[i * 3] * 3 / 2);
    pos[i * 3 + 1] = static_cast<std::int16_t>(pos[i * 3 + 1] / 2);
    // Green follows the vertex number and starts over at 200; the 13 * 17 = 221 vertices wrap
    // once.
    col[i * 3] = static_cast<std::int8_t>(200), col[i * 3 + 1] = static_cast<std::int8_t>(i % 200);
    col[i * 3 + 2] = 40;
    baseCol[i * 3] = 60, baseCol[i * 3 + 1] = static_cast<std::int8_t>(180), baseCol[i * 3 + 2] = static_cast<std::int8_t>(220);
  }
  Ref<VertexArray> p(new VertexArray(n, 3, 2)), c(new VertexArray(n, 3, 1)), bc(new VertexArray(n, 3, 1));
  p->setShorts(0, n, pos.data(), pos.size());
  c->setBytes(0, n, col.data(), col.size());
  bc->setBytes(0, n, baseCol.data(), baseCol.size());
  vb->setColors(bc.get());
  Ref<VertexBuffer> target(new VertexBuffer);
  const float bias[3] = {0, 0, 0};
  // Using the base's scale and bias keeps both position arrays in the same units, so the target
  // drawn alone matches the morph at weight 1.
  target->setPositions(p.get(), vb->positionScale, bias);
  target->setNormals(vb->normals());
  target->setColors(c.get());
  Ref<Mesh> mesh;
  if (plainTarget) {
    mesh = new Mesh(target.get(), {base->indexBuffer(0)}, {a.get()});
  } else {
    Ref<MorphingMesh> morph(new MorphingMesh(vb, {target.get()}, {base->indexBuffer(0)}, {a.get()}));
    // One weight goes with the one target.
    morph->setWeights(&weight, 1);
    mesh = morph;
  }
  mesh->setOrientation(25, 1, 0, 0);
  w->addChild(mesh.get());
  Ref<Light> l(new Light), ambient(new Light);
  l->setOrientation(-20, 1, 1, 0);
  ambient->setMode(Light::kAmbient);
  ambient->color = 0x303030;
  w->addChild(l.get());
  w->addChild(ambient.get());
  return w;
}

// Draws a single textured, lit sphere with a specular highlight, of at most the requested number
// of triangles. It needs triangles to be at least 4, as fewer give 0 segments and a division by
// zero below.
Ref<World> benchmarkScene(int triangles) {
  Ref<World> w = worldWithCamera(60, 3.2f, 0xFF000000);
  Ref<Texture2D> t(new Texture2D(checker(64, 8).get()));
  Ref<Material> m(new Material);
  m->setColor(Material::kSpecular, 0x00808080);
  m->setShininess(16);
  Ref<Appearance> a(new Appearance);
  a->material = m;
  a->setTexture(0, t.get());
  // rings * segments * 2 triangles.
  const int segments = 2 * static_cast<int>(std::sqrt(triangles / 4.0f));
  const int rings = triangles / (2 * segments);
  Ref<Mesh> s = sphere(rings, segments, a.get(), 1.3f);
  s->setOrientation(20, 1, 1, 0);
  w->addChild(s.get());
  Ref<Light> l(new Light), ambient(new Light);
  l->setOrientation(-30, 1, 1, 0);
  ambient->setMode(Light::kAmbient);
  ambient->color = 0x404040;
  w->addChild(l.get());
  w->addChild(ambient.get());
  return w;
}

}  // namespace m3gtest
