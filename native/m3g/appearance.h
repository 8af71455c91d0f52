// The rendering attributes of a submesh or sprite: Appearance and its components Material,
// Texture2D, CompositingMode, PolygonMode and Fog.
#pragma once

#include <cstdint>

#include "m3g/image2d.h"
#include "m3g/transformable.h"

namespace brevanic::m3g {

class Material : public Object3D {
 public:
  // Each target is a separate bit, which lets setColor take several at once and find unknown ones
  // by masking.
  enum Target { kAmbient = 1024, kDiffuse = 2048, kEmissive = 4096, kSpecular = 8192 };
  Material() : Object3D(ClassIndex::kMaterial) {}
  // The copy constructor copies every field, including the colours and the tracking flag.
  Object3D* duplicate() const override { return new Material(*this); }
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  void setColor(int targets, std::uint32_t argb);
  std::uint32_t color(int target) const;
  void setShininess(float s);

  // The defaults are 51 per channel for ambient (0.2) and 204 for diffuse (0.8) with full alpha.
  // Ambient starts with a zero alpha byte, which color() would mask off anyway.
  std::uint32_t ambient = 0x00333333, diffuse = 0xFFCCCCCC, emissive = 0, specular = 0;
  float shininess = 0;
  bool vertexColorTracking = false;
};

class Texture2D : public Transformable {
 public:
  // The values must stay consecutive, because setFiltering checks the level filter as a range from
  // first to last.
  enum { kFilterBaseLevel = 208, kFilterLinear = 209, kFilterNearest = 210 };
  // Also checked as a range, in setBlending, so a new function has to extend the run at its end
  // and move the upper bound there.
  enum { kFuncAdd = 224, kFuncBlend = 225, kFuncDecal = 226, kFuncModulate = 227,
         kFuncReplace = 228 };
  enum { kWrapClamp = 240, kWrapRepeat = 241 };
  // Applies to width and height separately and is itself a power of two, so 1024 by 1024 is the
  // largest image accepted.
  static constexpr int kMaxDimension = 1024;

  explicit Texture2D(Image2D* image);
  Object3D* duplicate() const override { return new Texture2D(*this); }
  void references(std::vector<Object3D*>& out) const override;
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  Image2D* image() const { return image_.get(); }
  void setImage(Image2D* image);
  void setFiltering(int level, int image);
  void setWrapping(int s, int t);
  void setBlending(int function);

  // Animated through kPropColor, which replaces the RGB bits and keeps the top byte.
  std::uint32_t blendColor = 0;
  int blending = kFuncModulate, wrapS = kWrapRepeat, wrapT = kWrapRepeat;
  int levelFilter = kFilterBaseLevel, imageFilter = kFilterNearest;

 private:
  Ref<Image2D> image_;
};

class CompositingMode : public Object3D {
 public:
  // CompositingMode::setBlending accepts everything from kAlpha to kReplace, so no unrelated value
  // may be placed between them.
  enum { kAlpha = 64, kAlphaAdd = 65, kModulate = 66, kModulateX2 = 67, kReplace = 68 };
  CompositingMode() : Object3D(ClassIndex::kCompositingMode) {}
  Object3D* duplicate() const override { return new CompositingMode(*this); }

  void setBlending(int mode);
  void setAlphaThreshold(float threshold);

  int blending = kReplace;
  float alphaThreshold = 0, depthOffsetFactor = 0, depthOffsetUnits = 0;
  bool depthTest = true, depthWrite = true, colorWrite = true, alphaWrite = true;
};

class PolygonMode : public Object3D {
 public:
  // The three groups leave gaps (163 and 167 belong to none), and each setter accepts only its own
  // group.
  enum { kCullBack = 160, kCullFront = 161, kCullNone = 162 };
  enum { kShadeFlat = 164, kShadeSmooth = 165 };
  enum { kWindingCcw = 168, kWindingCw = 169 };
  PolygonMode() : Object3D(ClassIndex::kPolygonMode) {}
  Object3D* duplicate() const override { return new PolygonMode(*this); }

  void setCulling(int mode);
  void setShading(int mode);
  void setWinding(int mode);

  int culling = kCullBack, shading = kShadeSmooth, winding = kWindingCcw;
  bool twoSidedLighting = false, localCameraLighting = false, perspectiveCorrection = false;
};

class Fog : public Object3D {
 public:
  enum { kExponential = 80, kLinear = 81 };
  Fog() : Object3D(ClassIndex::kFog) {}
  Object3D* duplicate() const override { return new Fog(*this); }
  bool isAnimatable(int property) const override;
  bool applyAnimatedValue(int property, const float* value, int count) override;

  void setMode(int mode);
  void setLinear(float nearDistance, float farDistance);
  void setDensity(float density);

  std::uint32_t color = 0;
  int mode = kLinear;
  // The default distances 0 and 1 already meet the rule of setLinear that they differ.
  float density = 1, nearDistance = 0, farDistance = 1;
};

class Appearance : public Object3D {
 public:
  // Sizes textures_ and bounds the unit index in texture() and setTexture(), so the valid units
  // are 0 and 1.
  static constexpr int kTextureUnits = 2;
  Appearance() : Object3D(ClassIndex::kAppearance) {}
  Object3D* duplicate() const override { return new Appearance(*this); }
  void references(std::vector<Object3D*>& out) const override;

  void setLayer(int layer);
  int layer() const { return layer_; }
  Texture2D* texture(int unit) const;
  void setTexture(int unit, Texture2D* texture);

  // These four are assigned directly and may be null, whereas the textures are private because
  // their index has to be checked.
  Ref<CompositingMode> compositingMode;
  Ref<Fog> fog;
  Ref<PolygonMode> polygonMode;
  Ref<Material> material;

 private:
  int layer_ = 0;
  Ref<Texture2D> textures_[kTextureUnits];
};

// A colour channel in 0..1 as a byte (clamped, rounded).
inline std::uint32_t unitToByte(float f) {
  // Adding 0.5 before the cast truncates turns it into rounding: 0.5 gives 128.0 and so 128, and
  // 0.2 gives about 51.5 and so 51.
  const float c = f * 255 + 0.5f;
  // The limits are tested while the value is still a float, since casting a negative or too large
  // float to an unsigned integer is undefined. An input of 1 gives 255.5 and takes the 255 branch.
  return c <= 0 ? 0u : c >= 255 ? 255u : static_cast<std::uint32_t>(c);
}

// 0xAARRGGBB from float channels in 0..1 (clamped).
std::uint32_t packColor(float a, float r, float g, float b);

}  // namespace brevanic::m3g
