// The natives of Camera, Light, the meshes, Sprite3D, Background and the appearance
// classes.
#include "m3g/binding/binding.h"
#include "m3g/nodes.h"

using namespace brevanic::m3g;
using namespace brevanic::m3g::binding;

namespace {

// Turns a Java int array of handles into engine pointers. Order and length are kept, so element i
// of the result belongs to element i of the array, and duplicates stay duplicates. Null results
// are kept as well; callers that cannot accept them have to check, as submeshes does.
template <class T>
std::vector<T*> objectsOf(Address handles) {
  std::vector<T*> out;
  // Java has no unsigned int, so handles arrive as signed values. The cast keeps the bits, and a
  // handle with the top bit set, such as -1, becomes 0xFFFFFFFF rather than being changed or
  // refused.
  for (std::int32_t h : copyArray<std::int32_t>(handles)) out.push_back(objectOf<T>(static_cast<std::uint32_t>(h)));
  return out;
}

// Reads the index buffers for the createMulti natives and enforces what those share: the array is
// not null, it has at least one element, and none of its elements is null. The size of the result
// is then the number of submeshes, which appearancesFor uses as its minimum.
std::vector<IndexBuffer*> submeshes(Address handles) {
  // Checked on the address before objectsOf copies the array, so that a missing array is reported
  // as a null pointer error.
  if (handles == 0) throwNullPointer();
  auto out = objectsOf<IndexBuffer>(handles);
  // A mesh without submeshes is refused. This comes ahead of the loop, which would pass silently
  // over an empty list.
  require(!out.empty());
  // One null element rejects the whole array, so no mesh gets built from part of it.
  for (IndexBuffer* b : out)
    if (b == nullptr) throwNullPointer();
  return out;
}

// Reads the appearances that go with count submeshes. Unlike submeshes, it lets null elements
// through, so a submesh can be created without an appearance.
std::vector<Appearance*> appearancesFor(Address handles, std::size_t count) {
  // The array itself must exist even if its elements may be null.
  if (handles == 0) throwNullPointer();
  auto out = objectsOf<Appearance>(handles);
  // The array may be longer than needed but not shorter. With 3 index buffers, 2 appearances fail
  // and 4 pass.
  require(out.size() >= count);
  // The list is returned at its full length and is not cut down to count, so a constructor may
  // receive more appearances than index buffers.
  return out;
}

}  // namespace

// --- Camera

// @native javax.microedition.m3g.Camera.create ()I
extern "C" NativeResult Camera_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Camera); }); }

// @native javax.microedition.m3g.Camera.setGeneric (Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult Camera_setGeneric(NativeWords words) {
  // Two words: the camera itself and the Transform that holds the projection matrix.
  return call<2>(words, [](const auto& a) {
    Transform* t = object<Transform>(a, 1);
    // The matrix is required here, unlike the optional transforms of the Graphics3D natives, so
    // null is refused before the pointer is followed.
    if (t == nullptr) throwNullPointer();
    // Hands over the matrix inside the Transform, not the Transform object.
    self<Camera>(a).setGeneric(t->matrix);
  });
}

// @native javax.microedition.m3g.Camera.setParallel (FFFF)V
extern "C" NativeResult Camera_setParallel(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // Four floats go on in the order of the Java signature. setPerspective has the same shape, so
    // the native chosen is what tells the two projections apart.
    self<Camera>(a).setParallel(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Camera.setPerspective (FFFF)V
extern "C" NativeResult Camera_setPerspective(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // The values are not checked in this native; they reach the camera as Java sent them.
    self<Camera>(a).setPerspective(a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4));
  });
}

// @native javax.microedition.m3g.Camera.getProjectionParams ([F)I
extern "C" NativeResult Camera_getProjectionParams(NativeWords words) {
  // Answers two questions at once: the return value is the projection type, and the array, if
  // there is one, receives the four parameters.
  return call<2>(words, [](const auto& a) {
    const Camera& c = self<Camera>(a);
    // A null array is accepted and means that the caller wants just the type. A generic camera is
    // defined by a matrix and not by four parameters, so its array is left untouched, and callers
    // should look at the returned type before they read it.
    if (a.referenceAt(1) != 0 && c.type != Camera::kGeneric) putArray(a.referenceAt(1), c.params, 4);
    return c.type;
  });
}

// @native javax.microedition.m3g.Camera.getProjectionTransform (Ljavax/microedition/m3g/Transform;)I
extern "C" NativeResult Camera_getProjectionTransform(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    const Camera& c = self<Camera>(a);
    // The Transform is optional. When it is given, it receives the projection matrix for any
    // camera type, including generic, where getProjectionParams writes nothing.
    if (Transform* t = object<Transform>(a, 1)) t->matrix = c.projection();
    // The type is returned whether or not a matrix was written.
    return c.type;
  });
}

// --- Light

// @native javax.microedition.m3g.Light.create ()I
extern "C" NativeResult Light_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Light); }); }

// @native javax.microedition.m3g.Light.getColor ()I
extern "C" NativeResult Light_getColor(NativeWords words) { return call<1>(words, [](const auto& a) { return static_cast<int>(self<Light>(a).color & 0xFFFFFF); }); }

// @native javax.microedition.m3g.Light.setColor (I)V
extern "C" NativeResult Light_setColor(NativeWords words) { return call<2>(words, [](const auto& a) { self<Light>(a).color = static_cast<std::uint32_t>(a.intAt(1)) & 0xFFFFFF; }); }

// @native javax.microedition.m3g.Light.getConstantAttenuation ()F
extern "C" NativeResult Light_getConstantAttenuation(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).attenuation[0]; }); }

// @native javax.microedition.m3g.Light.getLinearAttenuation ()F
extern "C" NativeResult Light_getLinearAttenuation(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).attenuation[1]; }); }

