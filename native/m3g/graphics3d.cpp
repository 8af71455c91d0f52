/*
 * Draws scenes, single nodes, raw primitives and sprites into a bound 16-bit 5-6-5 surface. A
 * surface or image must be bound first, and clearing or rendering without one is refused. World
 * and node rendering walk the tree into a list of items and sort it by layer and blending. Each
 * mesh item then goes through placing, rejection, lighting and clipping before its triangles reach
 * drawTriangle, while sprites become two triangles directly. Camera, lights, viewport and depth
 * range persist between calls, but a mesh's transformed vertices are reused only within one
 * drawing call.
 */
#include "m3g/graphics3d.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace brevanic::m3g {

// The vertex data the class's Geometry holds, named outside the anonymous namespace as the
// class itself is.

// What one vertex carries through clipping.
struct ClipVertex {
  // The homogeneous position, not yet divided by w. Attributes vary linearly along an edge in this
  // space, so lerp can use one t for all of them.
  Vec4 clip;
  // Both sides' RGBA are carried because a clipped triangle's facing is known only once clipping
  // is over.
  float front[4], back[4];
  float fog;
  // Indexed by the raster state's texture slot, not by the appearance's unit: if only unit 1 is in
  // use, its coordinates are at index 0.
  float s[2], t[2];
};

// Vertex positions, normals and colours of a mesh after morphing and skinning. Kept from
// frame to frame so that drawing allocates nothing once the buffers have grown.
struct VertexData {
  std::vector<Vec3> positions, normals;
  std::vector<float> colors;  // RGBA per vertex, empty: the default colour
  // When false, lit vertices are shaded with the eye-space normal (0, 0, 1).
  bool hasNormals = false;
  // Skinning's sums and the bones' transforms.
  std::vector<Vec3> skinPositions, skinNormals;
  // The sum of bone weights per vertex, used to normalise the blended position. A vertex left at
  // zero keeps its unskinned position.
  std::vector<float> skinWeights;
  std::vector<std::pair<const Node*, Mat4>> boneToMesh;
};

namespace {

// No clamping: t = 0 gives a and t = 1 gives b. Callers pass a t derived from plane distances of
// opposite sign, which keeps it between the two.
ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  ClipVertex r;
  r.clip = {a.clip.x + (b.clip.x - a.clip.x) * t, a.clip.y + (b.clip.y - a.clip.y) * t,
            a.clip.z + (b.clip.z - a.clip.z) * t, a.clip.w + (b.clip.w - a.clip.w) * t};
  for (int i = 0; i < 4; ++i) {
    r.front[i] = a.front[i] + (b.front[i] - a.front[i]) * t;
    r.back[i] = a.back[i] + (b.back[i] - a.back[i]) * t;
  }
  r.fog = a.fog + (b.fog - a.fog) * t;
  for (int u = 0; u < 2; ++u) {
    r.s[u] = a.s[u] + (b.s[u] - a.s[u]) * t;
    r.t[u] = a.t[u] + (b.t[u] - a.t[u]) * t;
  }
  return r;
}

// Distance of a clip-space vertex inside plane p (>= 0 inside): -w <= x, y, z <= w.
float inside(const Vec4& v, int p) {
  switch (p) {
    case 0: return v.w + v.x;
    case 1: return v.w - v.x;
    case 2: return v.w + v.y;
    case 3: return v.w - v.y;
    case 4: return v.w + v.z;
    default: return v.w - v.z;
  }
}

// The planes of the view volume a clip-space vertex lies outside of, a bit each.
unsigned outcode(const Vec4& v) {
  // For example (2, 0, 0, 1) gives w - x = -1 for plane 1 and nothing negative elsewhere, so the
  // code is 2. A vertex exactly on a plane counts as inside.
  unsigned code = 0;
  for (int p = 0; p < 6; ++p)
    if (inside(v, p) < 0) code |= 1u << p;
  return code;
}

// Clips a convex polygon against the view volume; answers the vertex count left.
int clipPolygon(ClipVertex* poly, int n, ClipVertex* scratch) {
  // One pass per plane, each working on the result of the one before. A convex polygon gains at
  // most one vertex per plane, so a triangle ends with at most 3 + 6 = 9, which the caller's
  // arrays must hold.
  for (int p = 0; p < 6 && n >= 3; ++p) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& a = poly[i];
      const ClipVertex& b = poly[(i + 1) % n];
      const float da = inside(a.clip, p), db = inside(b.clip, p);
      if (da >= 0) scratch[m++] = a;
      // The edge crosses the plane. With da = 1 and db = -3, t is 1 / 4, a quarter of the way from
      // a to b. As the signs differ, da - db cannot be zero.
      if ((da >= 0) != (db >= 0)) scratch[m++] = lerp(a, b, da / (da - db));
    }
    // The result goes back into poly, so the next plane, and finally the caller, find it there.
    std::copy(scratch, scratch + m, poly);
    n = m;
  }
  return n;
}

// Equal bit patterns; zero of either sign. Cheap where float comparisons are library calls.
bool bitsEqual(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool isZero(float a) { return (std::bit_cast<std::uint32_t>(a) & 0x7FFFFFFF) == 0; }

// A projection applied to eye-space points (w = 1) through its non-zero entries only: a
// perspective or parallel projection has at most seven, and every float operation is a
// library call on the soft-float target.
class SparseProjection {
 public:
  // Packs each row's non-zero entries to the front, in column order. A bottom row of (0, 0, -1, 0)
  // is stored as one entry, column 2 with value -1, so w costs a single multiplication.
  explicit SparseProjection(const Mat4& p) {
    for (int row = 0; row < 4; ++row) {
      count_[row] = 0;
      for (int column = 0; column < 4; ++column) {
        const float v = p.m[row * 4 + column];
        if (isZero(v)) continue;
        column_[row][count_[row]] = column;
        value_[row][count_[row]++] = v;
      }
    }
  }
  Vec4 operator()(const Vec3& e) const {
    const float in[4] = {e.x, e.y, e.z, 1};
    float out[4];
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < count_[row]; ++k) {
        const int column = column_[row][k];
        // Column 3 would be multiplied by w, which is 1 here, so its value is taken as it is.
        const float term = column == 3 ? value_[row][k] : value_[row][k] * in[column];
        // The first term is assigned rather than added to zero, which saves an addition; a row
        // without entries stays 0.
        sum = k == 0 ? term : sum + term;
      }
      out[row] = sum;
    }
    return {out[0], out[1], out[2], out[3]};
  }

 private:
  int count_[4], column_[4][4];
  float value_[4][4];
};

// A light moved into eye space once per submesh, with its intensity already multiplied into the
// colour, so that shade does no matrix work per vertex.
struct EyeLight {
  int mode;
  Vec3 position, direction;
  Vec3 toLight, half;  // a directional light's, the same for every vertex
  float color[3];
  float attenuation[3];
  // The cosine of the cone's angle, compared directly with the cosine at a vertex so that no
  // inverse cosine is needed.
  float spotCos, spotExponent;
};

// The material's colours as floats from 0 to 1. With vertex colour tracking a copy is made for
// each vertex, and its ambient and diffuse are overwritten.
struct MaterialColours {
  float ambient[3], diffuse[4], emissive[3], specular[3], shininess;
  bool specularLit;  // a specular colour other than black
};

