#include "app/gl_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string>

namespace aloft {

namespace {

constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalTowards[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = vColor * uColor;
  vec3 toEye = normalize(uEye - vWorld);
  // Ambient from a sky above and a darker ground below.
  vec3 light = uAmbient * mix(0.6, 1.1, n.y * 0.5 + 0.5);
  vec3 shine = vec3(0.0);
  for (int i = 0; i < uDirectionalCount; ++i) {
    float diffuse = max(dot(n, uDirectionalTowards[i]), 0.0);
    light += uDirectionalColor[i] * diffuse;
    vec3 halfway = normalize(uDirectionalTowards[i] + toEye);
    shine += uDirectionalColor[i] * pow(max(dot(n, halfway), 0.0), 48.0) * 0.25 * step(0.0, diffuse);
  }
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i] - vWorld;
    float fall = clamp(1.0 - length(d) / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, normalize(d)), 0.0) * fall * fall;
  }
  vec3 colour = base.rgb * light + shine + uEmissive;
  float distance = length(vWorld - uEye);
  float fog = uFogEnd > uFogStart ? clamp((distance - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0) : 0.0;
  fragColor = vec4(mix(colour, uFogColor, fog), base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Follows SkyMaterial::colourAlong.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uEye);
  vec3 colour = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.5))
                           : mix(uHorizon, uGround, min(1.0, -d.y * 4.0));
  float angle = acos(clamp(dot(d, normalize(uSunDirection)), -1.0, 1.0));
  float disc = 1.0 - smoothstep(uSunSize * 0.85, uSunSize, angle);
  colour += uSunColor * (disc + 0.35 * exp(-angle * 6.0));
  fragColor = vec4(colour, 1.0);
}
)";

const char* kParticleVertex = R"(#version 330 core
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

const char* kParticleFragment = R"(#version 330 core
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

std::string compile(GLuint& program, const char* vertex, const char* fragment) {
  auto stage = [](GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      error = log;
    }
    return shader;
  };
  std::string error;
  const GLuint vs = stage(GL_VERTEX_SHADER, vertex, error);
  const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment, error);
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked && error.empty()) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
  }
  return error;
}

GLint at(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

}  // namespace

GlRenderer::~GlRenderer() {
  for (GpuMesh& m : meshes_) {
    if (!m.vao) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(2, m.buffers);
  }
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  for (GLuint p : {meshProgram_, skyProgram_, particleProgram_})
    if (p) glDeleteProgram(p);
}

std::string GlRenderer::start() {
  if (std::string e = compile(meshProgram_, kMeshVertex, kMeshFragment); !e.empty())
    return "mesh shader: " + e;
  if (std::string e = compile(skyProgram_, kSkyVertex, kSkyFragment); !e.empty())
    return "sky shader: " + e;
  if (std::string e = compile(particleProgram_, kParticleVertex, kParticleFragment); !e.empty())
    return "particle shader: " + e;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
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

const GlRenderer::GpuMesh& GlRenderer::mesh(MeshShape shape) {
  GpuMesh& m = meshes_[static_cast<std::size_t>(shape)];
  if (m.vao) return m;
  const MeshData data = buildMesh(shape);
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 10);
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
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  return m;
}

