/*
 * Draws a scene into an off-screen GL context with fixed-function calls, packs the picture into
 * 5-6-5 pixels, and scores two such pictures against each other. The inverse camera is loaded into
 * the modelview matrix first; lights and meshes then multiply their own paths onto it between push
 * and pop, so that order must hold. Visible submeshes are gathered into a list, sorted and drawn
 * one by one. Morphing and skinning happen on the CPU before the vertices reach GL. GL state lasts
 * from one draw to the next, so drawing a mesh sets the off case of its switches as well as the on
 * case.
 */
#include "gl_oracle.h"

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace brevanic::m3g;

namespace m3gtest {

namespace {

// Unpacks 0xAARRGGBB into GL's red, green, blue, alpha order, scaled to 0..1: 0x80FF0000 becomes
// {1, 0, 0, 0.502}.
void color4(std::uint32_t argb, float* out) {
  out[0] = ((argb >> 16) & 255) / 255.0f;
  out[1] = ((argb >> 8) & 255) / 255.0f;
  out[2] = (argb & 255) / 255.0f;
  out[3] = (argb >> 24) / 255.0f;
}

// A transformable's T R S M through GL's own matrix calls.
void multTransformable(const Transformable& t) {
  // GL multiplies each call onto the right of the current matrix, so a vertex meets the last call,
  // the general matrix, first and the translation last.
  glTranslatef(t.translation.x, t.translation.y, t.translation.z);
  float angleAxis[4];
  t.orientation.toAxisAngle(angleAxis);
  if (angleAxis[0] != 0) glRotatef(angleAxis[0], angleAxis[1], angleAxis[2], angleAxis[3]);
  glScalef(t.scale.x, t.scale.y, t.scale.z);
  // GL reads a matrix column by column: element (r, c) goes to m[c * 4 + r], so the x translation
  // at (0, 3) lands in m[12].
  GLfloat m[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[c * 4 + r] = t.matrix.at(r, c);
  glMultMatrixf(m);
}

// Collects the nodes from n up to the root, then multiplies them in reverse, which puts n's own
// transform nearest the vertex. The current matrix is changed in place, so callers push and pop
// around the call.
void multPathFromRoot(const Node* n) {
  std::vector<const Node*> path;
  for (; n != nullptr; n = n->parent()) path.push_back(n);
  for (auto it = path.rbegin(); it != path.rend(); ++it) multTransformable(**it);
}

// The camera's inverse: the path from the root, inverted step by step in reverse.
void multInverseCamera(const Camera* camera) {
  // The inverse of T R S M is M⁻¹ S⁻¹ R⁻¹ T⁻¹, and the inverse of a parent-child product starts
  // with the child. Walking upward from the camera therefore gives the right order without a
  // stack. The path's matrices must be invertible and its scales nonzero.
  for (const Node* n = camera; n != nullptr; n = n->parent()) {
    GLfloat m[16];
    Mat4 inverse;
    n->matrix.inverse(inverse);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[c * 4 + r] = inverse.at(r, c);
    glMultMatrixf(m);
    glScalef(1 / n->scale.x, 1 / n->scale.y, 1 / n->scale.z);
    float angleAxis[4];
    n->orientation.toAxisAngle(angleAxis);
    if (angleAxis[0] != 0) glRotatef(-angleAxis[0], angleAxis[1], angleAxis[2], angleAxis[3]);
    glTranslatef(-n->translation.x, -n->translation.y, -n->translation.z);
  }
}

// One submesh waiting to be drawn. The alpha is already multiplied down the path, and the pointers
// are borrowed from the scene, which must outlive the list.
struct Draw {
  Node* node;
  int submesh;
  Appearance* appearance;
  float alpha;
  int layer;
  bool blended;
};

// A disabled node cuts off its whole subtree, but scope is tested only on nodes that are not
// groups, so a group outside the camera's scope still passes its children on. Alpha factors
// multiply on the way down: a 0.5 mesh in a 0.5 group is drawn at 0.25.
void collect(Node* n, float alpha, int scope, std::vector<Draw>& out) {
  if (!n->renderingEnabled) return;
  alpha *= n->alphaFactor;
  if (auto* g = dynamic_cast<Group*>(n)) {
    for (int i = 0; i < g->childCount(); ++i) collect(g->child(i), alpha, scope, out);
    return;
  }
  if ((n->scope & scope) == 0) return;
  // A submesh without an appearance is not drawn, and one without a compositing mode counts as
  // unblended.
  if (auto* m = dynamic_cast<Mesh*>(n))
    for (int i = 0; i < m->submeshCount(); ++i)
      if (Appearance* a = m->appearance(i))
        out.push_back({n, i, a, alpha, a->layer(),
                       a->compositingMode && a->compositingMode->blending != CompositingMode::kReplace});
}

// Needs the inverse camera as the current modelview matrix, because GL transforms a light's
// position and direction by that matrix at the moment they are set.
void setupLights(World* world, const Camera* camera) {
  const GLfloat zero[4] = {0, 0, 0, 1};
  // GL's default global ambient is a dark grey; black leaves the scene's own lights as the only
  // source of light.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  int index = 0;
  std::vector<Node*> stack{world};
  // Fixed-function GL promises only eight lights, so the walk ends once eight are set.
  while (!stack.empty() && index < 8) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->renderingEnabled) continue;
    if (auto* g = dynamic_cast<Group*>(n))
      for (int i = 0; i < g->childCount(); ++i) stack.push_back(g->child(i));
    auto* l = dynamic_cast<Light*>(n);
    // Lights are matched against the camera's scope, not each mesh's, so one set of lights serves
    // the whole picture.
    if (l == nullptr || (l->scope & camera->scope) == 0) continue;
    const GLenum id = GL_LIGHT0 + index++;
    glEnable(id);
    float c[4];
    color4(l->color | 0xFF000000, c);
    for (int i = 0; i < 3; ++i) c[i] *= l->intensity;
    glLightfv(id, GL_AMBIENT, l->mode == Light::kAmbient ? c : zero);
    glLightfv(id, GL_DIFFUSE, l->mode == Light::kAmbient ? zero : c);
    glLightfv(id, GL_SPECULAR, l->mode == Light::kAmbient ? zero : c);
    glPushMatrix();
    multPathFromRoot(l);
    // The fourth component selects the kind of light: 0 makes (0, 0, 1) the direction towards a
    // light shining down its local -Z axis, 1 places the light at its node's origin.
    const GLfloat directional[4] = {0, 0, 1, 0}, origin[4] = {0, 0, 0, 1}, down[3] = {0, 0, -1};
    glLightfv(id, GL_POSITION, l->mode == Light::kDirectional ? directional : origin);
    glLightfv(id, GL_SPOT_DIRECTION, down);
    glPopMatrix();
    // A cutoff of 180 is GL's special value for a light without a cone.
    glLightf(id, GL_SPOT_CUTOFF, l->mode == Light::kSpot ? l->spotAngle : 180.0f);
    glLightf(id, GL_SPOT_EXPONENT, l->mode == Light::kSpot ? l->spotExponent : 0.0f);
    // An ambient light is also placed as a point, so GL would fade it with distance; the factors
    // 1, 0, 0 keep it at full strength.
    const bool attenuated = l->mode == Light::kOmni || l->mode == Light::kSpot;
    glLightf(id, GL_CONSTANT_ATTENUATION, attenuated ? l->attenuation[0] : 1);
    glLightf(id, GL_LINEAR_ATTENUATION, attenuated ? l->attenuation[1] : 0);
    glLightf(id, GL_QUADRATIC_ATTENUATION, attenuated ? l->attenuation[2] : 0);
  }
}

GLenum textureFormat(int format) {
  switch (format) {
    case Image2D::kAlpha: return GL_ALPHA;
    case Image2D::kLuminance: return GL_LUMINANCE;
    case Image2D::kLuminanceAlpha: return GL_LUMINANCE_ALPHA;
    case Image2D::kRgb: return GL_RGB;
    default: return GL_RGBA;
  }
}

// Leaves its unit active and the matrix mode back at GL_MODELVIEW, which drawMesh relies on when
// it pops its matrix.
void bindTexture(int unit, const Texture2D* t, GLuint name) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  const Image2D* image = t->image();
  // Upload in the image's own format so that GL applies its own texture-function rules.
  const int format = image->format();
  // The engine's pixels are read as four bytes each whatever the format, so the channels the
  // format lacks are dropped here; luminance is taken from red.
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < image->rgba().size(); i += 4) {
    const std::uint8_t* p = &image->rgba()[i];
    switch (format) {
      case Image2D::kAlpha: bytes.push_back(p[3]); break;
      case Image2D::kLuminance: bytes.push_back(p[0]); break;
      case Image2D::kLuminanceAlpha: bytes.insert(bytes.end(), {p[0], p[3]}); break;
      case Image2D::kRgb: bytes.insert(bytes.end(), {p[0], p[1], p[2]}); break;
      default: bytes.insert(bytes.end(), p, p + 4);
    }
  }
  // The rows are packed without padding, while GL by default expects them to start at multiples of
  // four: an RGB row two pixels wide has 6 bytes, and GL would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, textureFormat(format), image->width(), image->height(), 0,
               textureFormat(format), GL_UNSIGNED_BYTE, bytes.data());
  const GLint filter = t->imageFilter == Texture2D::kFilterLinear ? GL_LINEAR : GL_NEAREST;
  // GL's default minification filter needs mipmaps. Only level 0 is uploaded, so the texture would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                  t->wrapS == Texture2D::kWrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                  t->wrapT == Texture2D::kWrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  GLint mode = GL_MODULATE;
  switch (t->blending) {
    case Texture2D::kFuncAdd: mode = GL_ADD; break;
    case Texture2D::kFuncBlend: mode = GL_BLEND; break;
    case Texture2D::kFuncDecal: mode = GL_DECAL; break;
    case Texture2D::kFuncReplace: mode = GL_REPLACE; break;
    default: break;
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  float blend[4];
  color4(t->blendColor | 0xFF000000, blend);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, blend);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  multTransformable(*t);
  glMatrixMode(GL_MODELVIEW);
}

