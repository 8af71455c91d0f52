/*
 * Turns M3G bytes, fed in blocks of any size, into a graph of engine objects. feed gathers bytes
 * in input_, processSections cuts out, checks and unpacks complete sections into section_, and
 * continueObjects walks their objects, letting readObject build one from a bounded Reader and
 * appending it to objects_, where later objects find it by index. The calls go start, feed until
 * the bytes are used up, end, then root; an external reference pauses this until resolveReference
 * fills its slot. Malformed data throws LoadFailure, which is caught inside the Loader and kept as
 * a lasting status in failed_.
 */
#include "m3g/loader.h"

#include <zlib.h>

#include <cstring>

#include "m3g/animation.h"
#include "m3g/appearance.h"
#include "m3g/nodes.h"

namespace brevanic::m3g {

namespace {

constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                          0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
// A section may not unpack to more than this (a guard against compressed bombs).
constexpr std::uint32_t kMaxSectionBytes = 32u << 20;

// Carries a status from deep inside the parsing to the catch blocks of processSections and
// continueObjects, which pass it to finish. It does not leave the Loader's public methods.
struct LoadFailure {
  std::int32_t status;
};
[[noreturn]] void bad(std::int32_t status = kLoadInvalidBody) { throw LoadFailure{status}; }

// The top byte is widened before its shift because a value of 128 or more shifted by 24 would not
// fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads the fields of one object, every read bounded by the object's own length.
class Reader {
 public:
  // Borrows everything: the bytes lie in the Loader's section_ and the two vectors are its own
  // members, so a Reader must not outlive the step that parses its object.
  Reader(const std::uint8_t* data, std::size_t length, std::vector<Ref<Object3D>>& objects,
         std::vector<bool>& referenced)
      : p_(data), end_(data + length), objects_(objects), referenced_(referenced) {}

