/*
 * Turns a frame snapshot into OpenGL draws. start() has to succeed first, with a context current.
 * render() then clears the target, builds the meshes not yet on the GPU, makes the draw list,
 * picks the lights and uploads one instance buffer that the opaque and the transparent pass both
 * index into. Sky, sun and particles follow with their own programs. The passes share GL's depth,
 * cull and blend state, and hand data on through members refilled as the frame is drawn, so the
 * steps in render() cannot be reordered freely.
 */
#include "app/gl_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/gl_program.h"
#include "app/light_reach.h"

namespace aloft {

namespace {

// These limits match the array sizes written out in the shaders, [4] for directional and [8] for
// point lights. Raising one here alone would send the shader's loop past the end of its array.
constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;

// Per instance: the model matrix (16 floats), the normal matrix (3 columns of 3), the colour (4)
// and the emissive colour (3).
constexpr GLsizei kInstanceFloats = 16 + 9 + 4 + 3;
// 32 floats, 128 bytes. The order of the parts is repeated as the append order in
// writeInstances(), the offsets in drawInstances() and the inputs of kMeshVertex, so a new field
// has to go into all of them.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Locations 0 to 2 hold the vertex's own position, normal and colour; 3 to 11 step once per
// instance.
constexpr GLuint kFirstInstanceAttribute = 3;

// Sunlight, ambient and the highlight per vertex: the scene's meshes are small or flat, so the
// picture barely changes, while every pixel of a software rasteriser gets cheaper.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalTowards[4];
uniform vec3 uDirectionalColor[4];
uniform vec2 uFog;  // fog = depth * x + y, clamped to 0..1 per pixel
out vec4 vColor;
out float vFog;
#ifdef POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
out vec3 vBase;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec4 base = aColor * iColor;
  vec3 toEye = normalize(uEye - world.xyz);
  // Ambient from a sky above and a darker ground below.
  vec3 light = uAmbient * mix(0.6, 1.1, n.y * 0.5 + 0.5);
  vec3 shine = vec3(0.0);
  for (int i = 0; i < uDirectionalCount; ++i) {
    float diffuse = max(dot(n, uDirectionalTowards[i]), 0.0);
    light += uDirectionalColor[i] * diffuse;
    vec3 halfway = normalize(uDirectionalTowards[i] + toEye);
    shine += uDirectionalColor[i] * pow(max(dot(n, halfway), 0.0), 48.0) * 0.25 * step(0.0, diffuse);
  }
  vColor = vec4(base.rgb * light + shine + iEmissive, base.a);
#ifdef POINT_LIGHTS
  vWorld = world.xyz;
  vNormal = n;
  vBase = base.rgb;
#endif
  gl_Position = uViewProjection * world;
  // The depth along the view is linear across a triangle, so the corners' values are exact at
  // every pixel between them.
  vFog = gl_Position.w * uFog.x + uFog.y;
}
)";

// Per pixel only the fog's clamp and blend, and the point lights where a scene has them.
const char* kMeshFragment = R"(
in vec4 vColor;
in float vFog;
#ifdef POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
in vec3 vBase;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 colour = vColor.rgb;
#ifdef POINT_LIGHTS
  vec3 n = normalize(vNormal);
  vec3 light = vec3(0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i] - vWorld;
    float fall = clamp(1.0 - length(d) / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, normalize(d)), 0.0) * fall * fall;
  }
  colour += vBase * light;
#endif
  float fog = clamp(vFog, 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, fog), vColor.a);
}
)";