// Takes a colour packed as 0xAARRGGBB: 0x80FF0000 gives 1, 0, 0 and an alpha of about 0.502.
// Without alpha, out[3] is left untouched, so three floats are enough.
void unpack(std::uint32_t argb, float* out, bool alpha) {
  out[0] = ((argb >> 16) & 255) / 255.0f;
  out[1] = ((argb >> 8) & 255) / 255.0f;
  out[2] = (argb & 255) / 255.0f;
  if (alpha) out[3] = (argb >> 24) / 255.0f;
}

// Adds each light's share to the emissive colour and clamps only at the end, so intermediate sums
// may pass 1. Position and normal are in eye space, and the normal must have unit length. The
// alpha written is the diffuse alpha, which lights do not change.
void shade(const std::vector<EyeLight>& lights, const MaterialColours& m, const Vec3& p,
           const Vec3& n, float* out) {
  float c[3] = {m.emissive[0], m.emissive[1], m.emissive[2]};
  for (const EyeLight& l : lights) {
    if (l.mode == Light::kAmbient) {
      for (int i = 0; i < 3; ++i) c[i] += l.color[i] * m.ambient[i];
      continue;
    }
    Vec3 dir;
    float factor = 1;
    if (l.mode == Light::kDirectional) {
      dir = l.toLight;
    } else {
      const Vec3 d = l.position - p;
      const float dist = d.length();
      // A vertex exactly at the light has no direction to it; facing the viewer is used instead of
      // dividing by zero.
      dir = dist > 0 ? d * (1.0f / dist) : Vec3{0, 0, 1};
      // Constant, linear and quadratic terms: attenuation (1, 0.5, 0) at distance 2 gives 1 / 2 =
      // 0.5.
      factor = 1.0f / (l.attenuation[0] + l.attenuation[1] * dist + l.attenuation[2] * dist * dist);
      if (l.mode == Light::kSpot) {
        // dir points from the vertex to the light and direction from the light outwards, so the
        // sign is turned to get the cosine between the spot's axis and the ray to the vertex.
        const float cosAngle = -dir.dot(l.direction);
        factor *= cosAngle < l.spotCos ? 0 : std::pow(cosAngle, l.spotExponent);
      }
    }
    const float nl = n.dot(dir);
    // A surface turned away from the light gets no specular part either.
    if (nl <= 0 || factor == 0) continue;
    float spec = 0;
    if (m.specularLit) {
      // The viewer is taken to be in direction (0, 0, 1) for every vertex, which is why a
      // directional light's half vector can be computed once in advance.
      const Vec3 h = l.mode == Light::kDirectional ? l.half : (dir + Vec3{0, 0, 1}).normalized();
      const float nh = std::max(0.0f, n.dot(h));
      // A power with exponent 0 is 1 for any base, so the call to pow is saved.
      spec = m.shininess == 0 ? 1.0f : std::pow(nh, m.shininess);
    }
    for (int i = 0; i < 3; ++i)
      c[i] += factor * l.color[i] * (nl * m.diffuse[i] + spec * m.specular[i]);
  }
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(c[i], 0.0f, 1.0f);
  out[3] = std::clamp(m.diffuse[3], 0.0f, 1.0f);
}

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling. A
// matrix that cannot be inverted is used as it is. Lengths are not kept, so the caller normalises
// after transforming.
Mat4 normalMatrix(const Mat4& modelView) {
  Mat4 inverse;
  if (!modelView.inverse(inverse)) return modelView;
  return inverse.transposed();
}

}  // namespace

// The position in the table is what callers ask by, so entries must not be moved. An index outside
// 0 to 13 fails as an illegal argument.
int engineProperty(int index) {
  static constexpr int kValues[14] = {0, 0, 0, 0, 1, 0, kMaxLights, kMaxViewport,
                                      Texture2D::kMaxDimension, Sprite3D::kMaxCrop,
                                      Appearance::kTextureUnits, 4, kMaxViewport, kMaxViewport};
  require(index >= 0 && index < 14);
  return kValues[index];
}

// One submesh or sprite waiting to be drawn. Its pointers are borrowed and used only during the
// rendering call that built it.
struct Graphics3D::Item {
  // Null for immediate primitives, which bring their own vertices and indices instead.
  Node* node;  // Mesh or Sprite3D
  int submesh;
  Mat4 toWorld;
  // The product of the alpha factors from the node where rendering started down to this one.
  float alpha;
  int layer;
  // Used only for sorting: within a layer, blended items come after opaque ones.
  bool blended;
  Appearance* appearance;
  // Immediate primitives.
  VertexBuffer* vertices = nullptr;
  IndexBuffer* indices = nullptr;
};



// The pixels stay the caller's and must remain valid until the surface is released or replaced.
// The clip rectangle is cut to the surface, but the viewport keeps the rectangle as given: clipX =
// -10 with width 50 clips to columns 0 to 39 while the viewport still starts at -10, so the
// picture is cropped rather than squeezed.
void Graphics3D::bindSurface(std::uint16_t* pixels, int width, int height, int strideBytes,
                             int clipX, int clipY, int clipWidth, int clipHeight) {
  require(!bound_, ErrorIndex::kIllegalState);
  require(pixels != nullptr && width > 0 && height > 0 && strideBytes >= width * 2);
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  // From here on the stride counts 16-bit pixels, not bytes.
  stride_ = strideBytes / 2;
  const int x0 = std::max(0, clipX), y0 = std::max(0, clipY);
  const int x1 = std::min(width, clipX + std::max(0, clipWidth));
  const int y1 = std::min(height, clipY + std::max(0, clipHeight));
  // A rectangle wholly off the surface would end before it starts; the maximum makes it empty
  // instead.
  clip_[0] = x0, clip_[1] = y0, clip_[2] = std::max(x0, x1), clip_[3] = std::max(y0, y1);
  bound_ = true;
  // setViewport refuses a size of zero, so an empty clip gets a viewport of 1. The clip stays
  // empty, and nothing is drawn.
  setViewport(clipX, clipY, std::max(1, clipWidth), std::max(1, clipHeight));
}

// Moves drawing to another buffer without unbinding. Width, height and stride are kept, so the new
// buffer must have the same layout. An image target ignores this, as its pixels belong to
// imagePixels_.
void Graphics3D::setPixels(std::uint16_t* pixels) {
  if (bound_ && !image_ && pixels != nullptr) pixels_ = pixels;
}

// Drawing goes to a 5-6-5 copy of the image, and the image itself changes only when releaseSurface
// writes the copy back. Passing null ends the binding, which triggers that write.
void Graphics3D::setImageTarget(Image2D* image) {
  if (image == nullptr) {
    releaseSurface();
    return;
  }
  // Tested before image_ and the copy are touched; bindSurface makes the same test, but only after
  // both have been replaced.
  require(!bound_, ErrorIndex::kIllegalState);
  require(image->isMutable() &&
          (image->format() == Image2D::kRgb || image->format() == Image2D::kRgba));
  require(image->width() <= kMaxViewport && image->height() <= kMaxViewport);
  image_ = image;
  imagePixels_.assign(static_cast<std::size_t>(image->width()) * image->height(), 0);
  const auto& rgba = image->rgba();
  // Keeps the top 5, 6 and 5 bits of each channel: (255, 128, 0) becomes 31, 32, 0, packed as
  // 0xFC00.
  for (std::size_t i = 0; i < imagePixels_.size(); ++i)
    imagePixels_[i] = static_cast<std::uint16_t>((rgba[i * 4] >> 3) << 11 |
                                                 (rgba[i * 4 + 1] >> 2) << 5 | rgba[i * 4 + 2] >> 3);
  bindSurface(imagePixels_.data(), image->width(), image->height(), image->width() * 2, 0, 0,
              image->width(), image->height());
}

