/*
 * Finds the nearest thing a ray meets under a group and describes the hit. Both entry points lead
 * to pickThrough, which walks the tree with one shared Hit that a mesh or sprite replaces only
 * when it is nearer, then works out normal and texture coordinates once, for the winner. The
 * direction is never normalised, so distances count in lengths of it, and a camera pick passes the
 * whole near-to-far vector to make them run from 0 to 1.
 */
#include "m3g/picking.h"

#include <cmath>
#include <limits>

namespace brevanic::m3g {

namespace {

struct Hit {
  // Starts at the largest float so that the first hit is nearer; a null node afterwards means
  // nothing was met.
  float distance = std::numeric_limits<float>::max();
  Node* node = nullptr;
  int submesh = 0;
  float u = 0, v = 0;  // a mesh's barycentric coordinates, a sprite's place in its rectangle
  // Vertex indices of the hit triangle, weighted 1 - u - v, u and v when attributes are
  // interpolated.
  int a = 0, b = 0, c = 0;
  Vec3 faceNormal;
};

// The camera a viewport pick looks through, so that sprites are met where they are drawn: the
// pick point in normalised device coordinates and the depths (in camera space) of the ray's
// two ends. A bare ray has none.
struct PickView {
  Mat4 rootToCamera, projection;
  float x, y;
  float nearZ, farZ;
};

Vec3 vertexPosition(const VertexBuffer* vb, int i) {
  const VertexArray* p = vb->positions();
  const float s = vb->positionScale;
  return {p->component(i, 0) * s + vb->positionBias[0], p->component(i, 1) * s + vb->positionBias[1],
          p->component(i, 2) * s + vb->positionBias[2]};
}

void pickMesh(Mesh* mesh, const Mat4& toRoot, Vec3 origin, Vec3 direction, Hit& best) {
  Mat4 fromRoot;
  if (!toRoot.inverse(fromRoot)) return;
  // The ray is moved into the mesh's space instead of every vertex into the root's. An affine
  // transform keeps the ray parameter, so t compares directly between meshes as long as d is not
  // normalised.
  const Vec3 o = fromRoot.transformPoint(origin);
  const Vec3 d = fromRoot.transformVector(direction);
  const VertexBuffer* vb = mesh->vertexBuffer();
  if (vb->positions() == nullptr) return;
  for (int s = 0; s < mesh->submeshCount(); ++s) {
    const Appearance* ap = mesh->appearance(s);
    if (ap == nullptr) continue;
    const PolygonMode* pm = ap->polygonMode.get();
    const int culling = pm ? pm->culling : PolygonMode::kCullBack;
    const bool ccw = !pm || pm->winding == PolygonMode::kWindingCcw;
    const IndexBuffer* ib = mesh->indexBuffer(s);
    // A submesh that indexes past the vertices is passed over, while the others are still tested.
    if (ib->maxIndex() >= vb->vertexCount()) continue;
    const auto& tris = ib->triangles();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vec3 p0 = vertexPosition(vb, tris[i]), p1 = vertexPosition(vb, tris[i + 1]),
                 p2 = vertexPosition(vb, tris[i + 2]);
      const Vec3 e1 = p1 - p0, e2 = p2 - p0;
      Vec3 n = e1.cross(e2);
      // Clockwise winding flips the normal, so a negative dot product with the ray means a front
      // face under either winding.
      if (!ccw) n = n * -1.0f;
      const bool front = n.dot(d) < 0;
      if ((culling == PolygonMode::kCullBack && !front) || (culling == PolygonMode::kCullFront && front))
        continue;
      // Moeller-Trumbore.
      const Vec3 pv = d.cross(e2);
      const float det = e1.dot(pv);
      // The ray runs almost parallel to the triangle, or the triangle has no area; dividing by det
      // would give useless values.
      if (std::fabs(det) < 1e-12f) continue;
      const float inv = 1 / det;
      const Vec3 tv = o - p0;
      const float u = tv.dot(pv) * inv;
      if (u < 0 || u > 1) continue;
      const Vec3 qv = tv.cross(e1);
      const float v = d.dot(qv) * inv;
      if (v < 0 || u + v > 1) continue;
      const float t = e2.dot(qv) * inv;
      // On equal distances the triangle found first stays. The normal stored below is in the
      // mesh's own space.
      if (t < 0 || t >= best.distance) continue;
      best = Hit{t, mesh, s, u, v, tris[i], tris[i + 1], tris[i + 2], n.normalized()};
    }
  }
}

// A scaled sprite is the rectangle it is drawn as through the camera: centred on its origin's
// projection, as wide and high as its projected unit X and Y axes, at the depth of its centre.
// A bare ray has no camera to size a sprite by, so only a pick through a camera meets sprites.
void pickSprite(Sprite3D* sprite, const Mat4& toRoot, const PickView& view, Hit& best) {
  if (!sprite->scaled || !sprite->appearance || sprite->crop[2] == 0 || sprite->crop[3] == 0)
    return;
  const Mat4 modelView = view.rootToCamera * toRoot;
  const Vec4 centre = modelView * Vec4{0, 0, 0, 1};
  const Vec4 c = view.projection * centre;
  // Only the centre is tested against the view volume; w <= 0 would also make the divisions below
  // meaningless.
  if (c.w <= 0 || c.z < -c.w || c.z > c.w) return;
  const Vec4 ex = view.projection * (modelView * Vec4{0.5f, 0, 0, 1});
  const Vec4 ey = view.projection * (modelView * Vec4{0, 0.5f, 0, 1});
  const float cx = c.x / c.w, cy = c.y / c.w;
  // Measured as a length from the centre, so a sprite axis that is turned on the screen still
  // gives its full half extent.
  const float halfW = std::hypot(ex.x / ex.w - cx, ex.y / ex.w - cy);
  const float halfH = std::hypot(ey.x / ey.w - cx, ey.y / ey.w - cy);
  // Written as a negation so that NaN is rejected too.
  if (!(halfW > 0 && halfH > 0)) return;
  // Runs from -1 to 1 across the sprite: with the centre at 0.2 and a half width of 0.1, a pick at
  // 0.25 gives 0.5, stored below as 0.75.
  const float u = (view.x - cx) / halfW;
  const float v = (view.y - cy) / halfH;
  // Camera depth changes linearly along the ray, so this is on the same scale as a mesh's t: near
  // -1, far -101 and a centre at -51 give 0.5.
  const float t = (centre.z - view.nearZ) / (view.farZ - view.nearZ);
  if (std::fabs(u) > 1 || std::fabs(v) > 1 || t < 0 || t >= best.distance) return;
  // v is flipped because device y points up while the crop rectangle is measured downwards.
  best = Hit{t, sprite, 0, (u + 1) / 2, (1 - v) / 2, 0, 0, 0, Vec3{0, 0, 1}};
}

void walk(Node* node, const Mat4& parentToRoot, int scope, Vec3 o, Vec3 d, const PickView* view, Hit& best,
          bool isRoot) {
  // On a group this shuts out the whole subtree.
  if (!node->pickingEnabled) return;
  // The ray is given in the root's space, so the root's own transform must not be applied.
  const Mat4 toRoot = isRoot ? Mat4::identity() : parentToRoot * node->compositeTransform();
  if (auto* g = dynamic_cast<Group*>(node)) {
    for (int i = 0; i < g->childCount(); ++i) walk(g->child(i), toRoot, scope, o, d, view, best, false);
    return;
  }
  // One common bit is enough. Groups have returned by now, so their scope does not limit their
  // children.
  if ((node->scope & scope) == 0) return;
  if (auto* m = dynamic_cast<Mesh*>(node)) pickMesh(m, toRoot, o, d, best);
  else if (auto* s = dynamic_cast<Sprite3D*>(node); s != nullptr && view != nullptr) pickSprite(s, toRoot, *view, best);
}

// The crop rectangle's texture coordinates (in units of the image) at the hit.
void spriteTexture(const Sprite3D* sprite, const Hit& hit, RayIntersection* out) {
  const Image2D* image = sprite->image();
  // A crop starting at 16 and 32 wide, hit at u 0.75, gives x = 40, which is 0.3125 of an image
  // 128 wide.
  const float x = sprite->crop[0] + hit.u * sprite->crop[2], y = sprite->crop[1] + hit.v * sprite->crop[3];
  out->s[0] = x / image->width();
  out->t[0] = y / image->height();
  out->s[1] = out->t[1] = 0;
}

bool pickThrough(Group* root, int scope, Vec3 origin, Vec3 direction, const PickView* view, RayIntersection* out) {
  requireObject(root);
  require(direction.length() > 0);
  Hit best;
  walk(root, Mat4::identity(), scope, origin, direction, view, best, true);
  // The ray is recorded even on a miss; the other fields then keep their previous values.
  if (out != nullptr) {
    out->ray[0] = origin.x, out->ray[1] = origin.y, out->ray[2] = origin.z;
    out->ray[3] = direction.x, out->ray[4] = direction.y, out->ray[5] = direction.z;
  }
  if (best.node == nullptr) return false;
  if (out != nullptr) {
    out->intersected = best.node;
    out->distance = best.distance;
    out->submesh = best.submesh;
    if (auto* sprite = dynamic_cast<Sprite3D*>(best.node)) {
      out->normal = best.faceNormal;
      spriteTexture(sprite, best, out);
      return true;
    }
    auto* mesh = static_cast<Mesh*>(best.node);
    const VertexBuffer* vb = mesh->vertexBuffer();
    const float w0 = 1 - best.u - best.v;
    if (const VertexArray* n = vb->normals()) {
      // Brings signed components to about -1..1. The weighted sum is normalised afterwards because
      // blending unit vectors shortens them.
      const float k = n->componentSize() == 1 ? 1 / 127.0f : 1 / 32767.0f;
      Vec3 sum;
      for (auto [index, w] : {std::pair{best.a, w0}, {best.b, best.u}, {best.c, best.v}})
        sum = sum + Vec3{n->component(index, 0) * k, n->component(index, 1) * k, n->component(index, 2) * k} * w;
      out->normal = sum.normalized();
    } else {
      out->normal = best.faceNormal;
    }
    for (int unit = 0; unit < 2; ++unit) {
      // Cleared first, so a unit without coordinates reports 0 and not the result of an earlier
      // pick.
      out->s[unit] = out->t[unit] = 0;
      const VertexArray* tc = vb->texCoords(unit);
      if (tc == nullptr) continue;
      const float sc = vb->texScale[unit];
      for (auto [index, w] : {std::pair{best.a, w0}, {best.b, best.u}, {best.c, best.v}}) {
        out->s[unit] += (tc->component(index, 0) * sc + vb->texBias[unit][0]) * w;
        out->t[unit] += (tc->component(index, 1) * sc + vb->texBias[unit][1]) * w;
      }
    }
  }
  return true;
}

}  // namespace