// @native javax.microedition.m3g.Light.getQuadraticAttenuation ()F
extern "C" NativeResult Light_getQuadraticAttenuation(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).attenuation[2]; }); }

// @native javax.microedition.m3g.Light.getIntensity ()F
extern "C" NativeResult Light_getIntensity(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).intensity; }); }

// @native javax.microedition.m3g.Light.setIntensity (F)V
extern "C" NativeResult Light_setIntensity(NativeWords words) { return call<2>(words, [](const auto& a) { self<Light>(a).setIntensity(a.floatAt(1)); }); }

// @native javax.microedition.m3g.Light.getMode ()I
extern "C" NativeResult Light_getMode(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).mode; }); }

// @native javax.microedition.m3g.Light.setMode (I)V
extern "C" NativeResult Light_setMode(NativeWords words) { return call<2>(words, [](const auto& a) { self<Light>(a).setMode(a.intAt(1)); }); }

// @native javax.microedition.m3g.Light.getSpotAngle ()F
extern "C" NativeResult Light_getSpotAngle(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).spotAngle; }); }

// @native javax.microedition.m3g.Light.setSpotAngle (F)V
extern "C" NativeResult Light_setSpotAngle(NativeWords words) { return call<2>(words, [](const auto& a) { self<Light>(a).setSpotAngle(a.floatAt(1)); }); }

// @native javax.microedition.m3g.Light.getSpotExponent ()F
extern "C" NativeResult Light_getSpotExponent(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Light>(a).spotExponent; }); }

// @native javax.microedition.m3g.Light.setSpotExponent (F)V
extern "C" NativeResult Light_setSpotExponent(NativeWords words) { return call<2>(words, [](const auto& a) { self<Light>(a).setSpotExponent(a.floatAt(1)); }); }

// @native javax.microedition.m3g.Light.setAttenuation (FFF)V
extern "C" NativeResult Light_setAttenuation(NativeWords words) {
  // The three factors are set together, while reading goes through three getters that take
  // attenuation[0], [1] and [2] for constant, linear and quadratic.
  return call<4>(words, [](const auto& a) { self<Light>(a).setAttenuation(a.floatAt(1), a.floatAt(2), a.floatAt(3)); });
}

// --- Mesh, SkinnedMesh, MorphingMesh

// @native javax.microedition.m3g.Mesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[I)I
extern "C" NativeResult Mesh_createMulti(NativeWords words) {
  // The create natives are static, so there is no receiver and word 0 is already the first
  // argument. The instance natives of the same class start their arguments at word 1.
  return call<3>(words, [](const auto& a) {
    // Read into a variable first, and not inside the constructor call, because the number of index
    // buffers is needed to check the appearances. It also fixes the order of errors: a bad index
    // array is reported ahead of a bad appearance array.
    const auto indices = submeshes(a.referenceAt(1));
    // The vertex buffer is passed to the constructor without a check here. The new mesh goes back
    // to Java as an int handle.
    return shareHandle(new Mesh(object<VertexBuffer>(a, 0), indices,
                                appearancesFor(a.referenceAt(2), indices.size())));
  });
}

// @native javax.microedition.m3g.Mesh.create (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;)I
extern "C" NativeResult Mesh_create(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    IndexBuffer* ib = object<IndexBuffer>(a, 1);
    // Makes the same demand on the single index buffer that submeshes makes on each element of an
    // array.
    if (ib == nullptr) throwNullPointer();
    // The single buffer and appearance are wrapped in one-element lists, so both create natives
    // use the same Mesh constructor. A null appearance still counts as an element, which keeps the
    // two lists equally long.
    return shareHandle(new Mesh(object<VertexBuffer>(a, 0), {ib}, {object<Appearance>(a, 2)}));
  });
}

// @native javax.microedition.m3g.Mesh.getSubmeshCount ()I
extern "C" NativeResult Mesh_getSubmeshCount(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Mesh>(a).submeshCount(); }); }

// @native javax.microedition.m3g.Mesh.getAppearanceImpl (I)I
extern "C" NativeResult Mesh_getAppearanceImpl(NativeWords words) {
  // The submesh index goes to Mesh as given; this native adds no range check. The appearance is
  // returned as a handle, not as a Java object.
  return call<2>(words, [](const auto& a) { return shareHandle(self<Mesh>(a).appearance(a.intAt(1))); });
}

// @native javax.microedition.m3g.Mesh.getIndexBufferImpl (I)I
extern "C" NativeResult Mesh_getIndexBufferImpl(NativeWords words) {
  // Uses the same submesh numbering as getAppearanceImpl, so one index finds the buffer and the
  // appearance that belong together.
  return call<2>(words, [](const auto& a) { return shareHandle(self<Mesh>(a).indexBuffer(a.intAt(1))); });
}

// @native javax.microedition.m3g.Mesh.getVertexBufferImpl ()I
extern "C" NativeResult Mesh_getVertexBufferImpl(NativeWords words) {
  // Takes no index, because a mesh has one vertex buffer that its submeshes share.
  return call<1>(words, [](const auto& a) { return shareHandle(self<Mesh>(a).vertexBuffer()); });
}

