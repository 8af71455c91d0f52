// Graphics3D: the render context. It holds the bound target (an RGB 5-6-5 surface with its
// clip, or an Image2D), the viewport, depth range and depth buffer, the camera and lights of
// immediate mode, and renders worlds, nodes and primitives through the rasteriser.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "m3g/nodes.h"
#include "m3g/rasteriser.h"

namespace brevanic::m3g {

// The implementation properties by index (Graphics3D.getProperties' values 0..13).
int engineProperty(int index);
inline constexpr int kMaxLights = 8;
inline constexpr int kMaxViewport = 1024;

class Graphics3D : public EngineObject {
 public:
  Graphics3D();
  ~Graphics3D() override;

  // A surface of `width` x `height` pixels, rows `strideBytes` apart, drawn only inside the
  // clip rectangle (clipped again to the surface).
  void bindSurface(std::uint16_t* pixels, int width, int height, int strideBytes, int clipX,
                   int clipY, int clipWidth, int clipHeight);
  // The surface's pixels moved (same size and layout).
  void setPixels(std::uint16_t* pixels);
  // An Image2D target (null: release it, writing the rendered pixels back).
  void setImageTarget(Image2D* image);
  void releaseSurface();
  bool isBound() const { return bound_; }
  void setTargetOptions(bool depthBuffer, int hints);
  bool depthBufferEnabled() const { return depthEnabled_; }
  int hints() const { return hints_; }

  void setViewport(int x, int y, int width, int height);
  void setDepthRange(float nearValue, float farValue);
  float depthNear() const { return depthNear_; }
  float depthFar() const { return depthFar_; }

  void clear(Background* background);
  void renderWorld(World* world);
  void renderNode(Node* node, const Mat4* transform);
  void renderPrimitives(VertexBuffer* vertices, IndexBuffer* indices, Appearance* appearance,
                        const Mat4* transform, int scope);

  void setCamera(Camera* camera, const Mat4* transform);
  Camera* camera(Mat4* transform) const;
  int addLight(Light* light, const Mat4* transform);
  void setLight(int index, Light* light, const Mat4* transform);
  void resetLights() { lights_.clear(); }
  int lightCount() const { return static_cast<int>(lights_.size()); }
  Light* light(int index, Mat4* transform) const;

 private:
  struct PlacedLight {
    Ref<Light> light;
    Mat4 transform;
  };
  struct Item;
  struct Geometry;
  void requireTarget() const;
  void collect(Node* node, const Mat4& toWorld, float alpha, int cameraScope,
               std::vector<Item>& items);
  void drawItems(std::vector<Item>& items, const Mat4& view, const Mat4& projection,
                 const std::vector<PlacedLight>& lights);
  void drawSubmesh(const Item& item, const Mat4& view, const Mat4& projection,
                   const std::vector<PlacedLight>& lights);
  void drawSprite(const Item& item, const Mat4& view, const Mat4& projection);
  RasterTarget rasterTarget() const;
  void forgetGeometry();

  bool bound_ = false;
  std::uint16_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
  int clip_[4] = {0, 0, 0, 0};
  Ref<Image2D> image_;
  std::vector<std::uint16_t> imagePixels_;
  bool depthEnabled_ = true;
  int hints_ = 0;
  std::vector<std::uint16_t> depth_;
  int viewport_[4] = {0, 0, 1, 1};
  float depthNear_ = 0, depthFar_ = 1;
  Ref<Camera> camera_;
  Mat4 cameraTransform_ = Mat4::identity();
  std::vector<PlacedLight> lights_;
  std::vector<std::unique_ptr<Geometry>> geometry_;  // the meshes of a drawing call
  std::unique_ptr<Geometry> immediate_;               // immediate-mode primitives
};

}  // namespace brevanic::m3g