  bool atEnd() const { return p_ == end_; }
  // The bounds check that the other reads rest on. It compares n with the bytes left instead of
  // forming p_ + n, which could run past the buffer. The returned pointer stays good while
  // section_ is unchanged.
  const std::uint8_t* take(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) bad();
    const std::uint8_t* r = p_;
    p_ += n;
    return r;
  }
  std::uint8_t u8() { return *take(1); }
  // A byte other than 0 or 1 fails the load, which also catches a reader that has drifted out of
  // step with the fields.
  bool boolean() {
    const std::uint8_t b = u8();
    if (b > 1) bad();
    return b != 0;
  }
  std::uint16_t u16() {
    const std::uint8_t* b = take(2);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }
  std::uint32_t u32() { return le32(take(4)); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // The bits are assembled as an integer first, so the result does not depend on the host's byte
  // order; memcpy then reinterprets them without breaking aliasing rules. NaN and infinity pass
  // through unchecked here.
  float f32() {
    const std::uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // Three bytes, red first, packed as ARGB with alpha 255. Callers whose field has no alpha mask
  // the top byte off again.
  std::uint32_t rgb() {
    const std::uint8_t* b = take(3);
    return 0xFF000000u | b[0] << 16 | b[1] << 8 | b[2];
  }
  // The file puts alpha last, the result puts it on top: bytes 10 20 30 80 (hex) become
  // 0x80102030.
  std::uint32_t rgba() {
    const std::uint8_t* b = take(4);
    return static_cast<std::uint32_t>(b[3]) << 24 | b[0] << 16 | b[1] << 8 | b[2];
  }
  // The terminating zero must lie inside the object, else the load fails. It is consumed but not
  // part of the result.
  std::string string() {
    const std::uint8_t* start = p_;
    while (p_ < end_ && *p_ != 0) ++p_;
    if (p_ == end_) bad();
    std::string s(reinterpret_cast<const char*>(start), p_ - start);
    ++p_;
    return s;
  }
  // take checks the length before the vector is allocated, so a huge false length fails without
  // reserving memory.
  std::vector<std::uint8_t> byteArray() {
    const std::uint32_t n = u32();
    const std::uint8_t* b = take(n);
    return std::vector<std::uint8_t>(b, b + n);
  }
  // Reads an element count and rejects one the remaining bytes cannot hold, given the least size
  // of an element. With 100 bytes left and 8 per element, 12 passes and 13 fails. Dividing avoids
  // the overflow a multiplication could have, and callers may size vectors by the result.
  std::uint32_t count(std::size_t elementBytes) {
    const std::uint32_t n = u32();
    if (elementBytes != 0 && n > static_cast<std::size_t>(end_ - p_) / elementBytes) bad();
    return n;
  }
  Vec3 vec3() {
    const float x = f32(), y = f32();
    return {x, y, f32()};
  }
  // Fills the elements in the storage order of Mat4, with no transposing.
  Mat4 matrix() {
    Mat4 m;
    for (float& f : m.m) f = f32();
    return m;
  }
  // An object reference of type T (null for index 0); another type or a later index fails.
  template <class T>
  T* object() {
    // objects_ holds just what was read before, so a reference can only point backwards and cycles
    // cannot arise here. Index 1, the header, has an empty slot and fails like an index out of
    // range.
    const std::uint32_t index = u32();
    if (index == 0) return nullptr;
    if (index >= objects_.size() || !objects_[index]) bad();
    // Whatever is marked here is left out of the roots by end, even if the caller then drops the
    // pointer.
    referenced_[index] = true;
    T* o = dynamic_cast<T*>(objects_[index].get());
    if (o == nullptr) bad();
    return o;
  }
  // As object, but index 0 fails too. The raw pointer is borrowed; objects_ keeps the object alive
  // during the load.
  template <class T>
  T* required() {
    T* o = object<T>();
    if (o == nullptr) bad();
    return o;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::vector<Ref<Object3D>>& objects_;
  std::vector<bool>& referenced_;
};

// Fields shared by every object, read before the object can be made.
struct Object3DFields {
  std::int32_t userId = 0;
  std::vector<AnimationTrack*> tracks;
  std::vector<UserParameter> parameters;
};

// The counts are bounded by the smallest entry: 4 bytes for a track index, 8 for a parameter's id
// and array length. A repeated parameter id fails the load.
Object3DFields readObject3D(Reader& r) {
  Object3DFields f;
  f.userId = r.i32();
  const std::uint32_t tracks = r.count(4);
  for (std::uint32_t i = 0; i < tracks; ++i) f.tracks.push_back(r.required<AnimationTrack>());
  const std::uint32_t parameters = r.count(8);
  for (std::uint32_t i = 0; i < parameters; ++i) {
    const std::int32_t id = r.i32();
    for (const UserParameter& p : f.parameters)
      if (p.id == id) bad();
    f.parameters.push_back(UserParameter{id, r.byteArray()});
  }
  return f;
}

// The apply overloads mirror the field structs: each one hands the base part on and then sets its
// own fields.
void apply(const Object3DFields& f, Object3D& o) {
  o.userId = f.userId;
  o.userParameters = f.parameters;
  for (AnimationTrack* t : f.tracks) o.addAnimationTrack(t);
}

// The flags record which optional parts the file held. Values of an absent part are not applied,
// so the object keeps what its constructor gave it.
struct TransformableFields : Object3DFields {
  bool hasComponents = false, hasMatrix = false;
  Vec3 translation, scale, axis;
  float angle = 0;
  Mat4 matrix = Mat4::identity();
};

TransformableFields readTransformable(Reader& r) {
  TransformableFields f;
  static_cast<Object3DFields&>(f) = readObject3D(r);
  f.hasComponents = r.boolean();
  if (f.hasComponents) {
    f.translation = r.vec3();
    f.scale = r.vec3();
    f.angle = r.f32();
    f.axis = r.vec3();
  }
  f.hasMatrix = r.boolean();
  if (f.hasMatrix) f.matrix = r.matrix();
  return f;
}

void apply(const TransformableFields& f, Transformable& t) {
  // The cast picks the base overload; without it this call would match the present function and
  // recurse without end.
  apply(static_cast<const Object3DFields&>(f), t);
  if (f.hasComponents) {
    t.translation = f.translation;
    t.scale = f.scale;
    t.setOrientation(f.angle, f.axis.x, f.axis.y, f.axis.z);
  }
  if (f.hasMatrix) t.setMatrix(f.matrix);
}

struct NodeFields : TransformableFields {
  bool rendering = true, picking = true, hasAlignment = false;
  float alpha = 1;
  std::int32_t scope = -1;
  int zTarget = Node::kNone, yTarget = Node::kNone;
  Node* zReference = nullptr;
  Node* yReference = nullptr;
};

NodeFields readNode(Reader& r) {
  NodeFields f;
  static_cast<TransformableFields&>(f) = readTransformable(r);
  f.rendering = r.boolean();
  f.picking = r.boolean();
  // The byte range 0 to 255 maps to 0 to 1, so 51 gives 0.2.
  f.alpha = r.u8() / 255.0f;
  f.scope = r.i32();
  f.hasAlignment = r.boolean();
  // The file holds both targets and then both references, while setAlignment takes them as pairs,
  // z before y. The reference nodes must come earlier in the file than this one.
  if (f.hasAlignment) {
    f.zTarget = r.u8();
    f.yTarget = r.u8();
    f.zReference = r.object<Node>();
    f.yReference = r.object<Node>();
  }
  return f;
}

void apply(const NodeFields& f, Node& n) {
  apply(static_cast<const TransformableFields&>(f), n);
  n.renderingEnabled = f.rendering;
  n.pickingEnabled = f.picking;
  n.alphaFactor = f.alpha;
  n.scope = f.scope;
  if (f.hasAlignment) n.setAlignment(f.zReference, f.zTarget, f.yReference, f.yTarget);
}

// Children are stored before their group, so they exist by now; a null child fails.
void readChildren(Reader& r, Group& g) {
  const std::uint32_t n = r.count(4);
  for (std::uint32_t i = 0; i < n; ++i) g.addChild(r.required<Node>());
}

struct MeshFields : NodeFields {
  VertexBuffer* vertices = nullptr;
  std::vector<IndexBuffer*> indices;
  std::vector<Appearance*> appearances;
};

MeshFields readMesh(Reader& r) {
  MeshFields f;
  static_cast<NodeFields&>(f) = readNode(r);
  f.vertices = r.required<VertexBuffer>();
  const std::uint32_t n = r.count(8);
  // A mesh needs at least one submesh. The loop pushes to both vectors together, so indices and
  // appearances keep equal length; an appearance may be null, an index buffer may not.
  if (n == 0) bad();
  for (std::uint32_t i = 0; i < n; ++i) {
    f.indices.push_back(r.required<IndexBuffer>());
    f.appearances.push_back(r.object<Appearance>());
  }
  return f;
}

Ref<Object3D> readKeyframeSequence(Reader& r) {
  const Object3DFields common = readObject3D(r);
  const int interpolation = r.u8(), repeat = r.u8(), encoding = r.u8();
  const std::uint32_t duration = r.u32(), first = r.u32(), last = r.u32();
  const std::uint32_t components = r.u32(), keyframes = r.u32();
  // Checked before the sizes reach the constructor and the vectors below. The limits also keep
  // both casts to int in range.
  if (components == 0 || components > 65536 || keyframes == 0 || keyframes > (1u << 20)) bad();
  Ref<KeyframeSequence> k(new KeyframeSequence(static_cast<int>(keyframes),
                                               static_cast<int>(components), interpolation));
  apply(common, *k);
  k->setRepeatMode(repeat);
  k->setDuration(static_cast<int>(duration));
  k->setValidRange(static_cast<int>(first), static_cast<int>(last));
  std::vector<float> bias(components, 0.0f), scale(components, 1.0f), value(components);
  // Encodings 1 and 2 store the biases of all components first, then the scales; encoding 0 stores
  // neither.
  if (encoding == 1 || encoding == 2) {
    for (auto& b : bias) b = r.f32();
    for (auto& s : scale) s = r.f32();
  } else if (encoding != 0) {
    bad();
  }
  for (std::uint32_t i = 0; i < keyframes; ++i) {
    const std::uint32_t time = r.u32();
    for (std::uint32_t c = 0; c < components; ++c) {
      if (encoding == 0) value[c] = r.f32();
      else if (encoding == 1) value[c] = bias[c] + scale[c] * r.u8() / 255.0f;
      else value[c] = bias[c] + scale[c] * r.u16() / 65535.0f;
    }
    k->setKeyframe(static_cast<int>(i), static_cast<int>(time), value.data(),
                   static_cast<int>(components));
  }
  return k;
}

// Encoding 0 holds plain values, encoding 1 differences from the same component of the preceding
// vertex. The first vertex is stored in full in both.
Ref<Object3D> readVertexArray(Reader& r) {
  const Object3DFields common = readObject3D(r);
  const int size = r.u8(), components = r.u8(), encoding = r.u8();
  const int vertices = r.u16();
  if (encoding > 1) bad();
  Ref<VertexArray> a(new VertexArray(vertices, components, size));
  apply(common, *a);
  const std::size_t n = static_cast<std::size_t>(vertices) * components;
  if (size == 1) {
    std::vector<std::int8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
      v[i] = static_cast<std::int8_t>(r.u8());
      // Sums wrap at the element's width. With three components, bytes 10 20 30 then 1 2 255
      // decode to (10, 20, 30) and (11, 22, 29), since 30 + 255 wraps to 29.
      if (encoding == 1 && i >= static_cast<std::size_t>(components))
        v[i] = static_cast<std::int8_t>(v[i] + v[i - components]);
    }
    a->setBytes(0, vertices, v.data(), n);
  } else {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
      v[i] = static_cast<std::int16_t>(r.u16());
      if (encoding == 1 && i >= static_cast<std::size_t>(components))
        v[i] = static_cast<std::int16_t>(v[i] + v[i - components]);
    }
    a->setShorts(0, vertices, v.data(), n);
  }
  return a;
}

Ref<Object3D> readVertexBuffer(Reader& r) {
  Ref<VertexBuffer> b(new VertexBuffer);
  apply(readObject3D(r), *b);
  b->defaultColor = r.rgba();
  VertexArray* positions = r.object<VertexArray>();
  float bias[3];
  for (float& f : bias) f = r.f32();
  const float scale = r.f32();
  b->setPositions(positions, scale, bias);
  b->setNormals(r.object<VertexArray>());
  b->setColors(r.object<VertexArray>());
  const std::uint32_t units = r.u32();
  // The unit count needs no check of its own: a unit takes 20 bytes, so a false count soon runs
  // out of data and fails. Units beyond kTextureUnits are still read, to keep the following fields
  // in step, and then dropped.
  for (std::uint32_t u = 0; u < units; ++u) {
    VertexArray* coords = r.object<VertexArray>();
    for (float& f : bias) f = r.f32();
    const float s = r.f32();
    if (u < VertexBuffer::kTextureUnits) b->setTexCoords(static_cast<int>(u), coords, s, bias);
  }
  return b;
}

Ref<Object3D> readIndexBuffer(Reader& r) {
  const Object3DFields common = readObject3D(r);
  const int encoding = r.u8();
  std::int32_t first = 0;
  std::vector<std::int32_t> indices;
  // Encodings 0, 1 and 2 give just a first index, as 4, 1 or 2 bytes, from which the indices run
  // on implicitly. 128, 129 and 130 give an explicit list with elements of the same three widths.
  switch (encoding) {
    case 0: first = r.i32(); break;
    case 1: first = r.u8(); break;
    case 2: first = r.u16(); break;
    case 128: case 129: case 130: {
      const std::uint32_t n = r.count(encoding == 128 ? 4 : encoding == 129 ? 1 : 2);
      indices.resize(n);
      for (auto& i : indices)
        i = encoding == 128 ? r.i32() : encoding == 129 ? r.u8() : r.u16();
      break;
    }
    default: bad();
  }
  std::vector<std::int32_t> strips(r.count(4));
  for (auto& s : strips) s = r.i32();
  // The test on 128 repeats the split made by the switch; a new encoding must fit both.
  Ref<IndexBuffer> b(encoding < 128
                         ? new IndexBuffer(first, strips.data(), strips.size())
                         : new IndexBuffer(indices.data(), indices.size(), strips.data(),
                                           strips.size()));
  apply(common, *b);
  return b;
}

Ref<Object3D> readImage(Reader& r) {
  const Object3DFields common = readObject3D(r);
  const int format = r.u8();
  const bool isMutable = r.boolean();
  const std::uint32_t width = r.u32(), height = r.u32();
  // Bounds the memory before anything is allocated: 4096 by 4096 at four bytes a pixel is 64 MB.
  // It also makes the casts to int lossless.
  if (width > 4096 || height > 4096) bad();
  Ref<Image2D> image;
  if (isMutable) {
    image = new Image2D(format, static_cast<int>(width), static_cast<int>(height));
  } else {
    // The file puts the palette before the pixels, the constructor takes it after. An empty
    // palette means the pixels are in the format's own layout, otherwise they are 8-bit palette
    // indices.
    const std::vector<std::uint8_t> palette = r.byteArray();
    const std::vector<std::uint8_t> pixels = r.byteArray();
    if (palette.empty())
      image = new Image2D(format, static_cast<int>(width), static_cast<int>(height),
                          pixels.data(), pixels.size());
    else
      image = new Image2D(format, static_cast<int>(width), static_cast<int>(height),
                          pixels.data(), pixels.size(), palette.data(), palette.size());
  }
  apply(common, *image);
  return image;
}

// Builds one object from its type number. Each case must consume its fields in file order and to
// the last byte, because continueObjects rejects leftovers. Fields are read into locals where a
// call takes several, since C++ does not fix the order in which arguments are evaluated. Types
// whose constructor needs values from the file read their common fields first and apply them
// afterwards.
Ref<Object3D> readObject(int type, Reader& r) {
  switch (type) {
    case 1: {
      Ref<AnimationController> c(new AnimationController);
      apply(readObject3D(r), *c);
      c->speed = r.f32();
      c->setWeight(r.f32());
      const std::int32_t start = r.i32(), end = r.i32();
      c->setActiveInterval(start, end);
      c->refSequenceTime = r.f32();
      c->refWorldTime = r.i32();
      return c;
    }
    case 2: {
      const Object3DFields common = readObject3D(r);
      KeyframeSequence* sequence = r.required<KeyframeSequence>();
      AnimationController* controller = r.object<AnimationController>();
      Ref<AnimationTrack> t(new AnimationTrack(sequence, r.i32()));
      t->setController(controller);
      apply(common, *t);
      return t;
    }
    case 3: {
      Ref<Appearance> a(new Appearance);
      apply(readObject3D(r), *a);
      // The layer is a signed byte: 255 becomes -1.
      a->setLayer(static_cast<std::int8_t>(r.u8()));
      a->compositingMode = r.object<CompositingMode>();
      a->fog = r.object<Fog>();
      a->polygonMode = r.object<PolygonMode>();
      a->material = r.object<Material>();
      const std::uint32_t n = r.count(4);
      for (std::uint32_t i = 0; i < n; ++i) {
        Texture2D* t = r.object<Texture2D>();
        // Surplus textures are read to stay in step but not attached.
        if (i < Appearance::kTextureUnits) a->setTexture(static_cast<int>(i), t);
      }
      return a;
    }
    case 4: {
      Ref<Background> b(new Background);
      apply(readObject3D(r), *b);
      b->color = r.rgba();
      b->setImage(r.object<Image2D>());
      const int mx = r.u8(), my = r.u8();
      b->setImageMode(mx, my);
      const std::int32_t x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32();
      b->setCrop(x, y, w, h);
      b->depthClear = r.boolean();
      b->colorClear = r.boolean();
      return b;
    }
    case 5: {
      Ref<Camera> c(new Camera);
      apply(readNode(r), *c);
      const int projection = r.u8();
      // The projection type decides what follows: a full matrix for kGeneric, else four floats.
      if (projection == Camera::kGeneric) {
        c->setGeneric(r.matrix());
      } else {
        const float fovy = r.f32(), aspect = r.f32(), n = r.f32(), f = r.f32();
        if (projection == Camera::kPerspective) c->setPerspective(fovy, aspect, n, f);
        else if (projection == Camera::kParallel) c->setParallel(fovy, aspect, n, f);
        else bad();
      }
      return c;
    }
    case 6: {
      Ref<CompositingMode> c(new CompositingMode);
      apply(readObject3D(r), *c);
      c->depthTest = r.boolean();
      c->depthWrite = r.boolean();
      c->colorWrite = r.boolean();
      c->alphaWrite = r.boolean();
      c->setBlending(r.u8());
      c->setAlphaThreshold(r.u8() / 255.0f);
      c->depthOffsetFactor = r.f32();
      c->depthOffsetUnits = r.f32();
      return c;
    }
    case 7: {
      Ref<Fog> f(new Fog);
      apply(readObject3D(r), *f);
      f->color = r.rgb();
      f->setMode(r.u8());
      // The mode just set selects the remaining fields: one density, or a near and far pair read
      // in that order.
      if (f->mode == Fog::kExponential) {
        f->setDensity(r.f32());
      } else {
        const float n = r.f32();
        f->setLinear(n, r.f32());
      }
      return f;
    }
    case 8: {
      Ref<PolygonMode> p(new PolygonMode);
      apply(readObject3D(r), *p);
      p->setCulling(r.u8());
      p->setShading(r.u8());
      p->setWinding(r.u8());
      p->twoSidedLighting = r.boolean();
      p->localCameraLighting = r.boolean();
      p->perspectiveCorrection = r.boolean();
      return p;
    }
    case 9: {
      Ref<Group> g(new Group);
      apply(readNode(r), *g);
      readChildren(r, *g);
      return g;
    }
    case 10: return readImage(r);
    case 11: return readIndexBuffer(r);
    case 12: {
      Ref<Light> l(new Light);
      apply(readNode(r), *l);
      const float c = r.f32(), lin = r.f32(), q = r.f32();
      l->setAttenuation(c, lin, q);
      // rgb() sets alpha to 255; the mask leaves a plain 0xRRGGBB value.
      l->color = r.rgb() & 0xFFFFFF;
      l->setMode(r.u8());
      l->intensity = r.f32();
      l->setSpotAngle(r.f32());
      l->setSpotExponent(r.f32());
      return l;
    }
    case 13: {
      Ref<Material> m(new Material);
      apply(readObject3D(r), *m);
      m->ambient = r.rgb() & 0xFFFFFF;
      m->diffuse = r.rgba();
      m->emissive = r.rgb() & 0xFFFFFF;
      m->specular = r.rgb() & 0xFFFFFF;
      m->setShininess(r.f32());
      m->vertexColorTracking = r.boolean();
      return m;
    }
    case 14: {
      const MeshFields f = readMesh(r);
      Ref<Mesh> m(new Mesh(f.vertices, f.indices, f.appearances));
      apply(static_cast<const NodeFields&>(f), *m);
      return m;
    }
    case 15: {
      const MeshFields f = readMesh(r);
      // A target is a 4-byte index and a 4-byte weight. The targets go to the constructor, the
      // weights can be set only once the mesh exists.
      const std::uint32_t n = r.count(8);
      std::vector<VertexBuffer*> targets;
      std::vector<float> weights;
      for (std::uint32_t i = 0; i < n; ++i) {
        targets.push_back(r.required<VertexBuffer>());
        weights.push_back(r.f32());
      }
      Ref<MorphingMesh> m(new MorphingMesh(f.vertices, targets, f.indices, f.appearances));
      apply(static_cast<const NodeFields&>(f), *m);
      m->setWeights(weights.data(), static_cast<int>(weights.size()));
      return m;
    }
    case 16: {
      const MeshFields f = readMesh(r);
      Group* skeleton = r.required<Group>();
      Ref<SkinnedMesh> m(new SkinnedMesh(f.vertices, f.indices, f.appearances, skeleton));
      apply(static_cast<const NodeFields&>(f), *m);
      // A bone entry is 16 bytes: node, first vertex, vertex count, weight. addTransform takes the
      // weight second, so the order differs from the file's.
      const std::uint32_t n = r.count(16);
      for (std::uint32_t i = 0; i < n; ++i) {
        Node* bone = r.required<Node>();
        const std::uint32_t first = r.u32(), count = r.u32();
        const std::int32_t weight = r.i32();
        m->addTransform(bone, weight, static_cast<int>(first), static_cast<int>(count));
      }
      return m;
    }
    case 17: {
      const TransformableFields common = readTransformable(r);
      Ref<Texture2D> t(new Texture2D(r.required<Image2D>()));
      apply(common, *t);
      t->blendColor = r.rgb() & 0xFFFFFF;
      t->setBlending(r.u8());
      const int s = r.u8(), tt = r.u8();
      t->setWrapping(s, tt);
      const int level = r.u8(), image = r.u8();
      t->setFiltering(level, image);
      return t;
    }
    case 18: {
      const NodeFields common = readNode(r);
      Image2D* image = r.required<Image2D>();
      Appearance* appearance = r.object<Appearance>();
      const bool scaled = r.boolean();
      Ref<Sprite3D> s(new Sprite3D(scaled, image, appearance));
      apply(common, *s);
      const std::int32_t x = r.i32(), y = r.i32(), w = r.i32(), h = r.i32();
      s->setCrop(x, y, w, h);
      return s;
    }
    case 19: return readKeyframeSequence(r);
    case 20: return readVertexArray(r);
    case 21: return readVertexBuffer(r);
    case 22: {
      Ref<World> w(new World);
      apply(readNode(r), *w);
      readChildren(r, *w);
      Camera* camera = r.object<Camera>();
      // Index 0 leaves the world's camera as the constructor set it.
      if (camera != nullptr) w->setActiveCamera(camera);
      w->background = r.object<Background>();
      return w;
    }
    default:
      bad();
  }
}

}  // namespace

// Works once per Loader, as no path leads back to kIdle. The two empty slots stand for index 0,
// null, and index 1, the header, so the first real object gets index 2.
std::int32_t Loader::start(bool extensions) {
  if (state_ != State::kIdle) return kLoadUnknown;
  extensions_ = extensions;
  state_ = State::kIdentifier;
  objects_.assign(2, Ref<Object3D>());
  referenced_.assign(2, false);
  return kLoadOk;
}

// Ends a load that failed. With failed_ set, later calls of feed and end return the same status,
// and clearing hasPending_ turns a late resolveReference into a no-op.
void Loader::finish(std::int32_t status) {
  failed_ = status;
  state_ = State::kDone;
  objects_.clear();
  referenced_.clear();
  input_.clear();
  section_.clear();
  hasPending_ = false;
}

// A status that is not an error, such as -1 or 0, is replaced by kLoadAbort, so that failed_
// cannot end up looking like success.
void Loader::abort(std::int32_t status) { finish(status < -1 ? status : kLoadAbort); }

std::int32_t Loader::feed(const std::uint8_t* data, std::size_t length) {
  if (failed_ != 0) return failed_;
  // Calling out of turn, before start, after the end or with a reference still open, is refused
  // without changing the state.
  if (state_ == State::kIdle || state_ == State::kDone || hasPending_) return kLoadUnknown;
  if (data == nullptr && length != 0) return kLoadRead;
  bool surplus = false;
  // Bytes past the declared size are cut off. With a size of 1000 and 900 fed, a block of 150
  // gives 100 bytes to the parser and the call returns kLoadDataPastEnd, unless parsing yields
  // another result. failed_ stays 0, so end can still succeed. The subtraction cannot wrap because
  // fedTotal_ is kept at or below fileSize_ once the header is seen.
  if (headerSeen_ && fedTotal_ + length > fileSize_) {
    length = static_cast<std::size_t>(fileSize_ - fedTotal_);
    surplus = true;
  }
  // Where this block begins within input_, behind bytes left from earlier feeds. It drops as the
  // front of input_ is erased and may go negative; processSections uses it to express positions
  // relative to the caller's block.
  std::int64_t blockStart = static_cast<std::int64_t>(input_.size());
  input_.insert(input_.end(), data, data + length);
  fedTotal_ += length;
  if (state_ == State::kIdentifier) {
    if (input_.size() < sizeof kIdentifier) return kLoadOk;
    if (std::memcmp(input_.data(), kIdentifier, sizeof kIdentifier) != 0) {
      finish(kLoadInvalidHeader);
      return failed_;
    }
    input_.erase(input_.begin(), input_.begin() + sizeof kIdentifier);
    blockStart -= static_cast<std::int64_t>(sizeof kIdentifier);
    state_ = State::kSections;
  }
  const std::int32_t r = processSections(blockStart);
  if (r == kLoadOk && surplus) return kLoadDataPastEnd;
  return r;
}

// Handles as many complete sections as input_ holds. A section is a scheme byte, its total length,
// its unpacked length, the payload and a 4-byte checksum: 9 + payload + 4, so 13 bytes at least.
std::int32_t Loader::processSections(std::int64_t blockStart) {
  try {
    while (input_.size() >= 13) {
      const std::uint8_t scheme = input_[0];
      const std::uint32_t total = le32(&input_[1]), plain = le32(&input_[5]);
      // The lower bound on total keeps total - 4 and total - 13 below from wrapping.
      if (scheme > 1 || total < 13 || plain > kMaxSectionBytes) bad();
      // An incomplete section stays in input_ and is looked at again after the next feed.
      if (input_.size() < total) break;
      // The checksum covers the stored bytes, section header included, and is tested before
      // unpacking.
      if (adler32(adler32(0, nullptr, 0), input_.data(), total - 4) != le32(&input_[total - 4]))
        bad(kLoadInvalidChecksum);
      if (scheme == 0) {
        if (plain != total - 13) bad();
        section_.assign(input_.begin() + 9, input_.begin() + (total - 4));
      } else {
        section_.assign(plain, 0);
        uLongf out = plain;
        // The unpacked size must match the declared one exactly; a shorter result fails as well as
        // an overlong one.
        if (uncompress(section_.data(), &out, &input_[9], total - 13) != Z_OK || out != plain)
          bad();
      }
      sectionAt_ = 0;
      input_.erase(input_.begin(), input_.begin() + total);
      // The section's end counted from the start of the caller's block. With 10 bytes left over, a
      // block of 50 and a section of 40, it is 40 - 10 = 30, so the caller feeds again from byte
      // 30.
      const std::int64_t sectionEndInBlock = static_cast<std::int64_t>(total) - blockStart;
      blockStart -= total;
      const std::int32_t r = continueObjects();
      if (r != kLoadOk) return r;
      if (hasPending_) {
        // Stop after this section: the caller feeds the rest of its block again.
        fedTotal_ -= input_.size();
        input_.clear();
        return static_cast<std::int32_t>(sectionEndInBlock < 0 ? 0 : sectionEndInBlock);
      }
    }
    return kLoadOk;
  } catch (const LoadFailure& f) {
    finish(f.status);
    return failed_;
  }
}

// Parses from sectionAt_ to the end of section_ or to the next external reference. It is entered
// from processSections for a fresh section and from resolveReference to go on with a paused one.
std::int32_t Loader::continueObjects() {
  try {
    while (sectionAt_ < section_.size()) {
      if (section_.size() - sectionAt_ < 5) bad();
      const std::uint8_t type = section_[sectionAt_];
      const std::uint32_t length = le32(&section_[sectionAt_ + 1]);
      if (length > section_.size() - sectionAt_ - 5) bad();
      Reader r(&section_[sectionAt_ + 5], length, objects_, referenced_);
      // Moved on before parsing, so that a pause for a reference resumes at the following object.
      sectionAt_ += 5 + length;
      // The first object of the file must be the header. It is not appended, as start already
      // reserved its index.
      if (!headerSeen_) {
        if (type != 0) bad(kLoadInvalidHeader);
        const std::uint8_t major = r.u8(), minor = r.u8();
        if (major != 1 || minor != 0) bad(kLoadInvalidHeader);
        r.boolean();
        fileSize_ = r.u32();
        r.u32();
        r.string();
        headerSeen_ = true;
        // Blocks that arrived before the size was known are checked here; from now on feed does
        // the limiting.
        if (fedTotal_ > fileSize_) bad(kLoadInvalidHeader);
        continue;
      }
      if (type == 0) bad();
      if (type == 255) {
        pending_ = r.string();
        hasPending_ = true;
        // The empty slot holds the reference's index, so later objects keep their numbering.
        // resolveReference fills it.
        objects_.emplace_back();
        referenced_.push_back(false);
        return kLoadOk;
      }
      Ref<Object3D> object;
      try {
        object = readObject(type, r);
      } catch (const Failure&) {
        bad();
      }
      if (!r.atEnd()) bad();
      objects_.push_back(object);
      referenced_.push_back(false);
    }
    // An empty section_ is how end knows that the last section was fully parsed.
    section_.clear();
    sectionAt_ = 0;
    return kLoadOk;
  } catch (const LoadFailure& f) {
    finish(f.status);
    return failed_;
  }
}

const std::string* Loader::pendingReference() const { return hasPending_ ? &pending_ : nullptr; }

// Has no result of its own. A failure in the rest of the section shows in the next feed or end,
// and another reference in the same section sets hasPending_ again, so check pendingReference once
// more before feeding.
void Loader::resolveReference(Object3D* object) {
  if (!hasPending_) return;
  if (object == nullptr) {
    finish(kLoadNotFound);
    return;
  }
  objects_.back() = object;
  hasPending_ = false;
  continueObjects();
}

std::int32_t Loader::end() {
  if (failed_ != 0) return failed_;
  // Success needs the header seen, nothing left half parsed or unresolved, and exactly the
  // declared number of bytes. Ending before the identifier was complete counts as an invalid
  // header, later as an invalid body.
  if (state_ != State::kSections || hasPending_ || !input_.empty() || !section_.empty() ||
      !headerSeen_ || fedTotal_ != fileSize_) {
    finish(state_ == State::kSections ? kLoadInvalidBody : kLoadInvalidHeader);
    return failed_;
  }
  // Roots are the objects no other one referred to, in file order. If object 5 refers to object 3,
  // just 5 is listed. They must be collected before objects_ is cleared.
  for (std::size_t i = 2; i < objects_.size(); ++i)
    if (objects_[i] && !referenced_[i]) roots_.push_back(objects_[i]);
  state_ = State::kDone;
  objects_.clear();
  referenced_.clear();
  return kLoadOk;
}

// The pointer is borrowed from roots_, which is filled by a successful end; until then rootCount
// is 0 and any index fails.
Object3D* Loader::root(int index) const {
  require(index >= 0 && index < rootCount(), ErrorIndex::kIndexOutOfBounds);
  return roots_[index].get();
}

}  // namespace brevanic::m3g