bool pickCamera(Group* root, int scope, float x, float y, Camera* camera, RayIntersection* out) {
  requireObject(root);
  requireObject(camera);
  Mat4 cameraToRoot;
  if (!camera->transformTo(root, cameraToRoot)) fail(ErrorIndex::kIllegalState);
  Mat4 unproject;
  if (!camera->projection().inverse(unproject)) fail(ErrorIndex::kArithmetic);
  // Viewport to device coordinates with y turned up: (0.25, 0.25) becomes (-0.5, 0.5).
  const float nx = 2 * x - 1, ny = 1 - 2 * y;
  auto point = [&](float z) {
    const Vec4 p = unproject * Vec4{nx, ny, z, 1};
    return cameraToRoot.transformPoint({p.x / p.w, p.y / p.w, p.z / p.w});
  };
  const Vec3 nearPoint = point(-1), farPoint = point(1);
  PickView view{Mat4::identity(), camera->projection(), nx, ny, 0, 0};
  if (!cameraToRoot.inverse(view.rootToCamera)) fail(ErrorIndex::kArithmetic);
  // These depths need rootToCamera, so they are filled in only after the inverse has succeeded.
  view.nearZ = view.rootToCamera.transformPoint(nearPoint).z;
  view.farZ = view.rootToCamera.transformPoint(farPoint).z;
  return pickThrough(root, scope, nearPoint, farPoint - nearPoint, &view, out);
}

bool pickRay(Group* root, int scope, Vec3 origin, Vec3 direction, RayIntersection* out) {
  return pickThrough(root, scope, origin, direction, nullptr, out);
}

}  // namespace brevanic::m3g