// For an image target, converts the drawn pixels back and stores them before letting go. Depth
// buffer, viewport, camera and lights are left as they are.
void Graphics3D::releaseSurface() {
  if (image_) {
    std::vector<std::uint32_t> argb(imagePixels_.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
      const std::uint16_t p = imagePixels_[i];
      // Each channel's top bits are repeated in its low bits so that the full range is reached: a
      // red of 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
      const std::uint32_t r = (p >> 11) << 3 | (p >> 13), g = ((p >> 5) & 63) << 2 | ((p >> 9) & 3),
                          b = (p & 31) << 3 | ((p >> 2) & 7);
      // The 5-6-5 copy has no alpha, so each pixel keeps the alpha the image already had.
      argb[i] = (static_cast<std::uint32_t>(image_->rgba()[i * 4 + 3]) << 24) | r << 16 | g << 8 | b;
    }
    image_->setArgb(0, 0, image_->width(), image_->height(), argb.data(), false);
    image_ = nullptr;
    imagePixels_.clear();
  }
  bound_ = false;
  pixels_ = nullptr;
}

// Call this after binding, as the depth buffer takes the size of the current surface. Each call
// with depthBuffer set also resets every depth to 0xFFFF, the value clear uses.
void Graphics3D::setTargetOptions(bool depthBuffer, int hints) {
  depthEnabled_ = depthBuffer;
  hints_ = hints;
  if (depthBuffer) depth_.assign(static_cast<std::size_t>(width_) * height_, 0xFFFF);
}

// Only the size is limited. The origin may be negative or beyond the surface, since rasterTarget
// cuts the viewport to the clip rectangle.
void Graphics3D::setViewport(int x, int y, int width, int height) {
  require(width > 0 && height > 0 && width <= kMaxViewport && height <= kMaxViewport);
  viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height;
}

// The two need not be in order: with n greater than f, depth simply runs the other way.
void Graphics3D::setDepthRange(float n, float f) {
  require(n >= 0 && n <= 1 && f >= 0 && f <= 1);
  depthNear_ = n;
  depthFar_ = f;
}

void Graphics3D::requireTarget() const { require(bound_, ErrorIndex::kIllegalState); }

// Describes the surface as it is now, so it must be asked again after a change of binding or
// viewport. Drawing is limited to the overlap of clip and viewport: a clip of columns 0 to 240 and
// a viewport 100 wide starting at 200 leave 200 to 240.
RasterTarget Graphics3D::rasterTarget() const {
  RasterTarget t;
  t.pixels = pixels_;
  t.stridePixels = stride_;
  // A buffer made for a surface with another number of pixels is not used; drawing then goes on
  // without depth until setTargetOptions makes a new one.
  const bool depth = depthEnabled_ && depth_.size() == static_cast<std::size_t>(width_) * height_;
  t.depth = depth ? const_cast<std::uint16_t*>(depth_.data()) : nullptr;
  t.depthStride = width_;
  t.clipX0 = std::max(clip_[0], viewport_[0]);
  t.clipY0 = std::max(clip_[1], viewport_[1]);
  t.clipX1 = std::min(clip_[2], viewport_[0] + viewport_[2]);
  t.clipY1 = std::min(clip_[3], viewport_[1] + viewport_[3]);
  return t;
}

// Works only inside the overlap of clip and viewport, not on the whole surface. Without a
// background, colour becomes 0 and depth is reset; with one, each of the two is cleared only if it
// asks for it.
void Graphics3D::clear(Background* background) {
  requireTarget();
  const RasterTarget t = rasterTarget();
  const bool colour = background == nullptr || background->colorClear;
  const bool depth = background == nullptr || background->depthClear;
  const std::uint32_t argb = background != nullptr ? background->color : 0;
  // Takes the top bits of each 8-bit channel straight from the packed colour: red's top five start
  // at bit 19, green's top six at bit 10, blue's top five at bit 3.
  const std::uint16_t fill = static_cast<std::uint16_t>(((argb >> 19) & 31) << 11 |
                                                        ((argb >> 10) & 63) << 5 | ((argb >> 3) & 31));
  Image2D* image = background != nullptr ? background->image() : nullptr;
  for (int y = t.clipY0; y < t.clipY1; ++y) {
    std::uint16_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stridePixels;
    if (colour) {
      for (int x = t.clipX0; x < t.clipX1; ++x) {
        std::uint16_t p = fill;
        if (image != nullptr && background->crop[2] > 0 && background->crop[3] > 0) {
          // The crop rectangle is stretched over the viewport.
          int ix = background->crop[0] +
                   static_cast<int>((x - viewport_[0] + 0.5f) * background->crop[2] / viewport_[2]);
          // The added 0.5 samples at the pixel's centre: with a crop 64 high over a viewport 128
          // high, row 3 gives 3.5 * 64 / 128 = 1.75, so image row 1 of the crop.
          int iy = background->crop[1] +
                   static_cast<int>((y - viewport_[1] + 0.5f) * background->crop[3] / viewport_[3]);
          bool inside = true;
          // The remainder is taken twice because it is negative for negative operands in C++: -1
          // in an image 64 wide gives -1, then 63.
          if (background->modeX == Background::kRepeat)
            ix = ((ix % image->width()) + image->width()) % image->width();
          else if (ix < 0 || ix >= image->width())
            inside = false;
          if (background->modeY == Background::kRepeat)
            iy = ((iy % image->height()) + image->height()) % image->height();
          else if (iy < 0 || iy >= image->height())
            inside = false;
          // Beyond the edge of an image that does not repeat, the pixel keeps the background
          // colour.
          if (inside) {
            const std::uint8_t* s =
                &image->rgba()[(static_cast<std::size_t>(iy) * image->width() + ix) * 4];
            p = static_cast<std::uint16_t>((s[0] >> 3) << 11 | (s[1] >> 2) << 5 | s[2] >> 3);
          }
        }
        row[x] = p;
      }
    }
    if (depth && t.depth != nullptr)
      std::fill(t.depth + static_cast<std::ptrdiff_t>(y) * t.depthStride + t.clipX0,
                t.depth + static_cast<std::ptrdiff_t>(y) * t.depthStride + t.clipX1, 0xFFFF);
  }
}

// A transform without an inverse is refused here, before anything is stored, so the previous
// camera survives a failed call. The inverse itself is not kept; rendering computes it again.
void Graphics3D::setCamera(Camera* camera, const Mat4* transform) {
  if (camera != nullptr && transform != nullptr) {
    Mat4 inverse;
    if (!transform->inverse(inverse)) fail(ErrorIndex::kArithmetic);
  }
  camera_ = camera;
  cameraTransform_ = transform != nullptr ? *transform : Mat4::identity();
}

Camera* Graphics3D::camera(Mat4* transform) const {
  if (transform != nullptr) *transform = cameraTransform_;
  return camera_.get();
}

// Answers the new light's index, which setLight and light accept. A missing transform means
// identity.
int Graphics3D::addLight(Light* light, const Mat4* transform) {
  requireObject(light);
  lights_.push_back(PlacedLight{light, transform != nullptr ? *transform : Mat4::identity()});
  return lightCount() - 1;
}