// A morphed vertex attribute: the base plus each target's difference by its weight.
template <class Get>
float morphed(const MorphingMesh* m, int index, int component, Get get) {
  float v = get(m->vertexBuffer(), index, component);
  if (m == nullptr) return v;
  for (int t = 0; t < m->targetCount(); ++t)
    v += m->weights()[t] * (get(m->target(t), index, component) - get(m->vertexBuffer(), index, component));
  return v;
}

// Skinned positions computed here from the bone bindings, independently of the engine.
Vec3 skinned(const SkinnedMesh* m, int i, const Vec3& p) {
  // Each bone carries the rest position to where the bone now puts it, in mesh coordinates, so the
  // mesh's own modelview matrix still applies afterwards. Weights are relative: two bones with
  // weights 1 and 3 count for a quarter and three quarters.
  Vec3 sum;
  float weight = 0;
  for (const BoneBinding& b : m->bones()) {
    if (i < b.first || i >= b.first + b.count) continue;
    Mat4 boneToMesh;
    b.bone->transformTo(m, boneToMesh);
    const Vec4 r = boneToMesh * (b.restToBone * Vec4{p.x, p.y, p.z, 1});
    sum = sum + Vec3{r.x, r.y, r.z} * static_cast<float>(b.weight);
    weight += b.weight;
  }
  // A vertex that no binding covers keeps its unskinned position.
  return weight > 0 ? sum * (1 / weight) : p;
}

