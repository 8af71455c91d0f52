#include "m3g/picking.h"

#include <cmath>
#include <limits>

namespace brevanic::m3g {

namespace {

struct Hit {
  float distance = std::numeric_limits<float>::max();
  Node* node = nullptr;
  int submesh = 0;
  float u = 0, v = 0;
  int a = 0, b = 0, c = 0;
  Vec3 faceNormal;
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
    if (ib->maxIndex() >= vb->vertexCount()) continue;
    const auto& tris = ib->triangles();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vec3 p0 = vertexPosition(vb, tris[i]), p1 = vertexPosition(vb, tris[i + 1]),
                 p2 = vertexPosition(vb, tris[i + 2]);
      const Vec3 e1 = p1 - p0, e2 = p2 - p0;
      Vec3 n = e1.cross(e2);
      if (!ccw) n = n * -1.0f;
      const bool front = n.dot(d) < 0;
      if ((culling == PolygonMode::kCullBack && !front) || (culling == PolygonMode::kCullFront && front))
        continue;
      // Moeller-Trumbore.
      const Vec3 pv = d.cross(e2);
      const float det = e1.dot(pv);
      if (std::fabs(det) < 1e-12f) continue;
      const float inv = 1 / det;
      const Vec3 tv = o - p0;
      const float u = tv.dot(pv) * inv;
      if (u < 0 || u > 1) continue;
      const Vec3 qv = tv.cross(e1);
      const float v = d.dot(qv) * inv;
      if (v < 0 || u + v > 1) continue;
      const float t = e2.dot(qv) * inv;
      if (t < 0 || t >= best.distance) continue;
      best = Hit{t, mesh, s, u, v, tris[i], tris[i + 1], tris[i + 2], n.normalized()};
    }
  }
}

void walk(Node* node, const Mat4& parentToRoot, int scope, Vec3 o, Vec3 d, Hit& best, bool isRoot) {
  if (!node->pickingEnabled) return;
  const Mat4 toRoot = isRoot ? Mat4::identity() : parentToRoot * node->compositeTransform();
  if (auto* g = dynamic_cast<Group*>(node)) {
    for (int i = 0; i < g->childCount(); ++i) walk(g->child(i), toRoot, scope, o, d, best, false);
    return;
  }
  if ((node->scope & scope) == 0) return;
  if (auto* m = dynamic_cast<Mesh*>(node)) pickMesh(m, toRoot, o, d, best);
}

}  // namespace

bool pickRay(Group* root, int scope, Vec3 origin, Vec3 direction, RayIntersection* out) {
  requireObject(root);
  require(direction.length() > 0);
  Hit best;
  walk(root, Mat4::identity(), scope, origin, direction, best, true);
  if (out != nullptr) {
    out->ray[0] = origin.x, out->ray[1] = origin.y, out->ray[2] = origin.z;
    out->ray[3] = direction.x, out->ray[4] = direction.y, out->ray[5] = direction.z;
  }
  if (best.node == nullptr) return false;
  if (out != nullptr) {
    auto* mesh = static_cast<Mesh*>(best.node);
    const VertexBuffer* vb = mesh->vertexBuffer();
    out->intersected = best.node;
    out->distance = best.distance;
    out->submesh = best.submesh;
    const float w0 = 1 - best.u - best.v;
    if (const VertexArray* n = vb->normals()) {
      const float k = n->componentSize() == 1 ? 1 / 127.0f : 1 / 32767.0f;
      Vec3 sum;
      for (auto [index, w] : {std::pair{best.a, w0}, {best.b, best.u}, {best.c, best.v}})
        sum = sum + Vec3{n->component(index, 0) * k, n->component(index, 1) * k, n->component(index, 2) * k} * w;
      out->normal = sum.normalized();
    } else {
      out->normal = best.faceNormal;
    }
    for (int unit = 0; unit < 2; ++unit) {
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

bool pickCamera(Group* root, int scope, float x, float y, Camera* camera, RayIntersection* out) {
  requireObject(root);
  requireObject(camera);
  Mat4 cameraToRoot;
  if (!camera->transformTo(root, cameraToRoot)) fail(ErrorIndex::kIllegalState);
  Mat4 unproject;
  if (!camera->projection().inverse(unproject)) fail(ErrorIndex::kArithmetic);
  const float nx = 2 * x - 1, ny = 1 - 2 * y;
  auto point = [&](float z) {
    const Vec4 p = unproject * Vec4{nx, ny, z, 1};
    return cameraToRoot.transformPoint({p.x / p.w, p.y / p.w, p.z / p.w});
  };
  const Vec3 nearPoint = point(-1), farPoint = point(1);
  return pickRay(root, scope, nearPoint, farPoint - nearPoint, out);
}

}  // namespace brevanic::m3g
