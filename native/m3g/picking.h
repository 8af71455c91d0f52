// Picking: the nearest submesh triangle a ray meets in a group, and what was hit.
#pragma once

#include "m3g/nodes.h"

namespace brevanic::m3g {

class RayIntersection : public EngineObject {
 public:
  RayIntersection() : EngineObject(ClassIndex::kRayIntersection) {}

  Ref<Node> intersected;
  float distance = 0;
  int submesh = 0;
  float s[2] = {0, 0}, t[2] = {0, 0};
  Vec3 normal{0, 0, 1};
  float ray[6] = {0, 0, 0, 0, 0, 1};
};

// A ray from `origin` along `direction` in `root`'s space; distances in units of the
// direction's length. Fills `out` (may be null) for the nearest hit. Meets meshes only: a
// sprite has no size without a camera.
bool pickRay(Group* root, int scope, Vec3 origin, Vec3 direction, RayIntersection* out);
// A ray through the point (x, y) of the viewport (0..1, y down) of `camera`, from its near
// plane (distance 0) to its far plane (distance 1). The camera must be in root's tree. Meets
// meshes and scaled sprites where they are drawn.
bool pickCamera(Group* root, int scope, float x, float y, Camera* camera, RayIntersection* out);

}  // namespace brevanic::m3g