void drawMesh(const Draw& d) {
  auto* mesh = static_cast<Mesh*>(d.node);
  const VertexBuffer* vb = mesh->vertexBuffer();
  const Appearance* a = d.appearance;
  const auto* skin = dynamic_cast<const SkinnedMesh*>(mesh);
  const auto* morph = dynamic_cast<const MorphingMesh*>(mesh);
  glPushMatrix();
  multPathFromRoot(mesh);
  const bool lit = static_cast<bool>(a->material);
  if (lit) {
    glEnable(GL_LIGHTING);
    const Material* m = a->material.get();
    float c[4];
    // Lit alpha comes from the diffuse colour alone in GL, so the other material colours are
    // simply made opaque.
    color4(m->ambient | 0xFF000000, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    color4(m->diffuse, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    color4(m->emissive | 0xFF000000, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    color4(m->specular | 0xFF000000, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m->shininess);
    if (m->vertexColorTracking) {
      // The tracked parameters are chosen before tracking is enabled, since enabling it copies the
      // current colour into whichever ones are selected at that moment.
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    } else {
      glDisable(GL_COLOR_MATERIAL);
    }
  } else {
    glDisable(GL_LIGHTING);
  }
  const PolygonMode* p = a->polygonMode.get();
  const int culling = p ? p->culling : PolygonMode::kCullBack;
  glFrontFace(p && p->winding == PolygonMode::kWindingCw ? GL_CW : GL_CCW);
  if (culling == PolygonMode::kCullNone) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(culling == PolygonMode::kCullBack ? GL_BACK : GL_FRONT);
  }
  glShadeModel(p && p->shading == PolygonMode::kShadeFlat ? GL_FLAT : GL_SMOOTH);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, p && p->twoSidedLighting ? 1 : 0);
  const CompositingMode* c = a->compositingMode.get();
  const int blending = c ? c->blending : CompositingMode::kReplace;
  if (blending == CompositingMode::kReplace) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    switch (blending) {
      case CompositingMode::kAlpha: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
      case CompositingMode::kAlphaAdd: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
      case CompositingMode::kModulate: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
      // This adds source times destination twice: 0.5 over 0.5 gives 0.5, where kModulate gives
      // 0.25.
      default: glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR); break;
    }
  }
  if (c && c->alphaThreshold > 0) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, c->alphaThreshold);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (c && !c->depthTest) glDisable(GL_DEPTH_TEST);
  else glEnable(GL_DEPTH_TEST);
  glDepthMask(c && !c->depthWrite ? GL_FALSE : GL_TRUE);
  if (c && (c->depthOffsetFactor != 0 || c->depthOffsetUnits != 0)) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(c->depthOffsetFactor, c->depthOffsetUnits);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (const Fog* f = a->fog.get()) {
    glEnable(GL_FOG);
    float fc[4];
    color4(f->color | 0xFF000000, fc);
    glFogfv(GL_FOG_COLOR, fc);
    glFogi(GL_FOG_MODE, f->mode == Fog::kLinear ? GL_LINEAR : GL_EXP);
    glFogf(GL_FOG_START, f->nearDistance);
    glFogf(GL_FOG_END, f->farDistance);
    glFogf(GL_FOG_DENSITY, f->density);
  } else {
    glDisable(GL_FOG);
  }
  // A texture is used only if its coordinates exist too, and the used ones are packed from GL unit
  // 0 upward. If only slot 1 qualifies, it is bound to unit 0 and units[0] is 1.
  GLuint names[2];
  glGenTextures(2, names);
  int units[2] = {-1, -1}, used = 0;
  for (int u = 0; u < 2; ++u)
    if (a->texture(u) != nullptr && vb->texCoords(u) != nullptr) {
      bindTexture(used, a->texture(u), names[used]);
      units[used++] = u;
    }

  const IndexBuffer* ib = mesh->indexBuffer(d.submesh);
  glBegin(GL_TRIANGLES);
  for (int index : ib->triangles()) {
    float col[4];
    // The mask turns a component read as a negative byte back into its unsigned value, so -1
    // counts as 255, full intensity.
    auto colour = [](const VertexBuffer* b, int i, int k) { return (b->colors()->component(i, k) & 255) / 255.0f; };
    if (vb->colors() != nullptr) {
      for (int k = 0; k < 3; ++k) col[k] = morph ? morphed(morph, index, k, colour) : colour(vb, index, k);
      col[3] = vb->colors()->componentCount() == 4 ? (vb->colors()->component(index, 3) & 255) / 255.0f : 1;
    } else {
      color4(vb->defaultColor, col);
    }
    col[3] *= d.alpha;
    // With lighting on and tracking off, GL ignores glColor, so the inherited alpha has to enter
    // through the diffuse material. glMaterialfv is one of the calls allowed between glBegin and
    // glEnd.
    if (lit && !a->material->vertexColorTracking) {
      float diffuse[4];
      color4(a->material->diffuse, diffuse);
      diffuse[3] *= d.alpha;
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    }
    glColor4fv(col);
    if (const VertexArray* n = vb->normals()) {
      const float s = n->componentSize() == 1 ? 1 / 127.0f : 1 / 32767.0f;
      Vec3 nv{n->component(index, 0) * s, n->component(index, 1) * s, n->component(index, 2) * s};
      glNormal3f(nv.x, nv.y, nv.z);
    } else {
      glNormal3f(0, 0, 1);
    }
    for (int k = 0; k < used; ++k) {
      const int u = units[k];
      const VertexArray* t = vb->texCoords(u);
      const float s = vb->texScale[u];
      glMultiTexCoord3f(GL_TEXTURE0 + k, t->component(index, 0) * s + vb->texBias[u][0],
                        t->component(index, 1) * s + vb->texBias[u][1],
                        t->componentCount() == 3 ? t->component(index, 2) * s + vb->texBias[u][2] : 0);
    }
    auto position = [](const VertexBuffer* b, int i, int k) {
      return b->positions()->component(i, k) * b->positionScale + b->positionBias[k];
    };
    Vec3 v{position(vb, index, 0), position(vb, index, 1), position(vb, index, 2)};
    if (morph != nullptr)
      v = {morphed(morph, index, 0, position), morphed(morph, index, 1, position), morphed(morph, index, 2, position)};
    // Skinning takes positions already scaled and biased, because the bone matrices work in mesh
    // units.
    if (skin != nullptr && !skin->bones().empty()) v = skinned(skin, index, v);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
  // A unit left enabled would also texture the next mesh.
  for (int k = 0; k < used; ++k) {
    glActiveTexture(GL_TEXTURE0 + k);
    glDisable(GL_TEXTURE_2D);
  }
  glActiveTexture(GL_TEXTURE0);
  glDeleteTextures(2, names);
  glPopMatrix();
}

}  // namespace

