/*
 * Draws a whole frame with OpenGL ES 3: the background, solid surfaces, blob shadows, blended
 * surfaces, particles and then the interface, into a multisampled target or straight into the
 * window. The draw queue is built before the passes and supplies their view, batches, lights and
 * shadows. Passes lean on GL state left by earlier ones, such as blending, depth writes and the
 * surface program's uniforms, so their order matters. The GL context must be current throughout,
 * including when the renderer is destroyed.
 */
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
  // glGetString gives null when it fails, which a std::string must not be made from.
  return s ? s : "?";
}

// A case-sensitive search for parts of the driver's renderer name; a match means one sample a
// pixel unless smoothing is set to Always.
bool drawsInSoftware(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "software"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}
}  // namespace

// What every pass of the scene needs to know of this frame's view.
struct FrameView {
  Mat4 view;
  Mat4 viewProjection;
  Vec3 eye;
  Vec3 fogColor;  // linear
  Vec2 fog;       // start, 1 / (end - start); (0, 0) without fog
};

struct Renderer::Gl {
  GlProgram surface, sky, shadow, particle;
  // Uniform locations of the surface program. build() fills this and the three structs below by
  // position, so a member added or moved here must be matched there.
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
  // The model matrices of all batches, solid and blended, uploaded once a frame.
  GLuint instances = 0;
  // Has no attributes: the sky is drawn without vertex data, but with a vertex array of its own
  // bound.
  GLuint skyArray = 0;
  GLuint shadowArray = 0, shadowCorners = 0, shadowInstances = 0;
  GlMeshCache meshes;
  GlUiPass ui;
  // Counts frames for the mesh cache and the interface pass.
  int frame = 0;
  const Material* boundMaterial = nullptr;  // the surface program's material uniforms
  std::vector<float> shadowData;
  GLuint particleArray = 0, particleInstances = 0;
  std::vector<float> particleData;  // kept from frame to frame
  // Smooth edges: the frame is drawn into a multisampled target and resolved into the window's.
  GLint smoothSamples = 1;  // what smooth edges take here
  GLint cheapSamples = 1;   // what they take where they cost little: one sample in software
  GLint samples = 1;        // this frame's
  // Made on the first frame that needs them; smoothSize and smoothTargetSamples tell what they
  // were last made for.
  GLuint smoothTarget = 0, smoothColor = 0, smoothDepth = 0;
  glm::ivec2 smoothSize{0};
  GLint smoothTargetSamples = 0;
  // A multisampled target resolves straight into the window's framebuffer only when their colour
  // formats are the same; otherwise a plain target of ours goes between.
  GLenum colorFormat = GL_RGBA8;
  bool viaPlain = false;
  GLuint plainTarget = 0, plainColor = 0;
  glm::ivec2 plainSize{0};

