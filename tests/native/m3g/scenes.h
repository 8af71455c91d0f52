// Small scenes built through the engine's own API, one per feature the renderer must get
// right: lighting of every kind, perspective textures, fog, blending with layers.
#pragma once

#include <cstdint>

#include "m3g/nodes.h"

namespace m3gtest {

// A quad of side 2 in the xy plane, facing +z, in one colour per corner (RGBA).
brevanic::m3g::Ref<brevanic::m3g::Mesh> quadMesh(brevanic::m3g::Appearance* appearance,
                                                 const std::uint8_t (&colors)[16]);

brevanic::m3g::Ref<brevanic::m3g::World> litScene();
brevanic::m3g::Ref<brevanic::m3g::World> texturedScene();
brevanic::m3g::Ref<brevanic::m3g::World> foggedScene();
brevanic::m3g::Ref<brevanic::m3g::World> blendedScene();
// Decals on a floor at a grazing angle that show only through the depth offset's factor,
// seen through a perspective or a parallel camera.
brevanic::m3g::Ref<brevanic::m3g::World> decalScene(bool parallel);
// A lit sphere morphed towards a squashed, tinted copy by `weight`; with `plainTarget`
// the target drawn as a plain mesh instead.
brevanic::m3g::Ref<brevanic::m3g::World> morphedScene(float weight, bool plainTarget = false);
// A textured, lit scene of about `triangles` triangles (the benchmark's).
brevanic::m3g::Ref<brevanic::m3g::World> benchmarkScene(int triangles);

}  // namespace m3gtest
