#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/log.h"
#include "platform/picture/draw_list.h"
#include "platform/render/camera.h"
#include "platform/render/gl_mesh_cache.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/gl_ui_pass.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {
// Without a camera: a quiet backdrop for whatever the interface draws.
constexpr Color kNoCameraBackground{0.11f, 0.12f, 0.16f, 1.0f};
constexpr Vec3 kShadowTint{0.09f, 0.10f, 0.20f};
constexpr float kShadowLift = 0.004f;  // above its ground, with the polygon offset below

constexpr GLuint kModelAttribute = 2;  // four columns, 2..5
constexpr GLint kSmoothEdgeSamples = 4;
constexpr int kParticleFloats = 10;  // centre, size, colour, look, spin

std::string glText(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

bool drawsInSoftware(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "software"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}
}  // namespace

struct Renderer::Gl {
  GlProgram surface, sky, shadow, particle;
  struct {
    GLint viewProjection, color, unlit, specular, cameraPosition, ambientSky, ambientGround,
        keyDirection, keyColor, pointCount, pointPosition, pointColor, pointRange, fogColor, fog;
  } s{};
  struct {
    GLint inverseViewProjection, cameraPosition, top, horizon;
  } k{};
  struct {
    GLint viewProjection, cameraPosition, tint, fog;
  } h{};
  struct {
    GLint viewProjection, right, up, cameraPosition, fogColor, fog;
  } q{};
  GLuint instances = 0;
  GLuint skyArray = 0;
  GLuint shadowArray = 0, shadowCorners = 0, shadowInstances = 0;
  GlMeshCache meshes;
  GlUiPass ui;
  int frame = 0;
  std::vector<float> shadowData;
  GLuint particleArray = 0, particleInstances = 0;
  std::vector<float> particleData;  // kept from frame to frame
  // Smooth edges: the frame is drawn into a multisampled target and resolved into the window's.
  GLint samples = 1;
  GLuint smoothTarget = 0, smoothColor = 0, smoothDepth = 0;
  glm::ivec2 smoothSize{0};
  bool resolveTried = false, viaPlain = false;
  GLuint plainTarget = 0, plainColor = 0;
  glm::ivec2 plainSize{0};

  ~Gl() {
    glDeleteFramebuffers(1, &plainTarget);
    glDeleteRenderbuffers(1, &plainColor);
    glDeleteFramebuffers(1, &smoothTarget);
    glDeleteRenderbuffers(1, &smoothColor);
    glDeleteRenderbuffers(1, &smoothDepth);
    glDeleteBuffers(1, &instances);
    glDeleteVertexArrays(1, &skyArray);
    glDeleteVertexArrays(1, &shadowArray);
    glDeleteBuffers(1, &shadowCorners);
    glDeleteBuffers(1, &shadowInstances);
    glDeleteVertexArrays(1, &particleArray);
    glDeleteBuffers(1, &particleInstances);
  }