// @native javax.microedition.m3g.Mesh.setAppearanceImpl (ILjavax/microedition/m3g/Appearance;)V
extern "C" NativeResult Mesh_setAppearanceImpl(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // The submesh index is in word 1 and the appearance in word 2. Null is not refused here, in
    // line with the create natives, which also let a submesh have no appearance.
    self<Mesh>(a).setAppearance(a.intAt(1), object<Appearance>(a, 2));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[ILjavax/microedition/m3g/Group;)I
extern "C" NativeResult SkinnedMesh_createMulti(NativeWords words) {
  // Static, so the vertex buffer is in word 0, the two handle arrays are in words 1 and 2, and the
  // skeleton group is in word 3.
  return call<4>(words, [](const auto& a) {
    // Same order as in Mesh.createMulti: index buffers first, since their count sets the minimum
    // for the appearances.
    const auto indices = submeshes(a.referenceAt(1));
    // The skeleton goes to the constructor without a null check here. The bone queries below
    // follow the skeleton pointer directly, so they count on the mesh having one.
    return shareHandle(new SkinnedMesh(object<VertexBuffer>(a, 0), indices,
                                       appearancesFor(a.referenceAt(2), indices.size()),
                                       object<Group>(a, 3)));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.create (Ljavax/microedition/m3g/VertexBuffer;Ljavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;Ljavax/microedition/m3g/Group;)I
extern "C" NativeResult SkinnedMesh_create(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    IndexBuffer* ib = object<IndexBuffer>(a, 1);
    // Stops before a one-element list with a null buffer can reach the constructor, which the
    // array version prevents through submeshes.
    if (ib == nullptr) throwNullPointer();
    // Builds one-element lists as Mesh.create does, with the skeleton added at the end.
    return shareHandle(new SkinnedMesh(object<VertexBuffer>(a, 0), {ib},
                                       {object<Appearance>(a, 2)}, object<Group>(a, 3)));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.addTransformImpl (Ljavax/microedition/m3g/Node;III)V
extern "C" NativeResult SkinnedMesh_addTransformImpl(NativeWords words) {
  return call<5>(words, [](const auto& a) {
    // After the bone come three ints, in M3G's order: weight, first vertex, vertex count. Being of
    // one type they can be swapped without an error from the compiler. getBoneVertices below reads
    // the stored bindings back by these values.
    self<SkinnedMesh>(a).addTransform(object<Node>(a, 1), a.intAt(2), a.intAt(3), a.intAt(4));
  });
}

// @native javax.microedition.m3g.SkinnedMesh.getSkeletonImpl ()I
extern "C" NativeResult SkinnedMesh_getSkeletonImpl(NativeWords words) {
  // Returns the group that was given at creation as a handle; the two bone queries use the same
  // skeleton to decide which nodes they accept.
  return call<1>(words, [](const auto& a) { return shareHandle(self<SkinnedMesh>(a).skeleton()); });
}

// @native javax.microedition.m3g.SkinnedMesh.getBoneTransform (Ljavax/microedition/m3g/Node;Ljavax/microedition/m3g/Transform;)V
extern "C" NativeResult SkinnedMesh_getBoneTransform(NativeWords words) {
  // Writes the inverse of the bone's stored restToBone matrix into the caller's Transform, or
  // identity if the bone has no binding in this mesh.
  return call<3>(words, [](const auto& a) {
    Node* bone = object<Node>(a, 1);
    Transform* t = object<Transform>(a, 2);
    // Both arguments are required, as the bone selects the binding and the Transform is where the
    // answer goes. The check precedes any use of either.
    if (bone == nullptr || t == nullptr) throwNullPointer();
    const SkinnedMesh& m = self<SkinnedMesh>(a);
    // The node has to lie under this mesh's skeleton. A node from another part of the scene is an
    // error and does not get the identity answer meant for unbound bones.
    require(m.skeleton()->isAncestorOf(bone));
    // Gives null for a skeleton node that has had no transform added. That is a valid case, and
    // the next lines handle it.
    const BoneBinding* b = m.binding(bone);
    // Starting from identity gives the unbound bone its answer without a separate branch.
    Mat4 rest = Mat4::identity();
    // The inverse is written into the local matrix and can fail, for instance for a matrix that
    // squashes an axis to zero. Such a matrix is reported as an arithmetic error. The
    // short-circuit keeps b from being followed when there is no binding.
    if (b != nullptr && !b->restToBone.inverse(rest)) fail(ErrorIndex::kArithmetic);
    // The caller's Transform is written as the last step, so it keeps its old contents when one of
    // the checks above raises an error.
    t->matrix = rest;
  });
}

// @native javax.microedition.m3g.SkinnedMesh.getBoneVertices (Ljavax/microedition/m3g/Node;[I[F)I
extern "C" NativeResult SkinnedMesh_getBoneVertices(NativeWords words) {
  // Finds the vertices that a bone influences, together with its normalised share of each. It can
  // be used in two steps: call with both arrays null to learn the count, then call again with
  // arrays of at least that length.
  return call<4>(words, [](const auto& a) {
    Node* bone = object<Node>(a, 1);
    if (bone == nullptr) throwNullPointer();
    const SkinnedMesh& m = self<SkinnedMesh>(a);
    // Same condition as in getBoneTransform: the node must belong to this mesh's skeleton. A
    // skeleton node without bindings passes and gives a count of 0.
    require(m.skeleton()->isAncestorOf(bone));
    // Results are gathered in local vectors first, because the count is not known until the loop
    // ends and the caller's arrays must be measured against it.
    std::vector<std::int32_t> indices;
    std::vector<float> weights;
    // The loop runs over the vertices that exist, so the part of a binding that reaches past the
    // end of the buffer adds nothing.
    const int vertices = m.vertexBuffer()->vertexCount();
    for (int v = 0; v < vertices; ++v) {
      // Two sums for one vertex: total over the bindings of every bone that cover it, and mine
      // over those of the bone asked about. Being floats, they make the division below a
      // fractional one even if the weights are whole numbers.
      float total = 0, mine = 0;
      // The bindings are scanned again for each vertex, so the cost is vertices times bindings. A
      // binding covers the range from first up to, but not including, first + count; first 2 and
      // count 4 cover vertices 2 to 5.
      for (const BoneBinding& b : m.bones())
        if (v >= b.first && v < b.first + b.count) {
          // Added for any bone, since the share of one bone depends on the others that pull at the
          // same vertex.
          total += b.weight;
          // Uses += because a bone may have several bindings that overlap on a vertex; their
          // weights add up to one share.
          if (b.bone.get() == bone) mine += b.weight;
        }
      // Vertices the bone does not touch are left out. With weights that are not negative, this
      // also ensures that total is above zero before the division.
      if (mine > 0) {
        indices.push_back(v);
        // Say bone A has weight 3 on vertices 0 to 3 and bone B weight 1 on vertices 2 to 5.
        // Asking for A gives 3/3 = 1 for vertices 0 and 1, and 3/4 = 0.75 for 2 and 3. Vertices 4
        // and 5 are skipped, so the count is 4.
        weights.push_back(mine / total);
      }
    }
    // With both arrays null the whole block is skipped and just the count is returned, which is
    // how a caller finds out how large the arrays must be.
    if (a.referenceAt(2) != 0 || a.referenceAt(3) != 0) {
      // Giving one array without the other is refused, since indices and weights make sense just
      // as pairs.
      if (a.referenceAt(2) == 0 || a.referenceAt(3) == 0) throwNullPointer();
      // Both lengths are checked before anything is written, so an array that is too short leaves
      // the other one unchanged too. Longer arrays are fine.
      require(arrayLength(a.referenceAt(2)) >= static_cast<int>(indices.size()) &&
              arrayLength(a.referenceAt(3)) >= static_cast<int>(weights.size()));
      // Passes the number of entries found, not the length of the array. A longer array therefore
      // holds valid data just up to the returned count.
      putArray(a.referenceAt(2), indices.data(), indices.size());
      // Written in the same order as the indices, so weights[i] belongs to the vertex in
      // indices[i].
      putArray(a.referenceAt(3), weights.data(), weights.size());
    }
    // The same count is returned with or without arrays.
    return static_cast<int>(indices.size());
  });
}

// @native javax.microedition.m3g.MorphingMesh.createMulti (Ljavax/microedition/m3g/VertexBuffer;[I[I[I)I
extern "C" NativeResult MorphingMesh_createMulti(NativeWords words) {
  // Words 0 to 3 are the base vertex buffer, the morph target array, the index buffer array and
  // the appearance array.
  return call<4>(words, [](const auto& a) {
    // The target array is checked here because objectsOf has no null check of its own. The other
    // two arrays get theirs in submeshes and appearancesFor.
    if (a.referenceAt(1) == 0) throwNullPointer();
    // The submesh count sets the minimum for the appearances. The number of morph targets is
    // independent of it and is not compared.
    const auto indices = submeshes(a.referenceAt(2));
    // The targets go through plain objectsOf, so an empty array or a null element is not refused
    // here and reaches the constructor as it is.
    return shareHandle(new MorphingMesh(object<VertexBuffer>(a, 0),
                                        objectsOf<VertexBuffer>(a.referenceAt(1)), indices,
                                        appearancesFor(a.referenceAt(3), indices.size())));
  });
}

// @native javax.microedition.m3g.MorphingMesh.create (Ljavax/microedition/m3g/VertexBuffer;[ILjavax/microedition/m3g/IndexBuffer;Ljavax/microedition/m3g/Appearance;)I
extern "C" NativeResult MorphingMesh_create(NativeWords words) {
  return call<4>(words, [](const auto& a) {
    // The targets are an array even in this single-submesh version, so the array check is needed
    // here as well.
    if (a.referenceAt(1) == 0) throwNullPointer();
    IndexBuffer* ib = object<IndexBuffer>(a, 2);
    // Checked after the target array, so when both are null it is the array that is reported, with
    // the same kind of error.
    if (ib == nullptr) throwNullPointer();
    // Just the index buffer and the appearance become one-element lists; the targets keep the
    // length of their array.
    return shareHandle(new MorphingMesh(object<VertexBuffer>(a, 0),
                                        objectsOf<VertexBuffer>(a.referenceAt(1)), {ib},
                                        {object<Appearance>(a, 3)}));
  });
}

// @native javax.microedition.m3g.MorphingMesh.getMorphTargetCount ()I
extern "C" NativeResult MorphingMesh_getMorphTargetCount(NativeWords words) {
  // This count is what a caller needs to size loops over getMorphTargetImpl.
  return call<1>(words, [](const auto& a) { return self<MorphingMesh>(a).targetCount(); });
}

// @native javax.microedition.m3g.MorphingMesh.getMorphTargetImpl (I)I
extern "C" NativeResult MorphingMesh_getMorphTargetImpl(NativeWords words) {
  // The target index is passed on as given, and the vertex buffer found comes back as a handle.
  return call<2>(words, [](const auto& a) { return shareHandle(self<MorphingMesh>(a).target(a.intAt(1))); });
}

// @native javax.microedition.m3g.MorphingMesh.getWeights ([F)V
extern "C" NativeResult MorphingMesh_getWeights(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // A reference to the mesh's own weights, so nothing is copied until putArray.
    const auto& w = self<MorphingMesh>(a).weights();
    if (a.referenceAt(1) == 0) throwNullPointer();
    // The array may be longer than the list of weights but not shorter: for 3 weights, length 2
    // fails, while length 5 passes and 3 values are written.
    require(arrayLength(a.referenceAt(1)) >= static_cast<int>(w.size()));
    // Copies as many values as the mesh has weights, whatever the length of the caller's array.
    putArray(a.referenceAt(1), w.data(), w.size());
  });
}

// @native javax.microedition.m3g.MorphingMesh.setWeights ([F)V
extern "C" NativeResult MorphingMesh_setWeights(NativeWords words) {
  return call<2>(words, [](const auto& a) {
    // Needed ahead of copyArray, which is given the bare address.
    if (a.referenceAt(1) == 0) throwNullPointer();
    // Works on a copy of the Java array, so the engine is handed native memory and later changes
    // to the array by Java code do not reach the mesh through it.
    const auto w = copyArray<float>(a.referenceAt(1));
    // The length of the array travels with the data, and it is not compared with the number of
    // targets here. The vector lives until the call ends, so setWeights must not hold on to the
    // pointer.
    self<MorphingMesh>(a).setWeights(w.data(), static_cast<int>(w.size()));
  });
}

// --- Sprite3D

// @native javax.microedition.m3g.Sprite3D.create (ZLjavax/microedition/m3g/Image2D;Ljavax/microedition/m3g/Appearance;)I
extern "C" NativeResult Sprite3D_create(NativeWords words) {
  return call<3>(words, [](const auto& a) {
    // Static native, so the boolean is in word 0. It is read back by isScaled, and this binding
    // has no setter for it, so it is chosen at creation.
    return shareHandle(new Sprite3D(a.booleanAt(0), object<Image2D>(a, 1), object<Appearance>(a, 2)));
  });
}

// @native javax.microedition.m3g.Sprite3D.getCropX ()I
extern "C" NativeResult Sprite3D_getCropX(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Sprite3D>(a).crop[0]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropY ()I
extern "C" NativeResult Sprite3D_getCropY(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Sprite3D>(a).crop[1]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropWidth ()I
extern "C" NativeResult Sprite3D_getCropWidth(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Sprite3D>(a).crop[2]; }); }
// @native javax.microedition.m3g.Sprite3D.getCropHeight ()I
extern "C" NativeResult Sprite3D_getCropHeight(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Sprite3D>(a).crop[3]; }); }

// @native javax.microedition.m3g.Sprite3D.isScaled ()Z
extern "C" NativeResult Sprite3D_isScaled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Sprite3D>(a).scaled; }); }