// The sky: a grid over the whole view at the far plane; with the depth test it colours only the
// pixels no mesh covered. Its colour is worked out at the grid's corners and blended between
// them, so a sky pixel costs no more than a flat colour; the sun's disc, the one sharp thing in
// it, is a small square of its own.
constexpr int kSkyColumns = 24;
// 24 by 16 cells of two triangles make 2304 vertices, worked out from gl_VertexID with no buffer.
// More cells would follow the true gradient more closely, for more vertex work.
constexpr int kSkyRows = 16;
// Cell 25 lies in column 25 % 24 = 1 and row 25 / 24 = 1; its corner 2 adds one to both, giving
// (2, 2), which is then stretched to -1..1. Undoing the projection at the far plane and
// subtracting the eye gives the view direction. The square root turns the colour fast near the
// horizon: at d.y = 0.25 it is halfway to the zenith. Below, the ground colour is reached in full
// at d.y = -0.25.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform ivec2 uCells;
out vec3 vColor;
void main() {
  // Six corners a cell, two triangles.
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID % 6;
  ivec2 at = ivec2(cell % uCells.x, cell / uCells.x);
  at += ivec2(corner == 1 || corner == 2 || corner == 4 ? 1 : 0,
              corner == 2 || corner == 4 || corner == 5 ? 1 : 0);
  vec2 p = vec2(at) / vec2(uCells) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uEye);
  // Horizon to zenith above (most change near the horizon), horizon to ground below, and the
  // sun's glow; the angle to the sun is the chord between the directions.
  vec3 colour = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y))
                           : mix(uHorizon, uGround, min(1.0, -d.y * 4.0));
  colour += uSunColor * 0.35 * exp(-length(d - uSunDirection) * 6.0);
  vColor = colour;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor, 1.0);
}
)";

// The sun's disc, added onto the sky: a square around it at infinity, on the far plane.
const char* kSunVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uAcross;
uniform vec3 uUp;
uniform float uSunSize;
out vec3 vDirection;
void main() {
  vec2 c = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1.0 : -1.0,
                (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1.0 : -1.0);
  vDirection = uSunDirection + (uAcross * c.x + uUp * c.y) * uSunSize * 1.2;
  vec4 clip = uViewProjection * vec4(vDirection, 0.0);
  gl_Position = clip.xyww;
}
)";

// The angle is measured as the chord between two unit vectors, close to radians for a small disc.
// With uSunSize 0.05 the disc is full up to 0.0425 and fades out at 0.05, while the square's sides
// lie at 0.06, so its edge never cuts the fade.
const char* kSunFragment = R"(
in vec3 vDirection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
void main() {
  float angle = length(normalize(vDirection) - uSunDirection);
  float disc = 1.0 - smoothstep(uSunSize * 0.85, uSunSize, angle);
  fragColor = vec4(uSunColor * disc, 1.0);
}
)";