  bool build(EdgeSmoothing smoothing, std::string& why) {
    if (!surface.build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, why) ||
        !sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, why) ||
        !shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, why) ||
        !particle.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, why) ||
        !ui.build(why))
      return false;
    const GlProgram& p = surface;
    s = {p.uniform("uViewProjection"), p.uniform("uColor"),          p.uniform("uUnlit"),
         p.uniform("uSpecular"),       p.uniform("uCameraPosition"), p.uniform("uAmbientSky"),
         p.uniform("uAmbientGround"),  p.uniform("uKeyDirection"),   p.uniform("uKeyColor"),
         p.uniform("uPointCount"),     p.uniform("uPointPosition"),  p.uniform("uPointColor"),
         p.uniform("uPointRange"),     p.uniform("uFogColor"),       p.uniform("uFog")};
    k = {sky.uniform("uInverseViewProjection"), sky.uniform("uCameraPosition"), sky.uniform("uTop"),
         sky.uniform("uHorizon")};
    h = {shadow.uniform("uViewProjection"), shadow.uniform("uCameraPosition"),
         shadow.uniform("uTint"), shadow.uniform("uFog")};
    q = {particle.uniform("uViewProjection"),
         particle.uniform("uRight"),
         particle.uniform("uUp"),
         particle.uniform("uCameraPosition"),
         particle.uniform("uFogColor"),
         particle.uniform("uFog")};

    glGenBuffers(1, &instances);
    glGenVertexArrays(1, &skyArray);

    glGenVertexArrays(1, &shadowArray);
    glGenBuffers(1, &shadowCorners);
    glGenBuffers(1, &shadowInstances);
    glBindVertexArray(shadowArray);
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    // Particles share the shadow's corners; each instance is centre and size, colour, look and
    // spin.
    glGenVertexArrays(1, &particleArray);
    glGenBuffers(1, &particleInstances);
    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    constexpr GLsizei stride = kParticleFloats * sizeof(float);
    const int widths[] = {4, 4, 2};
    std::size_t offset = 0;
    for (GLuint attribute = 1; attribute <= 3; ++attribute) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, widths[attribute - 1], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      glVertexAttribDivisor(attribute, 1);
      offset += static_cast<std::size_t>(widths[attribute - 1]);
    }
    glBindVertexArray(0);

    if (smoothing == EdgeSmoothing::Always || !drawsInSoftware(glText(GL_RENDERER))) {
      GLint most = 1;
      glGetIntegerv(GL_MAX_SAMPLES, &most);
      samples = std::min(kSmoothEdgeSamples, most);
    }
    return true;
  }

  // Binds where this frame is drawn: the multisampled target (made or resized as needed), or the
  // window's framebuffer when edges are not smoothed or the target cannot be made.
  void bindTarget(glm::ivec2 size) {
    if (samples > 1 && size != smoothSize) {
      if (!smoothTarget) {
        glGenFramebuffers(1, &smoothTarget);
        glGenRenderbuffers(1, &smoothColor);
        glGenRenderbuffers(1, &smoothDepth);
      }
      glBindRenderbuffer(GL_RENDERBUFFER, smoothColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                       size.y);
      glBindFramebuffer(GL_FRAMEBUFFER, smoothTarget);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, smoothColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smoothDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render: no multisampled target; edges stay rough");
        samples = 1;
      }
      smoothSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? smoothTarget : 0);
  }

  static void copy(GLuint from, GLuint into, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // Into the window's framebuffer. Resolving samples needs the window's pixel format to match
  // ours; where it does not (tried on the first frame), a plain target of ours goes between.
  void resolve(glm::ivec2 size) {
    if (samples <= 1) return;
    bool done = false;
    if (!resolveTried) {
      resolveTried = true;
      while (glGetError() != GL_NO_ERROR) {
      }
      copy(smoothTarget, 0, size);
      done = glGetError() == GL_NO_ERROR;
      viaPlain = !done;
    }
    if (!done && viaPlain) {
      if (plainSize != size) {
        if (!plainTarget) {
          glGenFramebuffers(1, &plainTarget);
          glGenRenderbuffers(1, &plainColor);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, plainColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, plainTarget);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  plainColor);
        plainSize = size;
      }
      copy(smoothTarget, plainTarget, size);
      copy(plainTarget, 0, size);
    } else if (!done) {
      copy(smoothTarget, 0, size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

std::unique_ptr<Renderer> Renderer::create(std::string& why, EdgeSmoothing smoothing) {
  auto gl = std::make_unique<Gl>();
  if (!gl->build(smoothing, why)) return nullptr;
  log::debug(
      "render: " + glText(GL_RENDERER) + ", " + glText(GL_VERSION) + ", " +
      (gl->samples > 1 ? std::to_string(gl->samples) + " samples a pixel" : "one sample a pixel"));
  return std::unique_ptr<Renderer>(new Renderer(std::move(gl)));
}

Renderer::Renderer(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}
Renderer::~Renderer() = default;

void Renderer::drawFrame(glm::ivec2 size, const UiDrawList& ui) {
  Gl& g = *gl_;
  ++g.frame;
  stats_ = {};
  g.bindTarget(size);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Camera* camera = Camera::main();
  const Color clear = !camera                                         ? kNoCameraBackground
                      : camera->background == CameraBackground::Color ? camera->backgroundColor
                                                                      : camera->skyHorizonColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    queue_.build(*camera, size);
    const Mat4 viewProjection = queue_.projection() * queue_.view();
    const Vec3 eye = queue_.cameraPosition();
    const bool fogOn = camera->fog && camera->fogEnd > camera->fogStart;
    const Vec2 fog =
        fogOn ? Vec2(camera->fogStart, 1.0f / (camera->fogEnd - camera->fogStart)) : Vec2(0.0f);

    if (camera->background == CameraBackground::Sky) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      glUseProgram(g.sky.id());
      const Mat4 inverse = glm::inverse(viewProjection);
      glUniformMatrix4fv(g.k.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
      glUniform3fv(g.k.cameraPosition, 1, &eye[0]);
      glUniform3fv(g.k.top, 1, &camera->skyTopColor[0]);
      glUniform3fv(g.k.horizon, 1, &camera->skyHorizonColor[0]);
      glBindVertexArray(g.skyArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
      ++stats_.triangles;
    }

    const std::vector<Mat4>& instances = queue_.instances();
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)),
                 instances.data(), GL_STREAM_DRAW);

    glUseProgram(g.surface.id());
    const FrameLights& l = queue_.lights();
    glUniformMatrix4fv(g.s.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(g.s.cameraPosition, 1, &eye[0]);
    glUniform3fv(g.s.ambientSky, 1, &l.ambientSky[0]);
    glUniform3fv(g.s.ambientGround, 1, &l.ambientGround[0]);
    glUniform3fv(g.s.keyDirection, 1, &l.keyDirection[0]);
    glUniform3fv(g.s.keyColor, 1, &l.keyColor[0]);
    glUniform1i(g.s.pointCount, l.pointCount);
    glUniform3fv(g.s.pointPosition, FrameLights::kMostPointLights, &l.pointPosition[0][0]);
    glUniform3fv(g.s.pointColor, FrameLights::kMostPointLights, &l.pointColor[0][0]);
    glUniform1fv(g.s.pointRange, FrameLights::kMostPointLights, l.pointRange.data());
    const Vec3 fogColor = linearColor(camera->fogColor);
    glUniform3fv(g.s.fogColor, 1, &fogColor[0]);
    glUniform2fv(g.s.fog, 1, &fog[0]);

    const Material* current = nullptr;
    auto drawBatches = [&](const std::vector<DrawBatch>& batches) {
      for (const DrawBatch& batch : batches) {
        const GlMeshCache::Buffers& b = g.meshes.use(*batch.mesh, g.frame);
        glBindVertexArray(b.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        for (GLuint column = 0; column < 4; ++column) {
          glEnableVertexAttribArray(kModelAttribute + column);
          glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                reinterpret_cast<const void*>(batch.firstInstance * sizeof(Mat4) +
                                                              column * sizeof(glm::vec4)));
          glVertexAttribDivisor(kModelAttribute + column, 1);
        }
        if (batch.material != current) {
          current = batch.material;
          const Vec3 linear = linearColor(current->color);
          glUniform4f(g.s.color, linear.r, linear.g, linear.b, current->color.a);
          glUniform1f(g.s.unlit, current->unlit ? 1.0f : 0.0f);
          glUniform1f(g.s.specular, current->specular);
        }
        const Mesh::Part& part = batch.mesh->parts()[static_cast<std::size_t>(batch.part)];
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(part.firstIndex * sizeof(std::uint32_t)),
            static_cast<GLsizei>(batch.instanceCount));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(part.indexCount / 3 * batch.instanceCount);
      }
    };

    // The view turns the world's axes into GL's mirrored ones, so fronts come out clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    drawBatches(queue_.opaque());

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const std::vector<BlobShadow>& shadows = queue_.shadows();
    if (!shadows.empty()) {
      g.shadowData.clear();
      for (const BlobShadow& b : shadows)
        g.shadowData.insert(g.shadowData.end(), {b.center.x, b.center.y + kShadowLift, b.center.z,
                                                 b.radius, b.strength});
      glUseProgram(g.shadow.id());
      glUniformMatrix4fv(g.h.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3fv(g.h.cameraPosition, 1, &eye[0]);
      glUniform3fv(g.h.tint, 1, &kShadowTint[0]);
      glUniform2fv(g.h.fog, 1, &fog[0]);
      glBindVertexArray(g.shadowArray);
      glBindBuffer(GL_ARRAY_BUFFER, g.shadowInstances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.shadowData.size() * sizeof(float)),
                   g.shadowData.data(), GL_STREAM_DRAW);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -2.0f);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
      glDisable(GL_POLYGON_OFFSET_FILL);
      glEnable(GL_CULL_FACE);
      ++stats_.drawCalls;
      stats_.triangles += 2 * static_cast<int>(shadows.size());
      glUseProgram(g.surface.id());
    }

    drawBatches(queue_.blended());

    // Every live particle of every system in one instanced call: colours ride in the instances.
    g.particleData.clear();
    for (const ParticleSystem* system : ParticleSystem::active())
      for (int i = 0; i < system->particleCount; ++i) {
        const ParticleView p = system->particle(i);
        const Vec3 linear = linearColor(p.color);
        g.particleData.insert(g.particleData.end(),
                              {p.position.x, p.position.y, p.position.z, p.size, linear.r, linear.g,
                               linear.b, p.color.a, static_cast<float>(system->look), p.spin});
      }
    if (!g.particleData.empty()) {
      const auto count = static_cast<GLsizei>(g.particleData.size() / kParticleFloats);
      const Mat4 toCamera = glm::inverse(queue_.view());
      const Vec3 right = glm::normalize(Vec3(toCamera[0]));
      const Vec3 up = glm::normalize(Vec3(toCamera[1]));
      glUseProgram(g.particle.id());
      glUniformMatrix4fv(g.q.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3fv(g.q.right, 1, &right[0]);
      glUniform3fv(g.q.up, 1, &up[0]);
      glUniform3fv(g.q.cameraPosition, 1, &eye[0]);
      glUniform3fv(g.q.fogColor, 1, &fogColor[0]);
      glUniform2fv(g.q.fog, 1, &fog[0]);
      glBindVertexArray(g.particleArray);
      glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.particleData.size() * sizeof(float)),
                   g.particleData.data(), GL_STREAM_DRAW);
      glDisable(GL_CULL_FACE);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
      glEnable(GL_CULL_FACE);
      ++stats_.drawCalls;
      stats_.triangles += 2 * static_cast<int>(count);
    }
    glDepthMask(GL_TRUE);
  }

  const glm::ivec2 ui2 = g.ui.draw(ui, size, g.frame);
  stats_.drawCalls += ui2.x;
  stats_.triangles += ui2.y;
  glBindVertexArray(0);
  g.resolve(size);
  g.meshes.dropUnused(g.frame);
}

void Renderer::waitUntilDrawn() const { glFinish(); }

std::vector<std::uint8_t> Renderer::readPixels(glm::ivec2 size) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) *
                                   static_cast<std::size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace platform