// @native javax.microedition.m3g.Sprite3D.setCrop (IIII)V
extern "C" NativeResult Sprite3D_setCrop(NativeWords words) {
  // Sets the four crop values in one call. The getters above read them one at a time from crop[0]
  // to crop[3], as x, y, width and height.
  return call<5>(words, [](const auto& a) { self<Sprite3D>(a).setCrop(a.intAt(1), a.intAt(2), a.intAt(3), a.intAt(4)); });
}

// @native javax.microedition.m3g.Sprite3D.getAppearanceImpl ()I
extern "C" NativeResult Sprite3D_getAppearanceImpl(NativeWords words) {
  // The sprite keeps its own hold on the appearance; get() lends the bare pointer from which the
  // handle is made.
  return call<1>(words, [](const auto& a) { return shareHandle(self<Sprite3D>(a).appearance.get()); });
}

// @native javax.microedition.m3g.Sprite3D.getImageImpl ()I
extern "C" NativeResult Sprite3D_getImageImpl(NativeWords words) {
  // The image is reached through an accessor, not through a field as the appearance is, and
  // changes to it go through setImage.
  return call<1>(words, [](const auto& a) { return shareHandle(self<Sprite3D>(a).image()); });
}

// @native javax.microedition.m3g.Sprite3D.setAppearanceImpl (Ljavax/microedition/m3g/Appearance;)V
extern "C" NativeResult Sprite3D_setAppearanceImpl(NativeWords words) {
  // A plain assignment to the owning member, which drops the hold on the previous appearance. A
  // null argument leaves the sprite without one.
  return call<2>(words, [](const auto& a) { self<Sprite3D>(a).appearance = object<Appearance>(a, 1); });
}