// The light may be null: the slot then stays, so other indices do not shift, and rendering skips
// it.
void Graphics3D::setLight(int index, Light* light, const Mat4* transform) {
  require(index >= 0 && index < lightCount(), ErrorIndex::kIndexOutOfBounds);
  lights_[index] = PlacedLight{light, transform != nullptr ? *transform : Mat4::identity()};
}

Light* Graphics3D::light(int index, Mat4* transform) const {
  require(index >= 0 && index < lightCount(), ErrorIndex::kIndexOutOfBounds);
  if (transform != nullptr) *transform = lights_[index].transform;
  return lights_[index].light.get();
}

void Graphics3D::collect(Node* node, const Mat4& parentToWorld, float alpha, int cameraScope,
                         std::vector<Item>& items) {
  if (!node->renderingEnabled) return;
  const Mat4 toWorld = parentToWorld * node->compositeTransform();
  alpha *= node->alphaFactor;
  if (auto* group = dynamic_cast<Group*>(node)) {
    for (int i = 0; i < group->childCount(); ++i)
      collect(group->child(i), toWorld, alpha, cameraScope, items);
    return;
  }
  if ((node->scope & cameraScope) == 0) return;
  auto add = [&](int submesh, Appearance* a) {
    // A submesh or sprite without an appearance is not drawn.
    if (a == nullptr) return;
    // Without a compositing mode the item counts as opaque.
    const CompositingMode* c = a->compositingMode.get();
    items.push_back(Item{node, submesh, toWorld, alpha, a->layer(),
                         c != nullptr && c->blending != CompositingMode::kReplace, a});
  };
  if (auto* mesh = dynamic_cast<Mesh*>(node)) {
    for (int i = 0; i < mesh->submeshCount(); ++i) add(i, mesh->appearance(i));
  } else if (auto* sprite = dynamic_cast<Sprite3D*>(node)) {
    add(0, sprite->appearance.get());
  }
}

// Uses the world's own camera, lights and background, not those set through setCamera and
// addLight. Target, camera and transform are checked before clear, so a call refused by these
// checks leaves the surface untouched.
void Graphics3D::renderWorld(World* world) {
  requireTarget();
  requireObject(world);
  Camera* camera = world->activeCamera();
  // The camera must hang in this very tree, as its transform to the root is taken as its place in
  // this world.
  require(camera != nullptr && camera->root() == world, ErrorIndex::kIllegalState);
  Mat4 cameraToWorld = camera->toRoot(), view;
  if (!cameraToWorld.inverse(view)) fail(ErrorIndex::kArithmetic);
  // Lights of the world, placed by their own transforms.
  std::vector<PlacedLight> lights;
  // An explicit stack instead of recursion. Children come off last first, which decides which
  // lights are kept once kMaxLights is reached.
  std::vector<std::pair<Node*, Mat4>> stack{{world, Mat4::identity()}};
  std::vector<Item> items;
  while (!stack.empty()) {
    auto [n, parent] = stack.back();
    stack.pop_back();
    if (!n->renderingEnabled) continue;
    const Mat4 m = parent * n->compositeTransform();
    // A light must share a scope bit with the camera here, and later with each node it is to
    // light.
    if (auto* l = dynamic_cast<Light*>(n)) {
      if ((l->scope & camera->scope) != 0 && lights.size() < kMaxLights)
        lights.push_back(PlacedLight{l, m});
    }
    if (auto* g = dynamic_cast<Group*>(n))
      for (int i = 0; i < g->childCount(); ++i) stack.emplace_back(g->child(i), m);
  }
  collect(world, Mat4::identity(), 1.0f, camera->scope, items);
  clear(world->background.get());
  drawItems(items, view, camera->projection(), lights);
}

// Draws with the camera and lights set on this object and does not clear, so several calls can
// build up one frame. The node is placed by the given transform times its own.
void Graphics3D::renderNode(Node* node, const Mat4* transform) {
  requireTarget();
  requireObject(node);
  require(static_cast<bool>(camera_), ErrorIndex::kIllegalState);
  Mat4 view;
  if (!cameraTransform_.inverse(view)) fail(ErrorIndex::kArithmetic);
  std::vector<Item> items;
  const Mat4 base = transform != nullptr ? *transform : Mat4::identity();
  // The node's own transform is part of what it draws, its parents' are not.
  collect(node, base, 1.0f, camera_->scope, items);
  drawItems(items, view, camera_->projection(), lights_);
}

// Draws at once, with no list and no sorting. Scope stands in for a node's scope, against both
// camera and lights. Missing positions and indices beyond the vertices are reported here, where
// drawSubmesh would only return.
void Graphics3D::renderPrimitives(VertexBuffer* vertices, IndexBuffer* indices,
                                  Appearance* appearance, const Mat4* transform, int scope) {
  requireTarget();
  requireObject(vertices);
  requireObject(indices);
  requireObject(appearance);
  require(static_cast<bool>(camera_), ErrorIndex::kIllegalState);
  require(vertices->positions() != nullptr, ErrorIndex::kIllegalState);
  require(indices->maxIndex() < vertices->vertexCount(), ErrorIndex::kIllegalState);
  if ((scope & camera_->scope) == 0) return;
  Mat4 view;
  if (!cameraTransform_.inverse(view)) fail(ErrorIndex::kArithmetic);
  // The blended flag is false whatever the appearance says: it matters only for sorting, which a
  // single item does not need.
  Item item{nullptr, 0, transform != nullptr ? *transform : Mat4::identity(), 1.0f,
            appearance->layer(), false, appearance, vertices, indices};
  std::vector<PlacedLight> lights;
  for (const PlacedLight& l : lights_)
    if (l.light && (l.light->scope & scope) != 0) lights.push_back(l);
  drawSubmesh(item, view, camera_->projection(), lights);
}

// Draws lower layers first and, within a layer, opaque items before blended ones. The sort is
// stable, so equal items keep the order of the tree walk.
void Graphics3D::drawItems(std::vector<Item>& items, const Mat4& view, const Mat4& projection,
                           const std::vector<PlacedLight>& lights) {
  // Nodes may have moved or changed since the last call, so geometry kept under the same node
  // pointer must not be reused.
  forgetGeometry();
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return !a.blended && b.blended;
  });
  for (const Item& item : items) {
    if (dynamic_cast<Sprite3D*>(item.node) != nullptr) {
      drawSprite(item, view, projection);
      continue;
    }
    // Lights are chosen per item, since each node's scope may let in different ones.
    std::vector<PlacedLight> scoped;
    for (const PlacedLight& l : lights)
      if (l.light && (l.light->scope & item.node->scope) != 0) scoped.push_back(l);
    drawSubmesh(item, view, projection, scoped);
  }
}

