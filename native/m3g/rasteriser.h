// The rasteriser: triangles in window coordinates (float, set up once per triangle) filled
// span by span in fixed point into an RGB 5-6-5 target with a 16-bit depth buffer, clipped
// to a rectangle. Colours and depth are interpolated linearly on the screen; texture
// coordinates are interpolated as s/w, t/w and 1/w and divided every 8 pixels, with affine
// steps between, so no pixel needs a division.
#pragma once

#include <cstdint>

namespace brevanic::m3g {

struct RasterVertex {
  float x, y;        // window coordinates, y down, pixel centres at +0.5
  float z;           // depth in 0..1
  float invW;        // 1 / clip w
  float r, g, b, a;  // colour in 0..1
  float fog;         // 1: no fog, 0: fog colour only
  float s[2], t[2];  // texture coordinates per unit
};

struct RasterTexture {
  const std::uint8_t* rgba;  // width * height RGBA texels
  int width, height;         // powers of two
  bool repeatS, repeatT, linear;
  int function;              // Texture2D::kFunc*
  bool hasColor, hasAlpha;   // what the image format holds
  std::uint8_t blend[3];     // the blend colour
};

struct RasterTarget {
  std::uint16_t* pixels;
  int stridePixels;
  std::uint16_t* depth;  // null: no depth buffer
  int depthStride;
  int clipX0, clipY0, clipX1, clipY1;  // pixels drawn: clipX0 <= x < clipX1, same for y
};

struct RasterState {
  bool depthTest = true, depthWrite = true, colorWrite = true;
  int blending = 68;          // CompositingMode::kReplace
  int alphaThreshold = 0;     // 0..256: a fragment with alpha * 256 / 255 below it is dropped
  // Added to every fragment's depth (0..1 units): factor times the triangle's steepest depth
  // change per pixel, plus units in steps of the 16-bit depth buffer.
  float depthOffsetFactor = 0, depthOffsetUnits = 0;
  bool flat = false;          // colour of the last vertex for the whole triangle
  int textures = 0;
  RasterTexture texture[2];
  bool fog = false;
  std::uint8_t fogColor[3] = {0, 0, 0};
};

void drawTriangle(const RasterTarget& target, const RasterState& state, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c);

}  // namespace brevanic::m3g