// @native javax.microedition.m3g.Sprite3D.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
extern "C" NativeResult Sprite3D_setImageImpl(NativeWords words) {
  // Goes through a method and not an assignment, so that Sprite3D can take part in the change of
  // image. Keep it that way when adding other ways to set the image.
  return call<2>(words, [](const auto& a) { self<Sprite3D>(a).setImage(object<Image2D>(a, 1)); });
}

// --- Background

// @native javax.microedition.m3g.Background.create ()I
extern "C" NativeResult Background_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Background); }); }
// @native javax.microedition.m3g.Background.getColor ()I
extern "C" NativeResult Background_getColor(NativeWords words) { return call<1>(words, [](const auto& a) { return static_cast<int>(self<Background>(a).color); }); }
// @native javax.microedition.m3g.Background.setColor (I)V
extern "C" NativeResult Background_setColor(NativeWords words) { return call<2>(words, [](const auto& a) { self<Background>(a).color = static_cast<std::uint32_t>(a.intAt(1)); }); }
// @native javax.microedition.m3g.Background.getCropX ()I
extern "C" NativeResult Background_getCropX(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).crop[0]; }); }
// @native javax.microedition.m3g.Background.getCropY ()I
extern "C" NativeResult Background_getCropY(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).crop[1]; }); }
// @native javax.microedition.m3g.Background.getCropWidth ()I
extern "C" NativeResult Background_getCropWidth(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).crop[2]; }); }
// @native javax.microedition.m3g.Background.getCropHeight ()I
extern "C" NativeResult Background_getCropHeight(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).crop[3]; }); }
// @native javax.microedition.m3g.Background.getImageModeX ()I
extern "C" NativeResult Background_getImageModeX(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).modeX; }); }
// @native javax.microedition.m3g.Background.getImageModeY ()I
extern "C" NativeResult Background_getImageModeY(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).modeY; }); }
// @native javax.microedition.m3g.Background.isColorClearEnabled ()Z
extern "C" NativeResult Background_isColorClearEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).colorClear; }); }
// @native javax.microedition.m3g.Background.isDepthClearEnabled ()Z
extern "C" NativeResult Background_isDepthClearEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Background>(a).depthClear; }); }
// @native javax.microedition.m3g.Background.setColorClearEnable (Z)V
extern "C" NativeResult Background_setColorClearEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<Background>(a).colorClear = a.booleanAt(1); }); }
// @native javax.microedition.m3g.Background.setDepthClearEnable (Z)V
extern "C" NativeResult Background_setDepthClearEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<Background>(a).depthClear = a.booleanAt(1); }); }
// @native javax.microedition.m3g.Background.setCrop (IIII)V
extern "C" NativeResult Background_setCrop(NativeWords words) {
  // The values are passed on in signature order, and the getters above return them from crop[0] to
  // crop[3].
  return call<5>(words, [](const auto& a) { self<Background>(a).setCrop(a.intAt(1), a.intAt(2), a.intAt(3), a.intAt(4)); });
}
// @native javax.microedition.m3g.Background.setImageMode (II)V
extern "C" NativeResult Background_setImageMode(NativeWords words) {
  // Sets both directions in one call: word 1 is the X mode and word 2 the Y mode, which
  // getImageModeX and getImageModeY read back separately.
  return call<3>(words, [](const auto& a) { self<Background>(a).setImageMode(a.intAt(1), a.intAt(2)); });
}
// @native javax.microedition.m3g.Background.getImageImpl ()I
extern "C" NativeResult Background_getImageImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Background>(a).image()); }); }
// @native javax.microedition.m3g.Background.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
extern "C" NativeResult Background_setImageImpl(NativeWords words) {
  // The image argument is not null-checked here. It goes through setImage, whereas the colour and
  // the two clear flags are written straight into their fields.
  return call<2>(words, [](const auto& a) { self<Background>(a).setImage(object<Image2D>(a, 1)); });
}