namespace {

// Fills the parts of a raster state an appearance decides (not textures).
void applyAppearance(const Appearance* a, RasterState& st, bool& lit, int& culling, int& winding,
                     bool& twoSided) {
  // One shared default stands in for a missing compositing mode, so the settings below are read
  // the same way in both cases.
  static const CompositingMode kDefaultCompositing;
  const CompositingMode* c = a->compositingMode ? a->compositingMode.get() : &kDefaultCompositing;
  st.depthTest = c->depthTest;
  st.depthWrite = c->depthWrite;
  st.colorWrite = c->colorWrite;
  st.blending = c->blending;
  // From a fraction to an integer scale, rounded: 0.5 gives 128 and 1.0 gives 256.
  st.alphaThreshold = static_cast<int>(c->alphaThreshold * 256.0f + 0.5f);
  st.depthOffsetFactor = c->depthOffsetFactor;
  st.depthOffsetUnits = c->depthOffsetUnits;
  const PolygonMode* p = a->polygonMode.get();
  // Without a polygon mode, back faces are culled, counter-clockwise is the front, lighting is
  // one-sided and shading is smooth.
  culling = p ? p->culling : PolygonMode::kCullBack;
  winding = p ? p->winding : PolygonMode::kWindingCcw;
  twoSided = p && p->twoSidedLighting;
  st.flat = p && p->shading == PolygonMode::kShadeFlat;
  // Having a material is what turns lighting on; otherwise vertex colours are used directly.
  lit = static_cast<bool>(a->material);
  if (const Fog* f = a->fog.get()) {
    st.fog = true;
    st.fogColor[0] = (f->color >> 16) & 255;
    st.fogColor[1] = (f->color >> 8) & 255;
    st.fogColor[2] = f->color & 255;
  }
}

// Answers how much of the surface's own colour remains, 1 being unfogged. Linear fog from 10 to 50
// at distance 20 gives (50 - 20) / 40 = 0.75; the other mode decays exponentially with density
// times distance.
float fogFactor(const Fog* f, float distance) {
  if (f == nullptr) return 1;
  if (f->mode == Fog::kLinear) {
    return std::clamp((f->farDistance - distance) / (f->farDistance - f->nearDistance), 0.0f, 1.0f);
  }
  return std::clamp(std::exp(-f->density * distance), 0.0f, 1.0f);
}

// The pixel pointer is borrowed from the image, so the result must not outlive it; drawing builds
// a new one each time.
RasterTexture rasterTexture(const Texture2D* t) {
  RasterTexture r;
  const Image2D* image = t->image();
  r.rgba = image->rgba().data();
  r.width = image->width();
  r.height = image->height();
  r.repeatS = t->wrapS == Texture2D::kWrapRepeat;
  r.repeatT = t->wrapT == Texture2D::kWrapRepeat;
  r.linear = t->imageFilter == Texture2D::kFilterLinear;
  r.function = t->blending;
  r.hasColor = image->format() != Image2D::kAlpha;
  r.hasAlpha = image->format() == Image2D::kAlpha || image->format() == Image2D::kLuminanceAlpha ||
               image->format() == Image2D::kRgba;
  r.blend[0] = (t->blendColor >> 16) & 255;
  r.blend[1] = (t->blendColor >> 8) & 255;
  r.blend[2] = t->blendColor & 255;
  return r;
}

// Stored components are scaled, then shifted: 100 with scale 0.5 and bias 10 gives 60.
Vec3 position(const VertexBuffer* vb, int i) {
  const VertexArray* p = vb->positions();
  const float s = vb->positionScale;
  return {p->component(i, 0) * s + vb->positionBias[0], p->component(i, 1) * s + vb->positionBias[1],
          p->component(i, 2) * s + vb->positionBias[2]};
}

// Maps the largest positive byte or 16-bit value to 1. The length is not corrected here, as
// lighting normalises after the transform.
Vec3 normal(const VertexArray* n, int i) {
  const float scale = n->componentSize() == 1 ? 1 / 127.0f : 1 / 32767.0f;
  return {n->component(i, 0) * scale, n->component(i, 1) * scale, n->component(i, 2) * scale};
}

void color(const VertexArray* c, int i, float* out) {
  // The mask turns a signed byte into its unsigned value: -1 becomes 255, hence 1.0.
  for (int k = 0; k < 3; ++k) out[k] = (c->component(i, k) & 255) / 255.0f;
  out[3] = c->componentCount() == 4 ? (c->component(i, 3) & 255) / 255.0f : 1.0f;
}

// Fills d in the mesh's own coordinates. Morphing comes first because skinning reads the morphed
// positions and normals. Resizing and clearing keep the vectors' capacity, so later frames can
// reuse the memory.
void fillVertexData(VertexData& d, const Node* node, const VertexBuffer* vb) {
  const int n = vb->vertexCount();
  d.hasNormals = false;
  d.normals.clear();
  d.colors.clear();
  d.positions.resize(n);
  for (int i = 0; i < n; ++i) d.positions[i] = position(vb, i);
  if (vb->normals() != nullptr) {
    d.hasNormals = true;
    d.normals.resize(n);
    for (int i = 0; i < n; ++i) d.normals[i] = normal(vb->normals(), i);
  }
  if (vb->colors() != nullptr) {
    d.colors.resize(static_cast<std::size_t>(n) * 4);
    for (int i = 0; i < n; ++i) color(vb->colors(), i, &d.colors[static_cast<std::size_t>(i) * 4]);
  }
  if (const auto* morph = dynamic_cast<const MorphingMesh*>(node)) {
    for (int t = 0; t < morph->targetCount(); ++t) {
      const float w = morph->weights()[t];
      const VertexBuffer* target = morph->target(t);
      // A target with another vertex count cannot be matched vertex by vertex and is passed over.
      if (w == 0 || target->vertexCount() != n) continue;
      // Each target adds its weighted difference from the base, not from the running result: base
      // 10 and target 14 at weight 0.5 give 12, whatever the order of targets.
      for (int i = 0; i < n; ++i) {
        if (target->positions() != nullptr)
          d.positions[i] = d.positions[i] + (position(target, i) - position(vb, i)) * w;
        if (d.hasNormals && target->normals() != nullptr)
          d.normals[i] = d.normals[i] + (normal(target->normals(), i) - normal(vb->normals(), i)) * w;
        if (!d.colors.empty() && target->colors() != nullptr) {
          float a[4], b[4];
          color(target->colors(), i, a);
          color(vb->colors(), i, b);
          for (int k = 0; k < 4; ++k) d.colors[static_cast<std::size_t>(i) * 4 + k] += (a[k] - b[k]) * w;
        }
      }
    }
  }
  if (const auto* skinned = dynamic_cast<const SkinnedMesh*>(node)) {
    if (!skinned->bones().empty()) {
      std::vector<Vec3>& pos = d.skinPositions;
      std::vector<Vec3>& nor = d.skinNormals;
      std::vector<float>& weight = d.skinWeights;
      // The sums start from zero for each mesh, as the buffers still hold those of the last one.
      pos.assign(n, Vec3{});
      nor.assign(d.hasNormals ? n : 0, Vec3{});
      weight.assign(n, 0.0f);
      // Files bind a bone once per vertex range: each bone's transform is found once.
      Mat4 meshFromRoot;
      // Without an inverse there is no way back into mesh coordinates, so the morphed vertices
      // stay as they are.
      if (!skinned->toRoot().inverse(meshFromRoot)) return;
      std::vector<std::pair<const Node*, Mat4>>& boneToMesh = d.boneToMesh;
      boneToMesh.clear();
      for (const BoneBinding& b : skinned->bones()) {
        auto known = std::find_if(boneToMesh.begin(), boneToMesh.end(),
                                  [&](const auto& e) { return e.first == b.bone.get(); });
        if (known == boneToMesh.end()) {
          // From bone to root to mesh. The result is in mesh coordinates, so the caller's
          // model-view matrix applies to skinned and plain meshes alike.
          boneToMesh.emplace_back(b.bone.get(), meshFromRoot * b.bone->toRoot());
          known = boneToMesh.end() - 1;
        }
        const Mat4 m = known->second * b.restToBone;
        // A range reaching past the last vertex is cut off.
        const int end = std::min(n, b.first + b.count);
        for (int i = b.first; i < end; ++i) {
          pos[i] = pos[i] + m.transformPoint(d.positions[i]) * static_cast<float>(b.weight);
          if (d.hasNormals) nor[i] = nor[i] + m.transformVector(d.normals[i]) * static_cast<float>(b.weight);
          weight[i] += b.weight;
        }
      }
      for (int i = 0; i < n; ++i) {
        // Dividing by the sum means weights count only in proportion: 1 and 3 act as a quarter and
        // three quarters. Vertices no bone touches keep their place.
        if (weight[i] <= 0) continue;
        d.positions[i] = pos[i] * (1.0f / weight[i]);
        // Left undivided, since a positive factor in length disappears when the normal is
        // normalised for lighting.
        if (d.hasNormals) d.normals[i] = nor[i];
      }
    }
  }
}

}  // namespace

