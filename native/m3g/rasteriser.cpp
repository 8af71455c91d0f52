#include "m3g/rasteriser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace brevanic::m3g {

namespace {

constexpr int kSegment = 8;  // pixels between perspective divisions

// a * b / 255 for bytes, rounded.
inline int mul255(int a, int b) {
  const int x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

// v * 65536 truncated toward zero, saturated at +-2147483000. Done on the float's bits: the
// perspective divisions of every span segment come here, and float multiplications,
// comparisons and conversions are library calls on the soft-float target.
inline int toFixed(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const int shift = static_cast<int>((bits >> 23) & 255) - 127 + 16 - 23;  // of the mantissa
  const std::uint32_t mantissa = (bits & 0x7FFFFF) | 0x800000;
  int magnitude;
  if (shift < -23) magnitude = 0;
  else if (shift < 0) magnitude = static_cast<int>(mantissa >> -shift);
  else if (shift <= 7) magnitude = std::min(static_cast<int>(mantissa << shift), 2147483000);
  else magnitude = 2147483000;
  return (bits >> 31) != 0 ? -magnitude : magnitude;
}

// Equal bit patterns (so +0 and -0 differ): cheap on the soft-float target.
inline bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Linear attribute: value at the reference point and its gradients.
struct Plane {
  float at, dx, dy;
};

// A triangle's edges from its first vertex a, shared by the planes of all its attributes.
struct TriangleShape {
  float bx, by, cx, cy;  // b - a and c - a
  float inverseArea;
};

Plane plane(float va, float vb, float vc, const TriangleShape& t) {
  if (same(va, vb) && same(va, vc)) return Plane{va, 0, 0};
  const float e1 = vb - va, e2 = vc - va;
  return Plane{va, (e1 * t.cy - e2 * t.by) * t.inverseArea, (e2 * t.bx - e1 * t.cx) * t.inverseArea};
}

struct Texel {
  int r, g, b, a;
};

Texel fetch(const RasterTexture& t, int x, int y) {
  x = t.repeatS ? x & (t.width - 1) : std::clamp(x, 0, t.width - 1);
  y = t.repeatT ? y & (t.height - 1) : std::clamp(y, 0, t.height - 1);
  const std::uint8_t* p = t.rgba + (static_cast<std::size_t>(y) * t.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// u, v: texel coordinates in 16.16.
Texel sample(const RasterTexture& t, int u, int v) {
  if (!t.linear) return fetch(t, u >> 16, v >> 16);
  u -= 32768;
  v -= 32768;
  const int x = u >> 16, y = v >> 16, fx = (u >> 8) & 255, fy = (v >> 8) & 255;
  const Texel p00 = fetch(t, x, y), p10 = fetch(t, x + 1, y);
  const Texel p01 = fetch(t, x, y + 1), p11 = fetch(t, x + 1, y + 1);
  auto mix = [&](int c00, int c10, int c01, int c11) {
    const int top = c00 * (256 - fx) + c10 * fx, bottom = c01 * (256 - fx) + c11 * fx;
    return (top * (256 - fy) + bottom * fy + 32768) >> 16;
  };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
          mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
}

// Applies one texture unit to the fragment colour (bytes).
void combine(const RasterTexture& t, const Texel& x, int& r, int& g, int& b, int& a) {
  constexpr int kAdd = 224, kBlend = 225, kDecal = 226, kModulate = 227;
  switch (t.function) {
    case kModulate:
      if (t.hasColor) r = mul255(r, x.r), g = mul255(g, x.g), b = mul255(b, x.b);
      if (t.hasAlpha) a = mul255(a, x.a);
      return;
    case kAdd:
      if (t.hasColor) r = std::min(255, r + x.r), g = std::min(255, g + x.g), b = std::min(255, b + x.b);
      if (t.hasAlpha) a = mul255(a, x.a);
      return;
    case kBlend:
      if (t.hasColor) {
        r = mul255(r, 255 - x.r) + mul255(t.blend[0], x.r);
        g = mul255(g, 255 - x.g) + mul255(t.blend[1], x.g);
        b = mul255(b, 255 - x.b) + mul255(t.blend[2], x.b);
      }
      if (t.hasAlpha) a = mul255(a, x.a);
      return;
    case kDecal:
      if (t.hasColor) {
        const int ta = t.hasAlpha ? x.a : 255;
        r = mul255(r, 255 - ta) + mul255(x.r, ta);
        g = mul255(g, 255 - ta) + mul255(x.g, ta);
        b = mul255(b, 255 - ta) + mul255(x.b, ta);
      }
      return;
    default:  // replace
      if (t.hasColor) r = x.r, g = x.g, b = x.b;
      if (t.hasAlpha) a = x.a;
      return;
  }
}

inline int expand5(int v) { return (v << 3) | (v >> 2); }
inline int expand6(int v) { return (v << 2) | (v >> 4); }

// v * 65536 rounded to the nearest integer (halves away from zero), on the float's bits:
// the library's float to 64-bit conversion goes through double arithmetic on this target.
inline std::int64_t toFixed64(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const int shift = static_cast<int>((bits >> 23) & 255) - 127 + 16 - 23;  // of the mantissa
  const std::int64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
  std::int64_t magnitude;
  if (shift < -24) magnitude = 0;
  else if (shift < 0) magnitude = (mantissa + (std::int64_t{1} << (-shift - 1))) >> -shift;
  else if (shift <= 38) magnitude = mantissa << shift;
  else magnitude = std::int64_t{1} << 62;
  return (bits >> 31) != 0 ? -magnitude : magnitude;
}

// The pixel whose centre the fixed-point planes of a triangle start from: the one holding
// its first vertex.
struct PlaneOrigin {
  int x, y;
};

// A linear attribute in fixed point (16 fraction bits) times a scale: its value at the
// centre of the origin pixel and its steps per pixel, so a span's first value is integer
// work.
struct FixedPlane {
  int x0 = 0, y0 = 0;
  std::int64_t origin = 0, dx = 0, dy = 0;
  std::int64_t at(int x, int y) const { return origin + dx * (x - x0) + dy * (y - y0); }
};

// The plane from its value at the first vertex, (ox, oy) the origin pixel's centre less
// that vertex.
FixedPlane fixedPlane(const Plane& p, float scale, PlaneOrigin o, float ox, float oy) {
  if (same(p.dx, 0) && same(p.dy, 0)) return FixedPlane{o.x, o.y, toFixed64(p.at * scale), 0, 0};
  return FixedPlane{o.x, o.y, toFixed64((p.at + p.dx * ox + p.dy * oy) * scale), toFixed64(p.dx * scale),
                    toFixed64(p.dy * scale)};
}

// An edge over the pixel rows whose centres it spans, first <= y < last: its x in fixed
// point at the first row's centre and its step per row.
struct Edge {
  int first, last;
  std::int64_t x, step;
  std::int64_t xAt(int y) const { return x + step * (y - first); }
};

}  // namespace

void drawTriangle(const RasterTarget& target, const RasterState& st, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c) {
  TriangleShape shape{b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y, 0};
  const float area = shape.bx * shape.cy - shape.cx * shape.by;
  if (!(std::fabs(area) > 1e-6f)) return;
  shape.inverseArea = 1.0f / area;

  // The vertices in fixed point: rows and edges are found in integers from here on.
  // ceil(v - 0.5) of a fixed-point v is (v + 32767) >> 16.
  const RasterVertex* v[3] = {&a, &b, &c};
  std::int64_t fx[3], fy[3];
  for (int i = 0; i < 3; ++i) fx[i] = toFixed64(v[i]->x), fy[i] = toFixed64(v[i]->y);
  auto row = [](std::int64_t y) { return static_cast<int>((y + 32767) >> 16); };
  int yStart = row(std::min({fy[0], fy[1], fy[2]}));
  int yEnd = row(std::max({fy[0], fy[1], fy[2]}));
  yStart = std::max(yStart, target.clipY0);
  yEnd = std::min(yEnd, target.clipY1);
  if (yStart >= yEnd) return;

  Edge edges[3];
  int edgeCount = 0;
  for (int i = 0; i < 3; ++i) {
    int p = i, q = (i + 1) % 3;
    if (fy[p] == fy[q]) continue;
    if (fy[p] > fy[q]) std::swap(p, q);
    // A row's centre y + 0.5 lies in [p.y, q.y) exactly for the rows below.
    const int first = row(fy[p]), last = row(fy[q]);
    if (first >= last) continue;
    const std::int64_t slope = toFixed64((v[q]->x - v[p]->x) / (v[q]->y - v[p]->y));
    const std::int64_t down = (static_cast<std::int64_t>(first) << 16) + 32768 - fy[p];
    edges[edgeCount++] = Edge{first, last, fx[p] + ((down * slope) >> 16), slope};
  }

  const Plane z = plane(a.z, b.z, c.z, shape);
  const RasterVertex& last = c;
  Plane col[4], fog{1, 0, 0};
  if (st.flat) {
    col[0] = {last.r, 0, 0}, col[1] = {last.g, 0, 0}, col[2] = {last.b, 0, 0}, col[3] = {last.a, 0, 0};
  } else {
    col[0] = plane(a.r, b.r, c.r, shape);
    col[1] = plane(a.g, b.g, c.g, shape);
    col[2] = plane(a.b, b.b, c.b, shape);
    col[3] = plane(a.a, b.a, c.a, shape);
  }
  if (st.fog) fog = plane(a.fog, b.fog, c.fog, shape);
  Plane w{0, 0, 0};
  if (st.textures > 0) w = plane(a.invW, b.invW, c.invW, shape);
  Plane sw[2], tw[2];
  for (int u = 0; u < st.textures; ++u) {
    const float wa = a.invW * st.texture[u].width, wb = b.invW * st.texture[u].width,
                wc = c.invW * st.texture[u].width;
    const float ha = a.invW * st.texture[u].height, hb = b.invW * st.texture[u].height,
                hc = c.invW * st.texture[u].height;
    sw[u] = plane(a.s[u] * wa, b.s[u] * wb, c.s[u] * wc, shape);
    tw[u] = plane(a.t[u] * ha, b.t[u] * hb, c.t[u] * hc, shape);
  }

  // Depth, colours and fog start each span in integers; texture coordinates stay in float
  // for their perspective divisions.
  std::int64_t offset = toFixed64(st.depthOffsetUnits);
  if (st.depthOffsetFactor != 0)
    offset += toFixed64(st.depthOffsetFactor * std::max(std::fabs(z.dx), std::fabs(z.dy)) * 65535.0f);
  const PlaneOrigin origin{static_cast<int>(fx[0] >> 16), static_cast<int>(fy[0] >> 16)};
  const float ox = static_cast<float>(origin.x) + 0.5f - a.x, oy = static_cast<float>(origin.y) + 0.5f - a.y;
  const FixedPlane zFixed = fixedPlane(z, 65535.0f, origin, ox, oy);
  FixedPlane colFixed[4], fogFixed;
  for (int i = 0; i < 4; ++i) colFixed[i] = fixedPlane(col[i], 255.0f, origin, ox, oy);
  if (st.fog) fogFixed = fixedPlane(fog, 255.0f, origin, ox, oy);
  else fogFixed.origin = 255 << 16;
  // Texture planes at the origin pixel's centre, and their steps over a segment.
  float wOrigin = 0, wSegment = 0, swOrigin[2], twOrigin[2], swSegment[2], twSegment[2];
  if (st.textures > 0) {
    wOrigin = w.at + w.dx * ox + w.dy * oy;
    wSegment = w.dx * kSegment;
    for (int u = 0; u < st.textures; ++u) {
      swOrigin[u] = sw[u].at + sw[u].dx * ox + sw[u].dy * oy;
      twOrigin[u] = tw[u].at + tw[u].dx * ox + tw[u].dy * oy;
      swSegment[u] = sw[u].dx * kSegment;
      twSegment[u] = tw[u].dx * kSegment;
    }
  }
  auto step = [](std::int64_t d) { return static_cast<int>(std::clamp<std::int64_t>(d, -2147483000, 2147483000)); };
  const int zdx = step(zFixed.dx);
  int cdx[4];
  for (int i = 0; i < 4; ++i) cdx[i] = step(colFixed[i].dx);
  const int fdx = step(fogFixed.dx);
  constexpr std::int64_t kMaxColour = 255 << 16;

  for (int y = yStart; y < yEnd; ++y) {
    std::int64_t xl = INT64_MAX, xr = INT64_MIN;
    for (int e = 0; e < edgeCount; ++e) {
      const Edge& ed = edges[e];
      if (y < ed.first || y >= ed.last) continue;
      const std::int64_t x = ed.xAt(y);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (xl > xr) continue;
    // The pixels whose centres lie in [xl, xr): ceil(x - 0.5) in fixed point.
    int x0 = static_cast<int>((xl + 32767) >> 16), x1 = static_cast<int>((xr + 32767) >> 16);
    x0 = std::max(x0, target.clipX0);
    x1 = std::min(x1, target.clipX1);
    if (x0 >= x1) continue;

    std::uint32_t zf =
        static_cast<std::uint32_t>(std::clamp<std::int64_t>(zFixed.at(x0, y) + offset, 0, 4294901760LL));
    int cf[4];
    for (int i = 0; i < 4; ++i) cf[i] = static_cast<int>(std::clamp<std::int64_t>(colFixed[i].at(x0, y), 0, kMaxColour));
    int ff = static_cast<int>(std::clamp<std::int64_t>(fogFixed.at(x0, y), 0, kMaxColour));
    // Texture coordinates: exact at segment ends (one division each), stepped in between;
    // a segment starts where the previous one ended.
    float swv[2], twv[2], wv = 0;
    int tu[2] = {0, 0}, tv[2] = {0, 0}, du[2] = {0, 0}, dv[2] = {0, 0}, endU[2], endV[2];
    if (st.textures > 0) {
      const float across = static_cast<float>(x0 - origin.x), down = static_cast<float>(y - origin.y);
      wv = wOrigin + w.dx * across + w.dy * down;
      const float inverse = 1.0f / wv;
      for (int u = 0; u < st.textures; ++u) {
        swv[u] = swOrigin[u] + sw[u].dx * across + sw[u].dy * down;
        twv[u] = twOrigin[u] + tw[u].dx * across + tw[u].dy * down;
        endU[u] = toFixed(swv[u] * inverse);
        endV[u] = toFixed(twv[u] * inverse);
      }
    }

    std::uint16_t* px = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stridePixels;
    std::uint16_t* zb =
        target.depth ? target.depth + static_cast<std::ptrdiff_t>(y) * target.depthStride : nullptr;
    for (int x = x0; x < x1; ++x) {
      if (st.textures > 0 && ((x - x0) & (kSegment - 1)) == 0) {
        wv += wSegment;
        const float inverse = 1.0f / wv;
        for (int u = 0; u < st.textures; ++u) {
          swv[u] += swSegment[u];
          twv[u] += twSegment[u];
          tu[u] = endU[u];
          tv[u] = endV[u];
          endU[u] = toFixed(swv[u] * inverse);
          endV[u] = toFixed(twv[u] * inverse);
          du[u] = (endU[u] - tu[u]) / kSegment;
          dv[u] = (endV[u] - tv[u]) / kSegment;
        }
      }
      const std::uint32_t depth = std::min<std::uint32_t>(zf >> 16, 65535);
      bool visible = zb == nullptr || !st.depthTest || depth <= zb[x];
      if (visible) {
        int r = cf[0] >> 16, g = cf[1] >> 16, bl = cf[2] >> 16, al = cf[3] >> 16;
        for (int u = 0; u < st.textures; ++u)
          combine(st.texture[u], sample(st.texture[u], tu[u], tv[u]), r, g, bl, al);
        if (st.fog) {
          const int f = ff >> 16;
          r = mul255(r, f) + mul255(st.fogColor[0], 255 - f);
          g = mul255(g, f) + mul255(st.fogColor[1], 255 - f);
          bl = mul255(bl, f) + mul255(st.fogColor[2], 255 - f);
        }
        if (al * 256 / 255 < st.alphaThreshold) visible = false;
        if (visible) {
          if (st.colorWrite) {
            constexpr int kAlpha = 64, kAlphaAdd = 65, kModulate = 66, kModulateX2 = 67;
            if (st.blending != 68) {
              const std::uint16_t d = px[x];
              const int dr = expand5(d >> 11), dg = expand6((d >> 5) & 63), db = expand5(d & 31);
              switch (st.blending) {
                case kAlpha:
                  r = mul255(r, al) + mul255(dr, 255 - al);
                  g = mul255(g, al) + mul255(dg, 255 - al);
                  bl = mul255(bl, al) + mul255(db, 255 - al);
                  break;
                case kAlphaAdd:
                  r = std::min(255, dr + mul255(r, al));
                  g = std::min(255, dg + mul255(g, al));
                  bl = std::min(255, db + mul255(bl, al));
                  break;
                case kModulate:
                  r = mul255(r, dr), g = mul255(g, dg), bl = mul255(bl, db);
                  break;
                case kModulateX2:
                  r = std::min(255, 2 * mul255(r, dr));
                  g = std::min(255, 2 * mul255(g, dg));
                  bl = std::min(255, 2 * mul255(bl, db));
                  break;
                default:
                  break;
              }
            }
            px[x] = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (bl >> 3));
          }
          if (zb != nullptr && st.depthWrite) zb[x] = static_cast<std::uint16_t>(depth);
        }
      }
      zf += static_cast<std::uint32_t>(zdx);
      for (int i = 0; i < 4; ++i) cf[i] = std::clamp(cf[i] + cdx[i], 0, 255 << 16);
      ff = std::clamp(ff + fdx, 0, 255 << 16);
      for (int u = 0; u < st.textures; ++u) tu[u] += du[u], tv[u] += dv[u];
    }
  }
}

}  // namespace brevanic::m3g