// --- Appearance

// @native javax.microedition.m3g.Appearance.create ()I
extern "C" NativeResult Appearance_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Appearance); }); }
// @native javax.microedition.m3g.Appearance.getLayer ()I
extern "C" NativeResult Appearance_getLayer(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Appearance>(a).layer(); }); }
// @native javax.microedition.m3g.Appearance.setLayer (I)V
extern "C" NativeResult Appearance_setLayer(NativeWords words) { return call<2>(words, [](const auto& a) { self<Appearance>(a).setLayer(a.intAt(1)); }); }
// @native javax.microedition.m3g.Appearance.getCompositingModeImpl ()I
extern "C" NativeResult Appearance_getCompositingModeImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Appearance>(a).compositingMode.get()); }); }
// @native javax.microedition.m3g.Appearance.getFogImpl ()I
extern "C" NativeResult Appearance_getFogImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Appearance>(a).fog.get()); }); }
// @native javax.microedition.m3g.Appearance.getMaterialImpl ()I
extern "C" NativeResult Appearance_getMaterialImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Appearance>(a).material.get()); }); }
// @native javax.microedition.m3g.Appearance.getPolygonModeImpl ()I
extern "C" NativeResult Appearance_getPolygonModeImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Appearance>(a).polygonMode.get()); }); }
// @native javax.microedition.m3g.Appearance.getTextureImpl (I)I
extern "C" NativeResult Appearance_getTextureImpl(NativeWords words) { return call<2>(words, [](const auto& a) { return shareHandle(self<Appearance>(a).texture(a.intAt(1))); }); }
// @native javax.microedition.m3g.Appearance.setCompositingModeImpl (Ljavax/microedition/m3g/CompositingMode;)V
extern "C" NativeResult Appearance_setCompositingModeImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<Appearance>(a).compositingMode = object<CompositingMode>(a, 1); }); }
// @native javax.microedition.m3g.Appearance.setFogImpl (Ljavax/microedition/m3g/Fog;)V
extern "C" NativeResult Appearance_setFogImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<Appearance>(a).fog = object<Fog>(a, 1); }); }
// @native javax.microedition.m3g.Appearance.setMaterialImpl (Ljavax/microedition/m3g/Material;)V
extern "C" NativeResult Appearance_setMaterialImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<Appearance>(a).material = object<Material>(a, 1); }); }
// @native javax.microedition.m3g.Appearance.setPolygonModeImpl (Ljavax/microedition/m3g/PolygonMode;)V
extern "C" NativeResult Appearance_setPolygonModeImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<Appearance>(a).polygonMode = object<PolygonMode>(a, 1); }); }
// @native javax.microedition.m3g.Appearance.setTextureImpl (ILjavax/microedition/m3g/Texture2D;)V
extern "C" NativeResult Appearance_setTextureImpl(NativeWords words) {
  // The texture unit is in word 1 and the texture in word 2. Unlike the other parts of an
  // appearance, textures are numbered, so they go through setTexture and not through an assignment
  // to a single member.
  return call<3>(words, [](const auto& a) { self<Appearance>(a).setTexture(a.intAt(1), object<Texture2D>(a, 2)); });
}

// --- Material

// @native javax.microedition.m3g.Material.create ()I
extern "C" NativeResult Material_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Material); }); }
// @native javax.microedition.m3g.Material.getColor (I)I
extern "C" NativeResult Material_getColor(NativeWords words) { return call<2>(words, [](const auto& a) { return static_cast<int>(self<Material>(a).color(a.intAt(1))); }); }
// @native javax.microedition.m3g.Material.setColor (II)V
extern "C" NativeResult Material_setColor(NativeWords words) { return call<3>(words, [](const auto& a) { self<Material>(a).setColor(a.intAt(1), static_cast<std::uint32_t>(a.intAt(2))); }); }
// @native javax.microedition.m3g.Material.getShininess ()F
extern "C" NativeResult Material_getShininess(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Material>(a).shininess; }); }
// @native javax.microedition.m3g.Material.setShininess (F)V
extern "C" NativeResult Material_setShininess(NativeWords words) { return call<2>(words, [](const auto& a) { self<Material>(a).setShininess(a.floatAt(1)); }); }
// @native javax.microedition.m3g.Material.isVertexColorTrackingEnabled ()Z
extern "C" NativeResult Material_isVertexColorTrackingEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Material>(a).vertexColorTracking; }); }
// @native javax.microedition.m3g.Material.setVertexColorTrackingEnable (Z)V
extern "C" NativeResult Material_setVertexColorTrackingEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<Material>(a).vertexColorTracking = a.booleanAt(1); }); }