// A mesh's vertices for one drawing call: after morphing and skinning, in eye and clip space.
struct Graphics3D::Geometry {
  const Node* node = nullptr;  // null: free for this drawing call
  // Set once the buffers are filled for node, so that the mesh's further submeshes skip the work.
  bool valid = false;
  VertexData data;
  // Indexed by vertex and shared by the mesh's submeshes, unlike the vectors below, which each
  // submesh fills again.
  std::vector<Vec4> eye, clip;
  // A submesh's vertices: which of them are placed (outcode and, inside the view volume,
  // window position) and which are lit; the planes of the view volume each lies outside of.
  std::vector<ClipVertex> vertices;
  // 0 untouched, 1 placed, 2 used by a triangle that is left, 3 lit.
  std::vector<unsigned char> done;
  std::vector<unsigned char> outcodes;
  std::vector<RasterVertex> window;
  // The submesh's triangles left after rejection and culling: the offset of the first index
  // times 4, plus kInside and kFront.
  std::vector<std::uint32_t> drawn;
  // They fit in the two low bits that multiplying the offset by 4 leaves free.
  static constexpr std::uint32_t kInside = 1, kFront = 2;
};

// Frees the slots but not their buffers, which the next drawing call fills again. Immediate
// geometry needs no reset, as drawSubmesh never takes it for valid.
void Graphics3D::forgetGeometry() {
  for (auto& g : geometry_) g->node = nullptr, g->valid = false;
}

Graphics3D::Graphics3D() : EngineObject(ClassIndex::kGraphics3D) {}
// Defined here, where Geometry is complete, as the unique_ptrs need that to delete it.
Graphics3D::~Graphics3D() = default;

