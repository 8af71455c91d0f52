/*
 * Checks and stores the attributes that decide how a surface is drawn. The setters validate with
 * require before they assign. Animated values take another path: applyAnimatedValue writes the
 * fields directly from float components and answers false, or asks the base class, for a property
 * it does not handle. Colours are packed as 0xAARRGGBB, so the float paths convert each channel
 * through unitToByte.
 */
#include "m3g/appearance.h"

#include <algorithm>

#include "m3g/animation.h"

namespace brevanic::m3g {

namespace {
// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 48 & 47 is
// 32. Zero would pass that test too, hence n > 0.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
// Reads three floats and takes the top byte from keepAlpha, so animating a colour leaves its alpha
// alone.
std::uint32_t rgbOf(const float* v, std::uint32_t keepAlpha) {
  return (keepAlpha & 0xFF000000) | unitToByte(v[0]) << 16 | unitToByte(v[1]) << 8 | unitToByte(v[2]);
}
}  // namespace

std::uint32_t packColor(float a, float r, float g, float b) {
  return unitToByte(a) << 24 | unitToByte(r) << 16 | unitToByte(g) << 8 | unitToByte(b);
}

// Targets is a bit mask, so 3072 (1024 + 2048) sets ambient and diffuse together. An empty mask or
// an unknown bit is refused before a field changes.
void Material::setColor(int targets, std::uint32_t argb) {
  require(targets != 0 && (targets & ~(kAmbient | kDiffuse | kEmissive | kSpecular)) == 0);
  if (targets & kAmbient) ambient = argb;
  if (targets & kDiffuse) diffuse = argb;
  if (targets & kEmissive) emissive = argb;
  if (targets & kSpecular) specular = argb;
}

// Takes exactly one target; a combined mask falls to the default and fails. Only diffuse answers
// with its alpha byte, although setColor stores all 32 bits in each field.
std::uint32_t Material::color(int target) const {
  switch (target) {
    case kAmbient: return ambient & 0xFFFFFF;
    case kDiffuse: return diffuse;
    case kEmissive: return emissive & 0xFFFFFF;
    case kSpecular: return specular & 0xFFFFFF;
    default: fail(ErrorIndex::kIllegalArgument);
  }
}

void Material::setShininess(float s) {
  require(s >= 0 && s <= 128);
  shininess = s;
}

bool Material::isAnimatable(int p) const {
  return p == kPropAlpha || p == kPropAmbientColor || p == kPropDiffuseColor ||
         p == kPropEmissiveColor || p == kPropShininess || p == kPropSpecularColor;
}

bool Material::applyAnimatedValue(int p, const float* v, int count) {
  switch (p) {
    // Alpha lives in the top byte of diffuse, so the RGB bits are kept.
    case kPropAlpha: diffuse = (diffuse & 0xFFFFFF) | unitToByte(v[0]) << 24; return true;
    case kPropAmbientColor: ambient = rgbOf(v, ambient); return true;
    case kPropDiffuseColor:
      diffuse = rgbOf(v, diffuse);
      // A fourth component is alpha, last in the floats but first in the packed word. With three
      // components rgbOf has kept the old alpha.
      if (count == 4) diffuse = (diffuse & 0xFFFFFF) | unitToByte(v[3]) << 24;
      return true;
    case kPropEmissiveColor: emissive = rgbOf(v, emissive); return true;
    case kPropSpecularColor: specular = rgbOf(v, specular); return true;
    // Clamped to the range setShininess accepts, since an animated value is not refused.
    case kPropShininess: shininess = std::clamp(v[0], 0.0f, 128.0f); return true;
    default: return false;
  }
}

Texture2D::Texture2D(Image2D* image) : Transformable(ClassIndex::kTexture2D) { setImage(image); }

void Texture2D::setImage(Image2D* image) {
  requireObject(image);
  // Each side is tested alone, so 64 by 16 passes, while 48 by 48 or 2048 by 2048 fails.
  require(powerOfTwo(image->width()) && powerOfTwo(image->height()) &&
          image->width() <= kMaxDimension && image->height() <= kMaxDimension);
  image_ = image;
}

void Texture2D::setFiltering(int level, int imageFilter_) {
  require(level >= kFilterBaseLevel && level <= kFilterNearest);
  // The base-level constant is valid only for the level filter.
  require(imageFilter_ == kFilterLinear || imageFilter_ == kFilterNearest);
  levelFilter = level;
  imageFilter = imageFilter_;
}

void Texture2D::setWrapping(int s, int t) {
  require((s == kWrapClamp || s == kWrapRepeat) && (t == kWrapClamp || t == kWrapRepeat));
  wrapS = s;
  wrapT = t;
}

void Texture2D::setBlending(int function) {
  require(function >= kFuncAdd && function <= kFuncReplace);
  blending = function;
}

void Texture2D::references(std::vector<Object3D*>& out) const {
  Object3D::references(out);
  out.push_back(image_.get());
}

bool Texture2D::isAnimatable(int p) const {
  return p == kPropColor || Transformable::isAnimatable(p);
}

bool Texture2D::applyAnimatedValue(int p, const float* v, int count) {
  if (p == kPropColor) {
    blendColor = rgbOf(v, blendColor);
    return true;
  }
  return Transformable::applyAnimatedValue(p, v, count);
}

void CompositingMode::setBlending(int mode) {
  require(mode >= kAlpha && mode <= kReplace);
  blending = mode;
}

void CompositingMode::setAlphaThreshold(float threshold) {
  require(threshold >= 0 && threshold <= 1);
  alphaThreshold = threshold;
}

void PolygonMode::setCulling(int mode) {
  require(mode >= kCullBack && mode <= kCullNone);
  culling = mode;
}
void PolygonMode::setShading(int mode) {
  require(mode == kShadeFlat || mode == kShadeSmooth);
  shading = mode;
}
void PolygonMode::setWinding(int mode) {
  require(mode == kWindingCcw || mode == kWindingCw);
  winding = mode;
}

void Fog::setMode(int m) {
  require(m == kExponential || m == kLinear);
  mode = m;
}
void Fog::setLinear(float n, float f) {
  // Near may lie beyond far; only equal distances, a ramp of zero length, are refused.
  require(n != f);
  nearDistance = n;
  farDistance = f;
}
void Fog::setDensity(float d) {
  require(d >= 0);
  density = d;
}
bool Fog::isAnimatable(int p) const {
  return p == kPropColor || p == kPropDensity || p == kPropFarDistance || p == kPropNearDistance;
}
bool Fog::applyAnimatedValue(int p, const float* v, int) {
  switch (p) {
    // Passing 0 clears the alpha byte, unlike the material colours.
    case kPropColor: color = rgbOf(v, 0); return true;
    case kPropDensity: density = std::max(0.0f, v[0]); return true;
    case kPropFarDistance: farDistance = v[0]; return true;
    case kPropNearDistance: nearDistance = v[0]; return true;
    default: return false;
  }
}

void Appearance::setLayer(int layer) {
  require(layer >= -63 && layer <= 63);
  layer_ = layer;
}

Texture2D* Appearance::texture(int unit) const {
  require(unit >= 0 && unit < kTextureUnits, ErrorIndex::kIndexOutOfBounds);
  return textures_[unit].get();
}

void Appearance::setTexture(int unit, Texture2D* texture) {
  require(unit >= 0 && unit < kTextureUnits, ErrorIndex::kIndexOutOfBounds);
  textures_[unit] = texture;
}

void Appearance::references(std::vector<Object3D*>& out) const {
  // Unset components and texture units are pushed as null pointers, so a caller must expect nulls
  // in the list.
  Object3D::references(out);
  out.push_back(compositingMode.get());
  out.push_back(fog.get());
  out.push_back(polygonMode.get());
  out.push_back(material.get());
  for (const auto& t : textures_) out.push_back(t.get());
}

}  // namespace brevanic::m3g