  // GL ignores the name 0, so targets that were never made need no test. The programs, the mesh
  // cache and the interface pass are destroyed after this body has run.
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
    // Stops at the first program that fails, with its reason in `why`. What was made by then is
    // freed by the destructors.
    if (!surface.build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, why) ||
        !sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, why) ||
        !shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, why) ||
        !particle.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, why) ||
        !ui.build(why))
      return false;
    const GlProgram& p = surface;
    // The order is that of the members in the struct. A name the linked program does not use gives
    // -1, which the glUniform calls silently ignore.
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
    // The corners of a square from -1 to 1, ordered so that a four-vertex strip makes two
    // triangles.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
    glEnableVertexAttribArray(1);
    // Five floats an instance: centre and radius in attribute 1, strength in attribute 2.
    // drawBlobShadows() must pack them in this order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    // A divisor of 1 moves on once an instance, so all four corners share the same disc.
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
    // An attribute keeps the buffer that was bound when its pointer was set, so one vertex array
    // can mix the shared corners with the particles' own data.
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    constexpr GLsizei stride = kParticleFloats * sizeof(float);
    // These add up to kParticleFloats (4 + 4 + 2 = 10) and put the attributes at bytes 0, 16 and
    // 32. They must follow the packing in drawParticles().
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

    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Four samples, or fewer where the driver's limit is lower, and at least one.
    smoothSamples = std::max(1, std::min(kSmoothEdgeSamples, most));
    cheapSamples = drawsInSoftware(glText(GL_RENDERER)) ? 1 : smoothSamples;
    setSmoothing(smoothing);
    // Must be done before the first frame, since colorFormat decides the storage of the
    // multisampled target.
    matchWindowFormat();
    return true;
  }

  void setSmoothing(EdgeSmoothing smoothing) {
    // Only the count changes here. The next beginFrame() compares it with the target's and makes
    // the target again if they differ.
    samples = smoothing == EdgeSmoothing::Always ? smoothSamples : cheapSamples;
  }

  // The window's colour buffer as the multisampled target must have it for a resolve straight
  // into it: eight bits a channel, linear, with or without alpha as the window has it. A window
  // of any other kind (or one that cannot say) gets the frame through a plain target instead.
  void matchWindowFormat() {
    // Clears out errors raised earlier, so that the check after the queries speaks of them alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // GL_BACK names a buffer of the window's own framebuffer, so that one must be bound for the
    // questions below.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint red = 0, green = 0, blue = 0, alpha = 0, encoding = GL_LINEAR;
    const auto ask = [](GLenum what, GLint& into) {
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, what, &into);
    };
    ask(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, red);
    ask(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, green);
    ask(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, blue);
    ask(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, alpha);
    ask(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, encoding);
    const bool asked = glGetError() == GL_NO_ERROR;
    const bool eightBits = red == 8 && green == 8 && blue == 8 && (alpha == 0 || alpha == 8);
    // A window with 8, 8, 8 bits and no alpha is resolved into directly from GL_RGB8, and one with
    // 8 bits of alpha from GL_RGBA8. One with 5, 6, 5 bits or with sRGB encoding goes through the
    // plain target, where GL_RGBA8 is used.
    viaPlain = !asked || !eightBits || encoding != GL_LINEAR;
    colorFormat = !viaPlain && alpha == 0 ? GL_RGB8 : GL_RGBA8;
  }

  // ---- the passes, in the order a frame draws them ----

  // Where this frame is drawn (the multisampled target, made or resized as needed, or the
  // window's framebuffer when edges are not smoothed or the target cannot be made), cleared to
  // the background.
  void beginFrame(glm::ivec2 size, const Camera* camera) {
    // True on the first smoothed frame and after a change of size or sample count; otherwise the
    // target is used again as it is.
    if (samples > 1 && (size != smoothSize || samples != smoothTargetSamples)) {
      if (!smoothTarget) {
        glGenFramebuffers(1, &smoothTarget);
        glGenRenderbuffers(1, &smoothColor);
        glGenRenderbuffers(1, &smoothDepth);
      }
      glBindRenderbuffer(GL_RENDERBUFFER, smoothColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, size.x, size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth);
      // Depth needs the same number of samples as colour, or the framebuffer is not complete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                       size.y);
      glBindFramebuffer(GL_FRAMEBUFFER, smoothTarget);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, smoothColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smoothDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render: no multisampled target; edges stay rough");
        // All three counts drop to 1, so later frames do not try again and setSmoothing() cannot
        // turn smoothing back on. This frame goes on in the window's framebuffer.
        smoothSamples = cheapSamples = samples = 1;
      }
      smoothSize = size;
      smoothTargetSamples = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? smoothTarget : 0);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the scissor box and the write masks, so anything left from an earlier frame is
    // undone before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color clear = !camera                                         ? kNoCameraBackground
                        : camera->background == CameraBackground::Color ? camera->backgroundColor
                                                                        : camera->skyHorizonColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Reads the queue's matrices, so the queue must already be built for this camera and frame.
  static FrameView viewOf(const DrawQueue& queue, const Camera& camera) {
    FrameView v;
    v.view = queue.view();
    v.viewProjection = queue.projection() * queue.view();
    v.eye = queue.cameraPosition();
    v.fogColor = linearColor(camera.fogColor);
    // An end at or before the start counts as no fog, which also keeps the division below from a
    // zero or negative span. With 30 and 120 the pair is (30, 1/90), and a distance of 75 scales
    // to 45 / 90 = 0.5.
    const bool fogOn = camera.fog && camera.fogEnd > camera.fogStart;
    v.fog = fogOn ? Vec2(camera.fogStart, 1.0f / (camera.fogEnd - camera.fogStart)) : Vec2(0.0f);
    return v;
  }

  // The sky's gradient behind everything: one triangle over the screen.
  void drawSky(const FrameView& v, const Camera& camera, RenderStats& stats) {
    // Without the depth test nothing is written to depth either, so the solid pass still meets a
    // cleared depth buffer.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky.id());
    // Leads from clip space back to the world, which lets the sky program tell where a pixel
    // looks.
    const Mat4 inverse = glm::inverse(v.viewProjection);
    glUniformMatrix4fv(k.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(k.cameraPosition, 1, &v.eye[0]);
    glUniform3fv(k.top, 1, &camera.skyTopColor[0]);
    glUniform3fv(k.horizon, 1, &camera.skyHorizonColor[0]);
    glBindVertexArray(skyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
  }

  // Every batch's instances go up in one buffer; the surface program gets the frame's light.
  void prepareSurfaces(const DrawQueue& queue, const FrameView& v) {
    const std::vector<Mat4>& all = queue.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // New storage every frame, holding solid and blended instances together, so the blended pass
    // uploads nothing.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Mat4)), all.data(),
                 GL_STREAM_DRAW);
    glUseProgram(surface.id());
    const FrameLights& l = queue.lights();
    glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniform3fv(s.cameraPosition, 1, &v.eye[0]);
    glUniform3fv(s.ambientSky, 1, &l.ambientSky[0]);
    glUniform3fv(s.ambientGround, 1, &l.ambientGround[0]);
    glUniform3fv(s.keyDirection, 1, &l.keyDirection[0]);
    glUniform3fv(s.keyColor, 1, &l.keyColor[0]);
    glUniform1i(s.pointCount, l.pointCount);
    // The arrays go up at full length whatever the count; entries past pointCount are the zeros
    // FrameLights starts with.
    glUniform3fv(s.pointPosition, FrameLights::kMostPointLights, &l.pointPosition[0][0]);
    glUniform3fv(s.pointColor, FrameLights::kMostPointLights, &l.pointColor[0][0]);
    glUniform1fv(s.pointRange, FrameLights::kMostPointLights, l.pointRange.data());
    glUniform3fv(s.fogColor, 1, &v.fogColor[0]);
    glUniform2fv(s.fog, 1, &v.fog[0]);
    // A material may have been edited since the last frame, at the same address, so its uniforms
    // have to be sent again.
    boundMaterial = nullptr;
  }

  // One instanced call per batch, with the surface program in use.
  void drawBatches(const std::vector<DrawBatch>& batches, RenderStats& stats) {
    for (const DrawBatch& batch : batches) {
      // Comes before the binds below, because an upload in here binds the mesh's own vertex array
      // and vertex buffer.
      const GlMeshCache::Buffers& b = meshes.use(*batch.mesh, frame);
      glBindVertexArray(b.vertexArray);
      // glVertexAttribPointer takes whichever buffer is bound now, and this must be the instances,
      // not the mesh's vertices.
      glBindBuffer(GL_ARRAY_BUFFER, instances);
      for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        // The instanced call has no first-instance argument, so each batch moves the pointers to
        // its own start. For firstInstance 10, column 2 begins at byte 10 * 64 + 2 * 16 = 672.
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<const void*>(batch.firstInstance * sizeof(Mat4) +
                                                            column * sizeof(glm::vec4)));
        glVertexAttribDivisor(kModelAttribute + column, 1);
      }
      // Batches in a row with the same material skip the uploads. Alpha is passed as authored;
      // only the colour is made linear.
      if (batch.material != boundMaterial) {
        boundMaterial = batch.material;
        const Vec3 linear = linearColor(boundMaterial->color);
        glUniform4f(s.color, linear.r, linear.g, linear.b, boundMaterial->color.a);
        glUniform1f(s.unlit, boundMaterial->unlit ? 1.0f : 0.0f);
        glUniform1f(s.specular, boundMaterial->specular);
      }
      const Mesh::Part& part = batch.mesh->parts()[static_cast<std::size_t>(batch.part)];
      // GL takes the start within the bound index buffer as a byte offset dressed up as a pointer.
      glDrawElementsInstanced(
          GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<const void*>(part.firstIndex * sizeof(std::uint32_t)),
          static_cast<GLsizei>(batch.instanceCount));
      ++stats.drawCalls;
      // A part of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
      stats.triangles += static_cast<int>(part.indexCount / 3 * batch.instanceCount);
    }
  }

  void drawSolidBatches(const DrawQueue& queue, const FrameView& v, RenderStats& stats) {
    prepareSurfaces(queue, v);
    // The view turns the world's axes into GL's mirrored ones, so fronts come out clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The passes after this one turn blending on, so it may still be on from the last frame.
    glDisable(GL_BLEND);
    drawBatches(queue.opaque(), stats);
  }

  // From here on everything is blended over what is drawn and writes no depth.
  static void beginBlending() {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.25 drawn over 1 gives
    // 0.25 + 1 * 0.75 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid things still hide what is behind them, while blended
    // things do not hide one another.
    glDepthMask(GL_FALSE);
  }

  // Soft dark discs on the ground under round things, in one instanced call.
  void drawBlobShadows(const std::vector<BlobShadow>& shadows, const FrameView& v,
                       RenderStats& stats) {
    if (shadows.empty()) return;
    shadowData.clear();
    for (const BlobShadow& b : shadows)
      shadowData.insert(shadowData.end(), {b.center.x, b.center.y + kShadowLift, b.center.z,
                                           b.radius, b.strength});
    glUseProgram(shadow.id());
    glUniformMatrix4fv(h.viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniform3fv(h.cameraPosition, 1, &v.eye[0]);
    glUniform3fv(h.tint, 1, &kShadowTint[0]);
    glUniform2fv(h.fog, 1, &v.fog[0]);
    glBindVertexArray(shadowArray);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData.size() * sizeof(float)),
                 shadowData.data(), GL_STREAM_DRAW);
    // Discs are drawn from either side. Culling is turned on again afterwards because the blended
    // batches count on it and do not set it themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the disc towards the viewer in depth, so that together with kShadowLift
    // it does not flicker against the ground it lies on.
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<int>(shadows.size());
  }

  // Far to near, with the surface program again (its uniforms are as the solid pass left them).
  void drawBlendedBatches(const DrawQueue& queue, RenderStats& stats) {
    // The shadow pass may have switched programs. Uniform values stay with their program, so
    // boundMaterial still holds true and the light need not be sent again.
    glUseProgram(surface.id());
    drawBatches(queue.blended(), stats);
  }

  // Every live particle of every system in one instanced call: colours ride in the instances.
  void drawParticles(const FrameView& v, RenderStats& stats) {
    particleData.clear();
    for (const ParticleSystem* system : ParticleSystem::active())
      for (int i = 0; i < system->particleCount; ++i) {
        const ParticleView p = system->particle(i);
        const Vec3 linear = linearColor(p.color);
        // Ten floats a particle, in the order build() laid out the attributes. Particles go in as
        // the systems list them, with no sorting by depth.
        particleData.insert(particleData.end(),
                            {p.position.x, p.position.y, p.position.z, p.size, linear.r, linear.g,
                             linear.b, p.color.a, static_cast<float>(system->look), p.spin});
      }
    // Leaves before any GL state is touched when nothing is alive.
    if (particleData.empty()) return;
    const auto count = static_cast<GLsizei>(particleData.size() / kParticleFloats);
    // The first two columns of the inverse view are the camera's right and up axes in the world.
    // Squares spanned by them face the camera; normalizing removes any scale.
    const Mat4 toCamera = glm::inverse(v.view);
    const Vec3 right = glm::normalize(Vec3(toCamera[0]));
    const Vec3 up = glm::normalize(Vec3(toCamera[1]));
    glUseProgram(particle.id());
    glUniformMatrix4fv(q.viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniform3fv(q.right, 1, &right[0]);
    glUniform3fv(q.up, 1, &up[0]);
    glUniform3fv(q.cameraPosition, 1, &v.eye[0]);
    glUniform3fv(q.fogColor, 1, &v.fogColor[0]);
    glUniform2fv(q.fog, 1, &v.fog[0]);
    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
                 particleData.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<int>(count);
  }

  // The interface's draw list over the scene.
  void drawInterface(const UiDrawList& list, glm::ivec2 size, RenderStats& stats) {
    // Lifts the ban on depth writes that beginBlending() set.
    glDepthMask(GL_TRUE);
    // The pass answers with its draw calls in x and its triangles in y.
    const glm::ivec2 made = ui.draw(list, size, frame);
    stats.drawCalls += made.x;
    stats.triangles += made.y;
    glBindVertexArray(0);
  }

  static void copy(GLuint from, GLuint into, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    // Source and destination rectangles are the same, as GL ES requires when the source is
    // multisampled.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // The multisampled target's samples into the window's framebuffer: straight, when the formats
  // match, else through a plain target (a copy between plain buffers may change the format).
  void resolve(glm::ivec2 size) {
    if (samples <= 1) return;
    if (viaPlain) {
      if (plainSize != size) {
        if (!plainTarget) {
          glGenFramebuffers(1, &plainTarget);
          glGenRenderbuffers(1, &plainColor);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, plainColor);
        // The same format as the multisampled target, since a resolve does not convert between
        // formats; the second copy does that.
        glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, plainTarget);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  plainColor);
        plainSize = size;
      }
      copy(smoothTarget, plainTarget, size);
      copy(plainTarget, 0, size);
    } else {
      copy(smoothTarget, 0, size);
    }
    // The copies leave separate read and draw bindings; this sets both back to the window, where
    // readPixels() then reads.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

std::unique_ptr<Renderer> Renderer::create(std::string& why, EdgeSmoothing smoothing) {
  auto gl = std::make_unique<Gl>();
  // On failure `why` says what did not build, and the half-made Gl frees what it has.
  if (!gl->build(smoothing, why)) return nullptr;
  log::debug(
      "render: " + glText(GL_RENDERER) + ", " + glText(GL_VERSION) + ", " +
      (gl->samples > 1 ? std::to_string(gl->samples) + " samples a pixel" : "one sample a pixel") +
      (gl->viaPlain ? ", resolved through a plain target" : ""));
  return std::unique_ptr<Renderer>(new Renderer(std::move(gl)));
}

Renderer::Renderer(std::unique_ptr<Gl> gl) : gl_(std::move(gl)) {}
// Defined here, where Gl is a complete type, because the unique_ptr has to be able to delete it.
Renderer::~Renderer() = default;

void Renderer::setEdgeSmoothing(EdgeSmoothing smoothing) { gl_->setSmoothing(smoothing); }

void Renderer::drawFrame(glm::ivec2 size, const UiDrawList& ui, const UiDrawList* overlay) {
  Gl& g = *gl_;
  // Advanced before any pass, so everything used in this frame carries the same number when
  // dropUnused() runs at the end.
  ++g.frame;
  stats_ = {};
  // Null leaves out every scene pass, and the interface is drawn over the plain backdrop.
  const Camera* camera = Camera::main();
  g.beginFrame(size, camera);
  if (camera) {
    queue_.build(*camera, size);
    const FrameView view = Gl::viewOf(queue_, *camera);
    if (camera->background == CameraBackground::Sky) g.drawSky(view, *camera, stats_);
    g.drawSolidBatches(queue_, view, stats_);
    // Only after all solid surfaces are in the depth buffer. Shadows come first among the blended
    // passes, so that glassy surfaces and particles are laid over them.
    Gl::beginBlending();
    g.drawBlobShadows(queue_.shadows(), view, stats_);
    g.drawBlendedBatches(queue_, stats_);
    g.drawParticles(view, stats_);
  }
  g.drawInterface(ui, size, stats_);
  // Drawn last, so what it shows is this frame's cost without itself.
  if (overlay) {
    // These counts are thrown away, so stats_ leaves the overlay out.
    RenderStats overlayStats;
    g.drawInterface(*overlay, size, overlayStats);
  }
  // Comes after the overlay, which is drawn into the same target and would otherwise miss the
  // window.
  g.resolve(size);
  g.meshes.dropUnused(g.frame);
}

// glFinish returns only once the GL has completed all commands given so far.
void Renderer::waitUntilDrawn() const { glFinish(); }

// Four bytes a pixel, with the bottom row first as GL reads them. Call it after drawFrame(), which
// leaves the finished frame in the window's framebuffer.
std::vector<std::uint8_t> Renderer::readPixels(glm::ivec2 size) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) *
                                   static_cast<std::size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Every fourth byte is alpha: for 2 by 2 pixels, bytes 3, 7, 11 and 15. Setting them to 255
  // makes the picture opaque whatever the framebuffer held.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace platform