// Works in stages: transform the mesh's vertices unless already done, place those the submesh
// uses, drop triangles that are outside or culled, light only the vertices left, then draw,
// clipping where needed. Items with missing parts or indices beyond the vertices are skipped
// silently.
void Graphics3D::drawSubmesh(const Item& item, const Mat4& view, const Mat4& projection,
                             const std::vector<PlacedLight>& placed) {
  const Mesh* mesh = dynamic_cast<const Mesh*>(item.node);
  const VertexBuffer* vb = mesh != nullptr ? mesh->vertexBuffer() : item.vertices;
  const IndexBuffer* ib = mesh != nullptr ? mesh->indexBuffer(item.submesh) : item.indices;
  const Appearance* a = item.appearance;
  if (vb == nullptr || ib == nullptr || a == nullptr || vb->positions() == nullptr) return;
  const int n = vb->vertexCount();
  if (ib->maxIndex() >= n) return;

  RasterState st;
  bool lit = false, twoSided = false;
  int culling, winding;
  applyAppearance(a, st, lit, culling, winding, twoSided);
  const Mat4 modelView = view * item.toWorld;
  const Mat4 mvp = projection * modelView;
  const Mat4 normals = lit ? normalMatrix(modelView) : Mat4::identity();

  std::vector<EyeLight> lights;
  if (lit) {
    for (const PlacedLight& p : placed) {
      const Light* l = p.light.get();
      // Lights set on this object have not passed the world's tree walk, so a disabled one is
      // dropped here.
      if (l == nullptr || !l->renderingEnabled) continue;
      const Mat4 toEye = view * p.transform;
      EyeLight e;
      e.mode = l->mode;
      // A light sits at its node's origin and shines along its negative z axis.
      e.position = toEye.transformPoint({0, 0, 0});
      e.direction = toEye.transformVector({0, 0, -1}).normalized();
      e.toLight = e.direction * -1.0f;
      e.half = (e.toLight + Vec3{0, 0, 1}).normalized();
      float rgb[4];
      unpack(l->color, rgb, false);
      for (int i = 0; i < 3; ++i) e.color[i] = rgb[i] * l->intensity;
      for (int i = 0; i < 3; ++i) e.attenuation[i] = l->attenuation[i];
      // The angle is in degrees: 60 gives a cosine of 0.5.
      e.spotCos = std::cos(l->spotAngle * 3.14159265358979f / 180.0f);
      e.spotExponent = l->spotExponent;
      lights.push_back(e);
    }
  }

  // Textures.
  Mat4 textureMatrix[2];
  int units[2];
  for (int u = 0; u < Appearance::kTextureUnits; ++u) {
    const Texture2D* t = a->texture(u);
    if (t == nullptr || vb->texCoords(u) == nullptr) continue;
    // Units in use are packed into consecutive slots: if only unit 1 has a texture and
    // coordinates, units[0] is 1 and its matrix is textureMatrix[0].
    units[st.textures] = u;
    textureMatrix[st.textures] = t->compositeTransform();
    st.texture[st.textures++] = rasterTexture(t);
  }

  // Geometry (morphing, skinning, eye and clip space) once per mesh and drawing call;
  // colours, fog and texture coordinates per submesh, for the vertices it uses.
  Geometry* geometry;
  // Looks for this mesh's slot, then a free one, and only then adds one. The mesh alone serves as
  // key because collect gives all its submeshes the same transform.
  if (mesh != nullptr) {
    auto found = std::find_if(geometry_.begin(), geometry_.end(),
                              [&](const std::unique_ptr<Geometry>& g) { return g->node == mesh; });
    if (found == geometry_.end())
      found = std::find_if(geometry_.begin(), geometry_.end(),
                           [&](const std::unique_ptr<Geometry>& g) { return g->node == nullptr; });
    if (found == geometry_.end()) {
      geometry_.push_back(std::make_unique<Geometry>());
      found = geometry_.end() - 1;
    }
    geometry = found->get();
    geometry->node = mesh;
  } else {
    if (!immediate_) immediate_ = std::make_unique<Geometry>();
    geometry = immediate_.get();
    // Immediate buffers may differ at every call, so only the memory is reused, never the
    // contents.
    geometry->valid = false;
  }
  if (!geometry->valid) {
    geometry->valid = true;
    fillVertexData(geometry->data, item.node, vb);
    geometry->eye.resize(n);
    geometry->clip.resize(n);
    const float* mv = modelView.m;
    // With a last row of 0, 0, 0, 1 the eye-space w stays 1, which SparseProjection relies on. Any
    // other matrix takes the full multiplication below.
    const bool affine = isZero(mv[12]) && isZero(mv[13]) && isZero(mv[14]) && bitsEqual(mv[15], 1.0f);
    const SparseProjection project(projection);
    for (int i = 0; i < n; ++i) {
      const Vec3 p = geometry->data.positions[i];
      if (affine) {
        // Clip space from eye space through the projection's non-zero entries only.
        const Vec3 e = modelView.transformPoint(p);
        geometry->eye[i] = Vec4{e.x, e.y, e.z, 1};
        geometry->clip[i] = project(e);
      } else {
        geometry->eye[i] = modelView * Vec4{p.x, p.y, p.z, 1};
        geometry->clip[i] = mvp * Vec4{p.x, p.y, p.z, 1};
      }
    }
  }
  const VertexData& data = geometry->data;
  std::vector<ClipVertex>& verts = geometry->vertices;
  std::vector<unsigned char>& done = geometry->done;
  std::vector<unsigned char>& outcodes = geometry->outcodes;
  std::vector<RasterVertex>& window = geometry->window;
  verts.resize(n);
  // Starts afresh for each submesh, since its material and textures may differ from those of the
  // one before.
  done.assign(n, 0);
  outcodes.resize(n);
  window.resize(n);
  const float vx = static_cast<float>(viewport_[0]), vy = static_cast<float>(viewport_[1]);
  const float vw = static_cast<float>(viewport_[2]), vh = static_cast<float>(viewport_[3]);
  // A vertex inside the view volume to window coordinates (colours are the side's).
  auto toWindowPosition = [&](const Vec4& clip, RasterVertex& r) {
    const float iw = 1.0f / clip.w;
    // From -1..1 to pixels: 0.5 in a viewport 240 wide starting at 0 gives 1.5 * 0.5 * 240 = 180.
    r.x = vx + (clip.x * iw + 1) * 0.5f * vw;
    // The sign is turned because window rows count downwards: 1 lands on the viewport's top edge,
    // -1 on its bottom.
    r.y = vy + (1 - clip.y * iw) * 0.5f * vh;
    // -1 maps to depthNear_ and 1 to depthFar_.
    r.z = depthNear_ + (clip.z * iw + 1) * 0.5f * (depthFar_ - depthNear_);
    r.invW = iw;
  };
  auto toWindow = [&](const ClipVertex& c, RasterVertex& r) {
    toWindowPosition(c.clip, r);
    r.fog = c.fog;
    for (int u = 0; u < 2; ++u) r.s[u] = c.s[u], r.t[u] = c.t[u];
  };
  auto setColour = [](RasterVertex& r, const float* col) { r.r = col[0], r.g = col[1], r.b = col[2], r.a = col[3]; };
  MaterialColours mat{};
  if (lit) {
    const Material* m = a->material.get();
    unpack(m->ambient, mat.ambient, false);
    unpack(m->diffuse, mat.diffuse, true);
    unpack(m->emissive, mat.emissive, false);
    unpack(m->specular, mat.specular, false);
    mat.shininess = m->shininess;
    mat.specularLit = (m->specular & 0xFFFFFF) != 0;
  }
  float defaultColor[4];
  unpack(vb->defaultColor, defaultColor, true);
  static const Mat4 kIdentity = Mat4::identity();
  const auto& tris = ib->triangles();
  // Placing: outcodes, and window positions of the vertices inside the view volume.
  for (const std::int32_t i : tris) {
    // Triangles share vertices, so an index seen before is already placed.
    if (done[i]) continue;
    done[i] = 1;
    verts[i].clip = geometry->clip[i];
    outcodes[i] = static_cast<unsigned char>(outcode(verts[i].clip));
    if (outcodes[i] == 0) toWindowPosition(verts[i].clip, window[i]);
  }
  // Rejection and culling before lighting: only the vertices of triangles left are lit. The
  // orientation in window coordinates (y down): negative is counter-clockwise.
  std::vector<std::uint32_t>& drawn = geometry->drawn;
  drawn.clear();
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const std::int32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
    if ((outcodes[i0] & outcodes[i1] & outcodes[i2]) != 0) continue;  // all beyond one plane
    // Offset 6 with both flags is 24 + 3 = 27; shifting right by 2 gives 6 back.
    std::uint32_t entry = static_cast<std::uint32_t>(i) << 2;
    // Only a triangle wholly inside has three window positions, so only it can be culled here. One
    // that crosses a plane is tested after clipping.
    if ((outcodes[i0] | outcodes[i1] | outcodes[i2]) == 0) {
      const RasterVertex &p0 = window[i0], &p1 = window[i1], &p2 = window[i2];
      // Twice the signed area: (0, 0), (0, 10), (10, 0) gives -100, counter-clockwise on screen.
      const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
      const bool front = (winding == PolygonMode::kWindingCcw) == (area < 0);
      if ((culling == PolygonMode::kCullBack && !front) || (culling == PolygonMode::kCullFront && front))
        continue;
      entry |= Geometry::kInside | (front ? Geometry::kFront : 0);
    }
    drawn.push_back(entry);
    // Marks the corners for lighting. Vertices used only by dropped triangles stay at 1 and are
    // never lit.
    done[i0] = done[i1] = done[i2] = 2;
  }
  for (const std::int32_t i : tris) {
    if (done[i] != 2) continue;
    done[i] = 3;
    ClipVertex& v = verts[i];
    const Vec4& eye = geometry->eye[i];
    const float* vc = data.colors.empty() ? defaultColor : &data.colors[static_cast<std::size_t>(i) * 4];
    if (lit) {
      // A copy, because tracking overwrites it with this vertex's colour and the next vertex needs
      // the material's again.
      MaterialColours m = mat;
      if (a->material->vertexColorTracking) {
        for (int k = 0; k < 3; ++k) m.ambient[k] = m.diffuse[k] = vc[k];
        m.diffuse[3] = vc[3];
      }
      const Vec3 nrm = data.hasNormals ? normals.transformVector(data.normals[i]).normalized() : Vec3{0, 0, 1};
      const Vec3 pe{eye.x, eye.y, eye.z};
      shade(lights, m, pe, nrm, v.front);
      if (twoSided) shade(lights, m, pe, nrm * -1.0f, v.back);
      else std::copy(v.front, v.front + 4, v.back);
    } else {
      std::copy(vc, vc + 4, v.front);
      std::copy(vc, vc + 4, v.back);
    }
    // The node's alpha comes in after shading, for lit and unlit vertices alike.
    v.front[3] *= item.alpha;
    v.back[3] *= item.alpha;
    // The viewer looks along negative z, so -eye.z is the depth in front of it, not the
    // straight-line distance.
    v.fog = fogFactor(a->fog.get(), -eye.z);
    for (int k = 0; k < st.textures; ++k) {
      const int u = units[k];
      const VertexArray* tc = vb->texCoords(u);
      const float s = vb->texScale[u];
      const float tx = tc->component(i, 0) * s + vb->texBias[u][0];
      const float ty = tc->component(i, 1) * s + vb->texBias[u][1];
      const float tz = tc->componentCount() == 3 ? tc->component(i, 2) * s + vb->texBias[u][2] : 0;
      // An identity matrix, the exact match only, spares the multiplication and both divisions.
      if (textureMatrix[k] == kIdentity) {
        v.s[k] = tx;
        v.t[k] = ty;
        continue;
      }
      const Vec4 r = textureMatrix[k] * Vec4{tx, ty, tz, 1};
      // Divides by w for projective matrices; a w of 0 is replaced by 1 to avoid dividing by zero.
      const float q = r.w != 0 ? r.w : 1;
      v.s[k] = r.x / q;
      v.t[k] = r.y / q;
    }
    // The position was stored while placing. Colours are left out because they depend on each
    // triangle's side.
    if (outcodes[i] == 0) {
      RasterVertex& w = window[i];
      w.fog = v.fog;
      for (int u = 0; u < 2; ++u) w.s[u] = v.s[u], w.t[u] = v.t[u];
    }
  }

  const RasterTarget target = rasterTarget();
  // Clipping a triangle by six planes leaves at most 9 vertices, so 12 are enough.
  ClipVertex poly[12], scratch[12];
  RasterVertex rv[12];
  for (const std::uint32_t entry : drawn) {
    const std::size_t i = entry >> 2;
    if ((entry & Geometry::kInside) != 0) {
      const bool front = (entry & Geometry::kFront) != 0;
      for (int k = 0; k < 3; ++k) {
        const std::int32_t index = tris[i + k];
        // Copied, since a shared vertex may show its front colour in one triangle and its back
        // colour in the next.
        rv[k] = window[index];
        setColour(rv[k], front ? verts[index].front : verts[index].back);
      }
      drawTriangle(target, st, rv[0], rv[1], rv[2]);
      continue;
    }
    // clipPolygon overwrites its input, so it works on copies; verts must stay whole for
    // neighbouring triangles.
    poly[0] = verts[tris[i]];
    poly[1] = verts[tris[i + 1]];
    poly[2] = verts[tris[i + 2]];
    const int count = clipPolygon(poly, 3, scratch);
    if (count < 3) continue;
    // Orientation in normalised device coordinates (y up): positive is counter-clockwise.
    float area = 0;
    // Sums over the whole polygon, as clipping can leave its first three corners almost on one
    // line.
    for (int k = 0; k < count; ++k) {
      const Vec4& p = poly[k].clip;
      const Vec4& q = poly[(k + 1) % count].clip;
      area += (p.x / p.w) * (q.y / q.w) - (q.x / q.w) * (p.y / p.w);
    }
    const bool ccw = area > 0;
    const bool front = (winding == PolygonMode::kWindingCcw) == ccw;
    if ((culling == PolygonMode::kCullBack && !front) || (culling == PolygonMode::kCullFront && front))
      continue;
    for (int k = 0; k < count; ++k) {
      toWindow(poly[k], rv[k]);
      setColour(rv[k], front ? poly[k].front : poly[k].back);
    }
    if (st.flat) {
      // The provoking vertex is the triangle's last; clipping may have moved it.
      const ClipVertex& last = verts[tris[i + 2]];
      const float* col = front ? last.front : last.back;
      // Every corner gets the same colour, so each triangle of the fan comes out alike whichever
      // vertex is taken for flat shading.
      for (int k = 0; k < count; ++k) rv[k].r = col[0], rv[k].g = col[1], rv[k].b = col[2], rv[k].a = col[3];
    }
    // A convex polygon splits into a fan around its first vertex: five corners give 0-1-2, 0-2-3
    // and 0-3-4.
    for (int k = 1; k + 1 < count; ++k) drawTriangle(target, st, rv[0], rv[k], rv[k + 1]);
  }
}