std::vector<std::uint16_t> oracleRender(World* world, int width, int height) {
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // GL draws straight into rgba, so the vector must keep its storage until the context is finished
  // with.
  OSMesaMakeCurrent(context, rgba.data(), GL_UNSIGNED_BYTE, width, height);
  // Makes row 0 the top of the picture. The setting belongs to the current context, so it follows
  // OSMesaMakeCurrent.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  glViewport(0, 0, width, height);
  const Background* bg = world->background.get();
  float clear[4] = {0, 0, 0, 0};
  if (bg != nullptr) color4(bg->color, clear);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);
  // Normals reach GL with lengths changed by the modelview scale, and lighting needs unit ones.
  glEnable(GL_NORMALIZE);

  Camera* camera = world->activeCamera();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float n = camera->params[2], f = camera->params[3];
  if (camera->type == Camera::kPerspective) {
    // params[0] is the full vertical angle in degrees, and dividing by 360 instead of 180 halves
    // it: 60 degrees with near 1 gives top = tan 30° = 0.577. params[1] is width over height.
    const float top = n * std::tan(camera->params[0] * 3.14159265358979f / 360.0f);
    glFrustum(-top * camera->params[1], top * camera->params[1], -top, top, n, f);
  } else {
    // Here params[0] is the full height: 4 with a ratio of 1.5 gives h = 2 and w = 3.
    const float h = camera->params[0] / 2, w = h * camera->params[1];
    glOrtho(-w, w, -h, h, n, f);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  multInverseCamera(camera);
  setupLights(world, camera);
  std::vector<Draw> draws;
  for (int i = 0; i < world->childCount(); ++i) collect(world->child(i), 1, camera->scope, draws);
  // Lower layers come first, and unblended submeshes come before blended ones within a layer, so
  // blending finds its backdrop drawn. The stable sort keeps ties in scene order.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return !a.blended && b.blended;
  });
  for (const Draw& d : draws) drawMesh(d);
  glFinish();
  OSMesaDestroyContext(context);
  std::vector<std::uint16_t> out(static_cast<std::size_t>(width) * height);
  // Low bits are cut off, not rounded: (255, 128, 8) becomes 31, 32, 1, packed as 0xFC01.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint16_t>((rgba[i * 4] >> 3) << 11 | (rgba[i * 4 + 1] >> 2) << 5 |
                                        rgba[i * 4 + 2] >> 3);
  return out;
}

// Loops over a's length, so both images must have the same size. Channels are widened by shifting
// alone, making white 248, 252, 248. A difference of 8 in every channel gives a mean square of 64,
// about 30 dB; identical images would divide by zero and return 99 instead.
double psnr565(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int da = ((a[i] >> 11) << 3) - ((b[i] >> 11) << 3);
    const int dg = (((a[i] >> 5) & 63) << 2) - (((b[i] >> 5) & 63) << 2);
    const int db = ((a[i] & 31) << 3) - ((b[i] & 31) << 3);
    sum += da * da + dg * dg + db * db;
  }
  const double mse = sum / (a.size() * 3.0);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace m3gtest