// The positions arrive as finished world-space corners, already turned to the camera by
// drawParticles(). aCorner, -1 or 1 on each axis, is passed on only to shape the round spot.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Solid out to half the radius, then faded to nothing at the edge. The square's corners lie at a
// distance of about 1.41, beyond the circle, and are discarded.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float soft = 1.0 - smoothstep(0.5, 1.0, r);
  if (soft <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// Gives -1 for a name the linked program does not use, and GL silently ignores uploads to location
// -1.
GLint at(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

// The enum value is the slot in meshes_ and bounds_, which grow to the largest value used, so the
// values should stay small and start at zero.
std::size_t indexOf(MeshShape shape) {
  return static_cast<std::size_t>(shape);
}

}  // namespace

// The GL context must still be current here. Ids that are still 0, as after a start() that stopped
// early or for shapes never drawn, are skipped.
GlRenderer::~GlRenderer() {
  for (GpuMesh& m : meshes_) {
    if (!m.vao) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(2, m.buffers);
  }
  for (GLuint buffer : {instanceBuffer_, particleBuffer_})
    if (buffer) glDeleteBuffers(1, &buffer);
  for (GLuint vao : {particleVao_, emptyVao_})
    if (vao) glDeleteVertexArrays(1, &vao);
  for (GLuint p : {sunlit_.id, pointLit_.id, skyProgram_, sunProgram_, particleProgram_})
    if (p) glDeleteProgram(p);
}

std::string GlRenderer::compileMeshProgram(MeshProgram& program, bool pointLights) {
  // The define goes to both stages so that their outputs and inputs agree. It cannot displace the
  // #version line, since compileProgram() puts the shader header before it.
  const std::string head = std::string(pointLights ? "#define POINT_LIGHTS\n" : "");
  if (std::string e = compileProgram(program.id, head + kMeshVertex, head + kMeshFragment);
      !e.empty())
    return e;
  const GLuint id = program.id;
  program.viewProjection = at(id, "uViewProjection");
  program.eye = at(id, "uEye");
  program.ambient = at(id, "uAmbient");
  program.directionalCount = at(id, "uDirectionalCount");
  program.directionalTowards = at(id, "uDirectionalTowards");
  program.directionalColour = at(id, "uDirectionalColor");
  // In the program without point lights these four are not declared, so their locations come back
  // as -1.
  program.pointCount = at(id, "uPointCount");
  program.pointPosition = at(id, "uPointPosition");
  program.pointColour = at(id, "uPointColor");
  program.pointRange = at(id, "uPointRange");
  program.fogColour = at(id, "uFogColor");
  program.fog = at(id, "uFog");
  return "";
}

// Stops at the first program that fails and names it in the message. The buffers and vertex arrays
// are made only after all the programs are ready, so render() must not run after a failure.
std::string GlRenderer::start() {
  if (std::string e = compileMeshProgram(sunlit_, false); !e.empty()) return "mesh shader: " + e;
  if (std::string e = compileMeshProgram(pointLit_, true); !e.empty())
    return "point-lit mesh shader: " + e;
  if (std::string e = compileProgram(skyProgram_, kSkyVertex, kSkyFragment); !e.empty())
    return "sky shader: " + e;
  if (std::string e = compileProgram(sunProgram_, kSunVertex, kSunFragment); !e.empty())
    return "sun shader: " + e;
  if (std::string e = compileProgram(particleProgram_, kParticleVertex, kParticleFragment);
      !e.empty())
    return "particle shader: " + e;
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes. The sky and the sun use this empty one.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  // Each attribute pointer remembers the buffer bound when it is set, so the layout can be fixed
  // now, before the buffer has any data. The nine floats are position, corner and colour, in the
  // order drawParticles() appends them.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return "";
}

// Builds the shape on first use and returns the kept copy afterwards. The reference points into
// meshes_, so a later call that grows the vector leaves it dangling; don't hold it across calls
// for other shapes.
const GlRenderer::GpuMesh& GlRenderer::mesh(MeshShape shape) {
  const std::size_t index = indexOf(shape);
  if (index >= meshes_.size()) {
    meshes_.resize(index + 1);
    bounds_.resize(index + 1, MeshBounds{BoundingSphere{glm::vec3(0.0f), -1.0f}});
  }
  GpuMesh& m = meshes_[index];
  if (m.vao) return m;
  const MeshData data = buildMesh(shape);
  // Taken from the same data that is uploaded, so the bounds used for culling fit what is drawn.
  bounds_[index] = meshBoundsOf(data);
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 10);
  // Normals and colours are read with the positions' index, so buildMesh() has to supply one of
  // each per position.
  for (std::size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3& p = data.positions[i];
    const glm::vec3& n = data.normals[i];
    const glm::vec4& c = data.colors[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(2, m.buffers);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the bound vertex array. It must be made while m.vao is
  // bound, and drawInstances() then gets it back by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  // The instance attributes advance once per instance; where they start is set at each draw.
  for (GLuint a = kFirstInstanceAttribute; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  return m;
}

void GlRenderer::render(const FrameSnapshot& frame, glm::ivec2 window, float renderScale) {
  triangles_ = 0;
  draws_ = 0;
  // The returned size is that of the image drawn into. Viewport, aspect and scissor work in it,
  // while the UI's rows are in window pixels and need scaling.
  const glm::ivec2 size = target_.begin(window, renderScale, frame.antialiasing);
  glViewport(0, 0, size.x, size.y);
  const SkyMaterial& sky = frame.sky;
  glClearColor(sky.horizon.x, sky.horizon.y, sky.horizon.z, 1.0f);
  // The depth clear obeys the depth mask, which is why each pass that turns the mask off turns it
  // on again.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // After the clear: a whole image clears at once, a part of one is drawn over like a mesh.
  const SceneRows shown = sceneRowsShown(frame.ui, frame.adverts, glm::vec2(window));
  scissorToRows(shown, window, size);
  // Under a full-screen advert or panel nothing of the scene shows.
  if (frame.camera && !shown.empty()) {
    const CameraView& camera = *frame.camera;
    const float aspect =
        size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    const glm::mat4 viewProjection = camera.projection(aspect) * camera.view();
    const glm::vec3 eye = camera.position();
    for (const MeshView& m : frame.meshes)
      mesh(m.shape);  // built, and its bounds known, before the list is made
    // Fixes the order of opaque and transparent meshes that writeInstances() and both draw loops
    // below rely on; the list must not be rebuilt between them.
    list_.build(frame.meshes, viewProjection, eye, bounds_);
    gatherLights(frame, viewProjection);
    writeInstances();
    // Chosen by what gatherLights() kept, not by what the frame holds: if no point light can show,
    // the cheaper program is enough.
    const MeshProgram& program = pointPositions_.empty() ? sunlit_ : pointLit_;
    useMeshProgram(program, frame, viewProjection, eye);

    // The mirror of Z in the view turns our counter-clockwise faces clockwise on the screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const DrawBatch& batch : list_.batches()) {
      // A toWorld that mirrors flips the winding once more, so those batches have
      // counter-clockwise fronts. With one setting for both kinds, one of them would show its
      // inside faces.
      glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
      drawInstances(batch.shape, batch.first, batch.count);
    }
    // The sky's and the sun's triangles were not wound for the front face the last batch happened
    // to leave set, so culling could remove them.
    glDisable(GL_CULL_FACE);
    drawSky(sky, viewProjection, eye);

    // The sky and the sun changed the current program. Uniform values belong to the program
    // object, so those set by useMeshProgram() still hold and need no second upload.
    glUseProgram(program.id);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are still tested against the opaque depth but write none, so one cannot
    // hide another that is drawn after it.
    glDepthMask(GL_FALSE);
    // The transparent instances follow the opaque ones in the buffer: after 5 opaque meshes,
    // transparent mesh 0 is instance 5. They are drawn one at a time because grouping by shape
    // would break their order.
    const std::size_t firstTransparent = list_.opaque().size();
    for (std::size_t i = 0; i < list_.transparent().size(); ++i) {
      const MeshView& m = *list_.transparent()[i];
      glFrontFace(mirrors(m.toWorld) ? GL_CCW : GL_CW);
      drawInstances(m.shape, firstTransparent + i, 1);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    // The camera's own X and Y axes in world space, with any scale taken out, so that particles
    // face the view and keep their size.
    const glm::vec3 right = glm::normalize(glm::vec3(camera.toWorld[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(camera.toWorld[1]));
    drawParticles(frame, viewProjection, right, up);
  }
  // With no camera only the sky colour shows, and the UI draws over it.
  glDisable(GL_SCISSOR_TEST);
  // The scissor is off by now, as it would otherwise clip later draws and the next frame's clear
  // too. The viewport then goes back to window pixels.
  target_.end();
  glViewport(0, 0, window.x, window.y);
}

// The scene's image may be smaller than the window: its rows are the window's, scaled, and
// rounded outwards so no shown pixel is left out.
void GlRenderer::scissorToRows(const SceneRows& rows, glm::ivec2 window, glm::ivec2 size) {
  // With nothing to show or nothing hidden the scissor stays off; render() checks for empty rows
  // itself and skips the scene.
  if (rows.empty() || (rows.top <= 0.0f && rows.bottom >= static_cast<float>(window.y))) return;
  const float scale =
      window.y > 0 ? static_cast<float>(size.y) / static_cast<float>(window.y) : 1.0f;
  // GL counts rows from the bottom.
  const int from = std::max(0, static_cast<int>(std::floor((window.y - rows.bottom) * scale)));
  const int to = std::min(size.y, static_cast<int>(std::ceil((window.y - rows.top) * scale)));
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, from, size.x, to - from);
}

// Fills the light arrays that useMeshProgram() uploads. Lights are taken in the frame's order, so
// those past a limit are dropped, not the weakest ones.
void GlRenderer::gatherLights(const FrameSnapshot& frame, const glm::mat4& viewProjection) {
  const SkyMaterial& sky = frame.sky;
  const bool fogged = sky.fogEnd > sky.fogStart;
  // With fog, nothing beyond its end can be told from the fog colour, so that distance bounds the
  // reach. Without it there is no such bound.
  const LightReach reach(viewProjection,
                         fogged ? sky.fogEnd : std::numeric_limits<float>::infinity());
  towards_.clear();
  directionalColours_.clear();
  pointPositions_.clear();
  pointColours_.clear();
  pointRanges_.clear();
  for (const LightView& light : frame.lights) {
    if (light.kind == LightKind::Directional && towards_.size() < kMaxDirectional) {
      towards_.push_back(light.towards);
      directionalColours_.push_back(light.colour);
    } else if (light.kind == LightKind::Point && pointPositions_.size() < kMaxPoint &&
               reach.mayShow(light)) {
      pointPositions_.push_back(light.position);
      pointColours_.push_back(light.colour);
      pointRanges_.push_back(light.range);
    }
  }
  // This also guarantees at least one directional light, which useMeshProgram() needs when it
  // takes the address of the first element.
  if (towards_.empty()) {
    // A scene without lights is lit by its sun.
    towards_.push_back(glm::normalize(frame.sky.sunDirection));
    directionalColours_.push_back(glm::vec3(frame.sky.sunColor) * 0.9f);
  }
}

// Every mesh of the frame into one buffer: the opaque ones in list order, then the transparent.
void GlRenderer::writeInstances() {
  instances_.clear();
  auto add = [this](const MeshView& m) {
    const float* model = glm::value_ptr(m.toWorld);
    instances_.insert(instances_.end(), model, model + 16);
    // The inverse transpose keeps normals at right angles to their surface when the axes are
    // scaled unequally. Their length may change, so the shader normalises them.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m.toWorld)));
    const float* n = glm::value_ptr(normals);
    instances_.insert(instances_.end(), n, n + 9);
    instances_.insert(instances_.end(), {m.colour.x, m.colour.y, m.colour.z, m.colour.w,
                                         m.emissive.x, m.emissive.y, m.emissive.z});
  };
  for (const MeshView* m : list_.opaque())
    add(*m);
  for (const MeshView* m : list_.transparent())
    add(*m);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Gives the buffer new storage each frame, so the upload need not wait for draws that still read
  // the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
               instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

// Reads the arrays gatherLights() filled, so it must run after it. The program passed in has to be
// the point-lit one whenever pointPositions_ is not empty.
void GlRenderer::useMeshProgram(const MeshProgram& p, const FrameSnapshot& frame,
                                const glm::mat4& viewProjection, const glm::vec3& eye) {
  const SkyMaterial& sky = frame.sky;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(p.eye, 1, glm::value_ptr(eye));
  glUniform3fv(p.ambient, 1, glm::value_ptr(glm::vec3(sky.ambient)));
  glUniform1i(p.directionalCount, static_cast<GLint>(towards_.size()));
  glUniform3fv(p.directionalTowards, static_cast<GLsizei>(towards_.size()),
               glm::value_ptr(towards_[0]));
  glUniform3fv(p.directionalColour, static_cast<GLsizei>(towards_.size()),
               glm::value_ptr(directionalColours_[0]));
  if (!pointPositions_.empty()) {
    const auto n = static_cast<GLsizei>(pointPositions_.size());
    glUniform1i(p.pointCount, n);
    glUniform3fv(p.pointPosition, n, glm::value_ptr(pointPositions_[0]));
    glUniform3fv(p.pointColour, n, glm::value_ptr(pointColours_[0]));
    glUniform1fv(p.pointRange, n, pointRanges_.data());
  }
  glUniform3fv(p.fogColour, 1, glm::value_ptr(glm::vec3(sky.fogColor)));
  // fog = (depth - start) / (end - start), as one multiply and add per vertex.
  const float span = sky.fogEnd - sky.fogStart;
  // With fog from 100 to 300 this is (0.005, -0.5), so a depth of 200 gives 0.5. If the end is not
  // beyond the start, both are zero and there is no fog.
  const glm::vec2 fog =
      span > 0.0f ? glm::vec2(1.0f / span, -sky.fogStart / span) : glm::vec2(0.0f);
  glUniform2fv(p.fog, 1, glm::value_ptr(fog));
}

// Draws count instances of one shape, starting at instance first of the shared buffer. The program
// and its uniforms must already be set.
void GlRenderer::drawInstances(MeshShape shape, std::size_t first, std::size_t count) {
  const GpuMesh& m = mesh(shape);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // The draw call has no argument for a first instance, so the attribute pointers are moved
  // instead. For first = 3 the base is 384 bytes, and the colour at float 25 starts at byte 484.
  const std::size_t base = first * kInstanceStride;
  auto attribute = [base](GLuint location, GLint size, std::size_t offsetFloats) {
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(base + offsetFloats * sizeof(float)));
  };
  // A matrix takes one attribute location per column: four for the model matrix, then three for
  // the normal matrix.
  for (GLuint column = 0; column < 4; ++column)
    attribute(kFirstInstanceAttribute + column, 4, column * 4);
  for (GLuint column = 0; column < 3; ++column)
    attribute(7 + column, 3, 16 + column * 3);
  // The colour follows 16 + 9 floats, and the emissive colour its four more.
  attribute(10, 4, 25);
  attribute(11, 3, 29);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++draws_;
  // Counts every instance's triangles. The sky and the sun raise draws_ but are left out of
  // triangles_.
  triangles_ += static_cast<std::size_t>(m.indexCount / 3) * count;
}

// Runs after the opaque meshes so that their depth masks it out. Culling must be off, and on
// return another program and vertex array are bound.
void GlRenderer::drawSky(const SkyMaterial& sky, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, exactly the cleared value; a plain less-than test would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  const glm::vec3 sun = glm::normalize(sky.sunDirection);
  glUniformMatrix4fv(at(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(at(skyProgram_, "uEye"), 1, glm::value_ptr(eye));
  glUniform3fv(at(skyProgram_, "uZenith"), 1, glm::value_ptr(glm::vec3(sky.zenith)));
  glUniform3fv(at(skyProgram_, "uHorizon"), 1, glm::value_ptr(glm::vec3(sky.horizon)));
  glUniform3fv(at(skyProgram_, "uGround"), 1, glm::value_ptr(glm::vec3(sky.ground)));
  glUniform3fv(at(skyProgram_, "uSunDirection"), 1, glm::value_ptr(sun));
  glUniform3fv(at(skyProgram_, "uSunColor"), 1, glm::value_ptr(glm::vec3(sky.sunColor)));
  glUniform2i(at(skyProgram_, "uCells"), kSkyColumns, kSkyRows);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
  ++draws_;
  drawSun(sky, viewProjection, sun);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawSun(const SkyMaterial& sky, const glm::mat4& viewProjection,
                         const glm::vec3& sun) {
  // Behind the eye the square would fold through infinity: nothing of the disc shows then.
  const glm::vec4 centre = viewProjection * glm::vec4(sun, 0.0f);
  // A direction has no position, so w here tells only whether the sun is ahead of the eye. A size
  // of zero or less also means no disc.
  if (centre.w <= 0.0f || sky.sunSize <= 0.0f) return;
  // The cross product needs a vector well away from the sun's direction. World up serves until the
  // sun is nearly overhead or underfoot, where it would shrink towards zero, and X takes over.
  const glm::vec3 side = std::abs(sun.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 across = glm::normalize(glm::cross(side, sun));
  const glm::vec3 up = glm::cross(sun, across);
  glEnable(GL_BLEND);
  // Plain addition: the black outside the disc leaves the sky as it was, so the square itself does
  // not show.
  glBlendFunc(GL_ONE, GL_ONE);
  glUseProgram(sunProgram_);
  glUniformMatrix4fv(at(sunProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(at(sunProgram_, "uSunDirection"), 1, glm::value_ptr(sun));
  glUniform3fv(at(sunProgram_, "uAcross"), 1, glm::value_ptr(across));
  glUniform3fv(at(sunProgram_, "uUp"), 1, glm::value_ptr(up));
  glUniform3fv(at(sunProgram_, "uSunColor"), 1, glm::value_ptr(glm::vec3(sky.sunColor)));
  glUniform1f(at(sunProgram_, "uSunSize"), sky.sunSize);
  // Uses the empty vertex array drawSky() bound, as well as its depth settings, so the disc too is
  // hidden behind meshes.
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++draws_;
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Blended particles far to near, so the near ones cover the far ones as they should; none may
// fill more than a share of the view's height, which bounds the pixels a puff of smoke passing
// the camera costs.
void GlRenderer::drawParticles(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                               const glm::vec3& right, const glm::vec3& up) {
  static constexpr glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  constexpr float kLargestShareOfView = 0.25f;
  if (frame.particles.empty()) return;
  // Depth along the view is the clip position's w; the view's height at a depth is 2 w / P11.
  const glm::vec4 depthRow(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                           viewProjection[3][3]);
  // The length of this row is P11 as long as the view only turns and moves, since turning keeps
  // lengths. The lower limit prevents a division by zero.
  const float heightPerDepth =
      2.0f / std::max(1e-3f, glm::length(glm::vec3(viewProjection[0][1], viewProjection[1][1],
                                                   viewProjection[2][1])));
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(at(particleProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glEnable(GL_BLEND);
  // Particles are hidden by meshes in front of them but write no depth, so their soft edges do not
  // cut holes in each other.
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Blended particles first, then the additive ones, so that glow lands on top of smoke and is not
  // dimmed by it. Each pass reuses the same two arrays and the same buffer.
  for (const bool additive : {false, true}) {
    particleOrder_.clear();
    for (std::size_t i = 0; i < frame.particles.size(); ++i) {
      const ParticleView& p = frame.particles[i];
      if (p.additive != additive) continue;
      const float depth = glm::dot(depthRow, glm::vec4(p.position, 1.0f));
      if (depth <= 0.0f) continue;  // behind the eye
      // Depth and index are sorted in place of the particles themselves, so the snapshot is left
      // as it is.
      particleOrder_.push_back({depth, static_cast<std::uint32_t>(i)});
    }
    // Added light needs no order.
    if (!additive)
      std::sort(particleOrder_.begin(), particleOrder_.end(),
                [](const ParticleOrder& a, const ParticleOrder& b) { return a.depth > b.depth; });
    particleVertices_.clear();
    for (const ParticleOrder& o : particleOrder_) {
      const ParticleView& p = frame.particles[o.index];
      // With P11 = 2 the view is 10 high at depth 10, so half a side is capped at 0.25 * 0.5 * 10
      // = 1.25 and the whole at 2.5, a quarter of the height.
      const float largest = kLargestShareOfView * 0.5f * heightPerDepth * o.depth;
      const float half = std::min(p.size * 0.5f, largest);
      for (const glm::vec2& c : corners) {
        const glm::vec3 v = p.position + (right * c.x + up * c.y) * half;
        particleVertices_.insert(particleVertices_.end(), {v.x, v.y, v.z, c.x, c.y, p.colour.x,
                                                           p.colour.y, p.colour.z, p.colour.w});
      }
    }
    // A kind with no particle in front of the eye costs no upload and no draw.
    if (particleVertices_.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(particleVertices_.size() / 9);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++draws_;
    triangles_ += static_cast<std::size_t>(count / 3);
  }
  // Puts back the depth mask for the next clear and the ordinary alpha blend function in place of
  // the additive one.
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

}  // namespace aloft