// Projects only the centre and draws an upright rectangle around it, so the sprite faces the
// viewer. Depth and fog are the centre's throughout, and a centre outside the depth range drops
// the whole sprite.
void Graphics3D::drawSprite(const Item& item, const Mat4& view, const Mat4& projection) {
  const auto* sprite = static_cast<const Sprite3D*>(item.node);
  const Appearance* a = item.appearance;
  RasterState st;
  // Filled because applyAppearance demands them; lighting, culling and winding play no part in
  // drawing a sprite.
  bool lit, twoSided;
  int culling, winding;
  applyAppearance(a, st, lit, culling, winding, twoSided);
  const Mat4 modelView = view * item.toWorld;
  const Vec4 centre = modelView * Vec4{0, 0, 0, 1};
  Vec4 c = projection * centre;
  // The centre is at or behind the viewer, where the divisions by w below would make no sense.
  if (c.w <= 0) return;
  float halfW, halfH;
  const int cropW = sprite->crop[2], cropH = sprite->crop[3];
  if (cropW == 0 || cropH == 0) return;
  if (sprite->scaled) {
    const Vec4 ex = projection * (modelView * Vec4{0.5f, 0, 0, 1});
    const Vec4 ey = projection * (modelView * Vec4{0, 0.5f, 0, 1});
    // Half a unit along the sprite's x axis is projected and its distance from the centre turned
    // into pixels: 0.5 in a viewport 200 wide gives a half width of 50.
    halfW = std::hypot(ex.x / ex.w - c.x / c.w, ex.y / ex.w - c.y / c.w) * 0.5f * viewport_[2];
    halfH = std::hypot(ey.x / ey.w - c.x / c.w, ey.y / ey.w - c.y / c.w) * 0.5f * viewport_[3];
  } else {
    // Unscaled, one image pixel covers one screen pixel: a crop 32 wide reaches 16 to each side.
    // The sign is dropped because a negative size only mirrors.
    halfW = std::abs(cropW) * 0.5f;
    halfH = std::abs(cropH) * 0.5f;
  }
  const float z = c.z / c.w;
  if (z < -1 || z > 1) return;
  const float sx = viewport_[0] + (c.x / c.w + 1) * 0.5f * viewport_[2];
  const float sy = viewport_[1] + (1 - c.y / c.w) * 0.5f * viewport_[3];
  Image2D* image = sprite->image();
  RasterTexture tex;
  tex.rgba = image->rgba().data();
  tex.width = image->width();
  tex.height = image->height();
  tex.repeatS = tex.repeatT = false;
  tex.linear = false;
  tex.function = Texture2D::kFuncReplace;
  tex.hasColor = image->format() != Image2D::kAlpha;
  tex.hasAlpha = image->format() == Image2D::kAlpha || image->format() == Image2D::kLuminanceAlpha ||
                 image->format() == Image2D::kRgba;
  tex.blend[0] = tex.blend[1] = tex.blend[2] = 0;
  // The texture coordinates of the crop rectangle in units of the image (width/height 1).
  const bool pot = (tex.width & (tex.width - 1)) == 0 && (tex.height & (tex.height - 1)) == 0;
  if (!pot) return;
  st.textures = 1;
  st.texture[0] = tex;
  const float s0 = static_cast<float>(sprite->crop[0]) / tex.width;
  const float t0 = static_cast<float>(sprite->crop[1]) / tex.height;
  // A negative crop size mirrors the image: start 64 and size -64 in an image 64 wide put s = 1 at
  // the left edge and s = 0 at the right.
  const float s1 = static_cast<float>(sprite->crop[0] + cropW) / tex.width;
  const float t1 = static_cast<float>(sprite->crop[1] + cropH) / tex.height;
  RasterVertex v[4];
  const float xs[4] = {sx - halfW, sx + halfW, sx + halfW, sx - halfW};
  const float ys[4] = {sy - halfH, sy - halfH, sy + halfH, sy + halfH};
  const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
  const float depth = depthNear_ + (z + 1) * 0.5f * (depthFar_ - depthNear_);
  const float fog = fogFactor(a->fog.get(), -centre.z);
  // The 1 after the depth is the same 1/w at all corners, so the image is not foreshortened. The
  // vertex colour is white, with the node's alpha.
  for (int k = 0; k < 4; ++k) {
    v[k] = RasterVertex{xs[k], ys[k], depth, 1, 1, 1, 1, item.alpha, fog, {ss[k], 0}, {ts[k], 0}};
  }
  const RasterTarget target = rasterTarget();
  // The two triangles share the diagonal from corner 0 to corner 2.
  drawTriangle(target, st, v[0], v[1], v[2]);
  drawTriangle(target, st, v[0], v[2], v[3]);
}

}  // namespace brevanic::m3g