// --- Texture2D

// @native javax.microedition.m3g.Texture2D.create (Ljavax/microedition/m3g/Image2D;)I
extern "C" NativeResult Texture2D_create(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(new Texture2D(object<Image2D>(a, 0))); }); }
// @native javax.microedition.m3g.Texture2D.getBlendColor ()I
extern "C" NativeResult Texture2D_getBlendColor(NativeWords words) { return call<1>(words, [](const auto& a) { return static_cast<int>(self<Texture2D>(a).blendColor & 0xFFFFFF); }); }
// @native javax.microedition.m3g.Texture2D.setBlendColor (I)V
extern "C" NativeResult Texture2D_setBlendColor(NativeWords words) { return call<2>(words, [](const auto& a) { self<Texture2D>(a).blendColor = static_cast<std::uint32_t>(a.intAt(1)) & 0xFFFFFF; }); }
// @native javax.microedition.m3g.Texture2D.getBlending ()I
extern "C" NativeResult Texture2D_getBlending(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Texture2D>(a).blending; }); }
// @native javax.microedition.m3g.Texture2D.setBlending (I)V
extern "C" NativeResult Texture2D_setBlending(NativeWords words) { return call<2>(words, [](const auto& a) { self<Texture2D>(a).setBlending(a.intAt(1)); }); }
// @native javax.microedition.m3g.Texture2D.getImageFilter ()I
extern "C" NativeResult Texture2D_getImageFilter(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Texture2D>(a).imageFilter; }); }
// @native javax.microedition.m3g.Texture2D.getLevelFilter ()I
extern "C" NativeResult Texture2D_getLevelFilter(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Texture2D>(a).levelFilter; }); }
// @native javax.microedition.m3g.Texture2D.getWrappingS ()I
extern "C" NativeResult Texture2D_getWrappingS(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Texture2D>(a).wrapS; }); }
// @native javax.microedition.m3g.Texture2D.getWrappingT ()I
extern "C" NativeResult Texture2D_getWrappingT(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Texture2D>(a).wrapT; }); }
// @native javax.microedition.m3g.Texture2D.setFiltering (II)V
extern "C" NativeResult Texture2D_setFiltering(NativeWords words) { return call<3>(words, [](const auto& a) { self<Texture2D>(a).setFiltering(a.intAt(1), a.intAt(2)); }); }
// @native javax.microedition.m3g.Texture2D.setWrapping (II)V
extern "C" NativeResult Texture2D_setWrapping(NativeWords words) { return call<3>(words, [](const auto& a) { self<Texture2D>(a).setWrapping(a.intAt(1), a.intAt(2)); }); }
// @native javax.microedition.m3g.Texture2D.getImageImpl ()I
extern "C" NativeResult Texture2D_getImageImpl(NativeWords words) { return call<1>(words, [](const auto& a) { return shareHandle(self<Texture2D>(a).image()); }); }
// @native javax.microedition.m3g.Texture2D.setImageImpl (Ljavax/microedition/m3g/Image2D;)V
extern "C" NativeResult Texture2D_setImageImpl(NativeWords words) { return call<2>(words, [](const auto& a) { self<Texture2D>(a).setImage(object<Image2D>(a, 1)); }); }

// --- CompositingMode

// @native javax.microedition.m3g.CompositingMode.create ()I
extern "C" NativeResult CompositingMode_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new CompositingMode); }); }
// @native javax.microedition.m3g.CompositingMode.getAlphaThreshold ()F
extern "C" NativeResult CompositingMode_getAlphaThreshold(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).alphaThreshold; }); }
// @native javax.microedition.m3g.CompositingMode.setAlphaThreshold (F)V
extern "C" NativeResult CompositingMode_setAlphaThreshold(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).setAlphaThreshold(a.floatAt(1)); }); }
// @native javax.microedition.m3g.CompositingMode.getBlending ()I
extern "C" NativeResult CompositingMode_getBlending(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).blending; }); }
// @native javax.microedition.m3g.CompositingMode.setBlending (I)V
extern "C" NativeResult CompositingMode_setBlending(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).setBlending(a.intAt(1)); }); }
// @native javax.microedition.m3g.CompositingMode.getDepthOffsetFactor ()F
extern "C" NativeResult CompositingMode_getDepthOffsetFactor(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).depthOffsetFactor; }); }
// @native javax.microedition.m3g.CompositingMode.getDepthOffsetUnits ()F
extern "C" NativeResult CompositingMode_getDepthOffsetUnits(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).depthOffsetUnits; }); }
// @native javax.microedition.m3g.CompositingMode.setDepthOffset (FF)V
extern "C" NativeResult CompositingMode_setDepthOffset(NativeWords words) {
  // Changes the two depth offset values together. Other setters of this class, such as
  // setBlending, go through a method; here the fields are written directly.
  return call<3>(words, [](const auto& a) {
    CompositingMode& c = self<CompositingMode>(a);
    // The factor and the units are stored exactly as given, with no range check, so negative
    // values are kept and the two getters return the same numbers.
    c.depthOffsetFactor = a.floatAt(1);
    c.depthOffsetUnits = a.floatAt(2);
  });
}
// @native javax.microedition.m3g.CompositingMode.isAlphaWriteEnabled ()Z
extern "C" NativeResult CompositingMode_isAlphaWriteEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).alphaWrite; }); }
// @native javax.microedition.m3g.CompositingMode.isColorWriteEnabled ()Z
extern "C" NativeResult CompositingMode_isColorWriteEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).colorWrite; }); }
// @native javax.microedition.m3g.CompositingMode.isDepthTestEnabled ()Z
extern "C" NativeResult CompositingMode_isDepthTestEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).depthTest; }); }
// @native javax.microedition.m3g.CompositingMode.isDepthWriteEnabled ()Z
extern "C" NativeResult CompositingMode_isDepthWriteEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<CompositingMode>(a).depthWrite; }); }
// @native javax.microedition.m3g.CompositingMode.setAlphaWriteEnable (Z)V
extern "C" NativeResult CompositingMode_setAlphaWriteEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).alphaWrite = a.booleanAt(1); }); }
// @native javax.microedition.m3g.CompositingMode.setColorWriteEnable (Z)V
extern "C" NativeResult CompositingMode_setColorWriteEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).colorWrite = a.booleanAt(1); }); }
// @native javax.microedition.m3g.CompositingMode.setDepthTestEnable (Z)V
extern "C" NativeResult CompositingMode_setDepthTestEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).depthTest = a.booleanAt(1); }); }
// @native javax.microedition.m3g.CompositingMode.setDepthWriteEnable (Z)V
extern "C" NativeResult CompositingMode_setDepthWriteEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<CompositingMode>(a).depthWrite = a.booleanAt(1); }); }