void GlRenderer::render(const FrameSnapshot& frame, int width, int height) {
  triangles_ = 0;
  draws_ = 0;
  glViewport(0, 0, width, height);
  const SkyMaterial& sky = frame.sky;
  glClearColor(sky.horizon.x, sky.horizon.y, sky.horizon.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!frame.camera) return;  // nothing to look through: the UI still draws over the sky colour
  const CameraView& camera = *frame.camera;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const glm::mat4 viewProjection = camera.projection(aspect) * camera.view();
  const glm::vec3 eye = camera.position();
  drawSky(sky, viewProjection, eye);
  drawMeshes(frame, viewProjection, eye);
  const glm::vec3 right = glm::normalize(glm::vec3(camera.toWorld[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(camera.toWorld[1]));
  drawParticles(frame, viewProjection, right, up);
}

void GlRenderer::drawSky(const SkyMaterial& sky, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  // The sky sits at infinity: translation plays no part in the directions.
  glUniformMatrix4fv(at(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(at(skyProgram_, "uEye"), 1, glm::value_ptr(eye));
  glUniform3fv(at(skyProgram_, "uZenith"), 1, glm::value_ptr(glm::vec3(sky.zenith)));
  glUniform3fv(at(skyProgram_, "uHorizon"), 1, glm::value_ptr(glm::vec3(sky.horizon)));
  glUniform3fv(at(skyProgram_, "uGround"), 1, glm::value_ptr(glm::vec3(sky.ground)));
  glUniform3fv(at(skyProgram_, "uSunDirection"), 1, glm::value_ptr(sky.sunDirection));
  glUniform3fv(at(skyProgram_, "uSunColor"), 1, glm::value_ptr(glm::vec3(sky.sunColor)));
  glUniform1f(at(skyProgram_, "uSunSize"), sky.sunSize);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draws_;
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawMeshes(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                            const glm::vec3& eye) {
  const SkyMaterial& sky = frame.sky;
  towards_.clear();
  directionalColours_.clear();
  pointPositions_.clear();
  pointColours_.clear();
  pointRanges_.clear();
  for (const LightView& light : frame.lights) {
    if (light.kind == LightKind::Directional && towards_.size() < kMaxDirectional) {
      towards_.push_back(light.towards);
      directionalColours_.push_back(light.colour);
    } else if (light.kind == LightKind::Point && pointPositions_.size() < kMaxPoint) {
      pointPositions_.push_back(light.position);
      pointColours_.push_back(light.colour);
      pointRanges_.push_back(light.range);
    }
  }
  if (towards_.empty()) {
    // A scene without lights is lit by its sun.
    towards_.push_back(glm::normalize(sky.sunDirection));
    directionalColours_.push_back(glm::vec3(sky.sunColor) * 0.9f);
  }
  opaque_.clear();
  transparent_.clear();
  for (const MeshView& m : frame.meshes)
    (m.transparent() ? transparent_ : opaque_).push_back(&m);
  // Far to near, so what is behind shows through what is in front.
  std::sort(transparent_.begin(), transparent_.end(), [&eye](const MeshView* a, const MeshView* b) {
    return glm::length(glm::vec3(a->toWorld[3]) - eye) >
           glm::length(glm::vec3(b->toWorld[3]) - eye);
  });

  glUseProgram(meshProgram_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glUniformMatrix4fv(at(meshProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(at(meshProgram_, "uEye"), 1, glm::value_ptr(eye));
  glUniform3fv(at(meshProgram_, "uAmbient"), 1, glm::value_ptr(glm::vec3(sky.ambient)));
  glUniform1i(at(meshProgram_, "uDirectionalCount"), static_cast<GLint>(towards_.size()));
  glUniform3fv(at(meshProgram_, "uDirectionalTowards"), static_cast<GLsizei>(towards_.size()),
               glm::value_ptr(towards_[0]));
  glUniform3fv(at(meshProgram_, "uDirectionalColor"), static_cast<GLsizei>(towards_.size()),
               glm::value_ptr(directionalColours_[0]));
  glUniform1i(at(meshProgram_, "uPointCount"), static_cast<GLint>(pointPositions_.size()));
  if (!pointPositions_.empty()) {
    const auto n = static_cast<GLsizei>(pointPositions_.size());
    glUniform3fv(at(meshProgram_, "uPointPosition"), n, glm::value_ptr(pointPositions_[0]));
    glUniform3fv(at(meshProgram_, "uPointColor"), n, glm::value_ptr(pointColours_[0]));
    glUniform1fv(at(meshProgram_, "uPointRange"), n, pointRanges_.data());
  }
  glUniform3fv(at(meshProgram_, "uFogColor"), 1, glm::value_ptr(glm::vec3(sky.fogColor)));
  glUniform1f(at(meshProgram_, "uFogStart"), sky.fogStart);
  glUniform1f(at(meshProgram_, "uFogEnd"), sky.fogEnd);
  const GLint model = at(meshProgram_, "uModel");
  const GLint normalMatrix = at(meshProgram_, "uNormalMatrix");
  const GLint colour = at(meshProgram_, "uColor");
  const GLint emissive = at(meshProgram_, "uEmissive");

  auto draw = [&](const MeshView* v) {
    const GpuMesh& m = mesh(v->shape);
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(v->toWorld)));
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(v->toWorld));
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform4fv(colour, 1, glm::value_ptr(v->colour));
    glUniform3fv(emissive, 1, glm::value_ptr(v->emissive));
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++draws_;
    triangles_ += static_cast<std::size_t>(m.indexCount / 3);
  };
  glDisable(GL_BLEND);
  for (const MeshView* v : opaque_)
    draw(v);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const MeshView* v : transparent_)
    draw(v);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::drawParticles(const FrameSnapshot& frame, const glm::mat4& viewProjection,
                               const glm::vec3& right, const glm::vec3& up) {
  static constexpr glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(at(particleProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (const bool additive : {false, true}) {
    particleVertices_.clear();
    for (const ParticleView& p : frame.particles) {
      if (p.additive != additive) continue;
      const float half = p.size * 0.5f;
      for (const glm::vec2& c : corners) {
        const glm::vec3 v = p.position + (right * c.x + up * c.y) * half;
        particleVertices_.insert(particleVertices_.end(), {v.x, v.y, v.z, c.x, c.y, p.colour.x,
                                                           p.colour.y, p.colour.z, p.colour.w});
      }
    }
    if (particleVertices_.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(particleVertices_.size() / 9);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++draws_;
    triangles_ += static_cast<std::size_t>(count / 3);
  }
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

}  // namespace aloft