// --- PolygonMode

// @native javax.microedition.m3g.PolygonMode.create ()I
extern "C" NativeResult PolygonMode_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new PolygonMode); }); }
// @native javax.microedition.m3g.PolygonMode.getCulling ()I
extern "C" NativeResult PolygonMode_getCulling(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).culling; }); }
// @native javax.microedition.m3g.PolygonMode.getShading ()I
extern "C" NativeResult PolygonMode_getShading(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).shading; }); }
// @native javax.microedition.m3g.PolygonMode.getWinding ()I
extern "C" NativeResult PolygonMode_getWinding(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).winding; }); }
// @native javax.microedition.m3g.PolygonMode.setCulling (I)V
extern "C" NativeResult PolygonMode_setCulling(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).setCulling(a.intAt(1)); }); }
// @native javax.microedition.m3g.PolygonMode.setShading (I)V
extern "C" NativeResult PolygonMode_setShading(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).setShading(a.intAt(1)); }); }
// @native javax.microedition.m3g.PolygonMode.setWinding (I)V
extern "C" NativeResult PolygonMode_setWinding(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).setWinding(a.intAt(1)); }); }
// @native javax.microedition.m3g.PolygonMode.isLocalCameraLightingEnabled ()Z
extern "C" NativeResult PolygonMode_isLocalCameraLightingEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).localCameraLighting; }); }
// @native javax.microedition.m3g.PolygonMode.isPerspectiveCorrectionEnabled ()Z
extern "C" NativeResult PolygonMode_isPerspectiveCorrectionEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).perspectiveCorrection; }); }
// @native javax.microedition.m3g.PolygonMode.isTwoSidedLightingEnabled ()Z
extern "C" NativeResult PolygonMode_isTwoSidedLightingEnabled(NativeWords words) { return call<1>(words, [](const auto& a) { return self<PolygonMode>(a).twoSidedLighting; }); }
// @native javax.microedition.m3g.PolygonMode.setLocalCameraLightingEnable (Z)V
extern "C" NativeResult PolygonMode_setLocalCameraLightingEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).localCameraLighting = a.booleanAt(1); }); }
// @native javax.microedition.m3g.PolygonMode.setPerspectiveCorrectionEnable (Z)V
extern "C" NativeResult PolygonMode_setPerspectiveCorrectionEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).perspectiveCorrection = a.booleanAt(1); }); }
// @native javax.microedition.m3g.PolygonMode.setTwoSidedLightingEnable (Z)V
extern "C" NativeResult PolygonMode_setTwoSidedLightingEnable(NativeWords words) { return call<2>(words, [](const auto& a) { self<PolygonMode>(a).twoSidedLighting = a.booleanAt(1); }); }

// --- Fog

// @native javax.microedition.m3g.Fog.create ()I
extern "C" NativeResult Fog_create(NativeWords words) { return call<0>(words, [](const auto&) { return shareHandle(new Fog); }); }
// @native javax.microedition.m3g.Fog.getColor ()I
extern "C" NativeResult Fog_getColor(NativeWords words) { return call<1>(words, [](const auto& a) { return static_cast<int>(self<Fog>(a).color & 0xFFFFFF); }); }
// @native javax.microedition.m3g.Fog.setColor (I)V
extern "C" NativeResult Fog_setColor(NativeWords words) { return call<2>(words, [](const auto& a) { self<Fog>(a).color = static_cast<std::uint32_t>(a.intAt(1)) & 0xFFFFFF; }); }
// @native javax.microedition.m3g.Fog.getDensity ()F
extern "C" NativeResult Fog_getDensity(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Fog>(a).density; }); }
// @native javax.microedition.m3g.Fog.setDensity (F)V
extern "C" NativeResult Fog_setDensity(NativeWords words) { return call<2>(words, [](const auto& a) { self<Fog>(a).setDensity(a.floatAt(1)); }); }
// @native javax.microedition.m3g.Fog.getFarDistance ()F
extern "C" NativeResult Fog_getFarDistance(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Fog>(a).farDistance; }); }
// @native javax.microedition.m3g.Fog.getNearDistance ()F
extern "C" NativeResult Fog_getNearDistance(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Fog>(a).nearDistance; }); }
// @native javax.microedition.m3g.Fog.getMode ()I
extern "C" NativeResult Fog_getMode(NativeWords words) { return call<1>(words, [](const auto& a) { return self<Fog>(a).mode; }); }
// @native javax.microedition.m3g.Fog.setMode (I)V
extern "C" NativeResult Fog_setMode(NativeWords words) { return call<2>(words, [](const auto& a) { self<Fog>(a).setMode(a.intAt(1)); }); }
// @native javax.microedition.m3g.Fog.setLinear (FF)V
extern "C" NativeResult Fog_setLinear(NativeWords words) { return call<3>(words, [](const auto& a) { self<Fog>(a).setLinear(a.floatAt(1), a.floatAt(2)); }); }
