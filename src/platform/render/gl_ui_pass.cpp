/*
 * Turns a list of interface batches into GL draws, with textures cached between frames. A
 * successful build has to come before the first draw, and the GL context must be current for both
 * and for destruction. Each draw first drops stale textures, then uploads the whole list's
 * vertices and indices, then walks the batches in order, so later ones land on top. The caller's
 * frame number is the clock for the cache and should rise by one per frame.
 */
#include "platform/render/gl_ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/picture/draw_list.h"
#include "platform/picture/picture.h"
#include "platform/render/gl_shaders.h"

namespace platform {

namespace {
// A picture not drawn for this long gives its texture back. Textures are kept by the picture's
// address, so a picture that goes away should not leave one behind for long.
constexpr int kTextureFramesKept = 30;
}  // namespace

// GL ignores the name 0 when deleting, so this also works when build failed or never ran.
GlUiPass::~GlUiPass() {
  for (auto& [picture, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vertexArray_);
}

bool GlUiPass::build(std::string& why) {
  if (!program_.build("interface", shaders::kUiVertex, shaders::kUiFragment, why)) return false;
  screenUniform_ = program_.uniform("uScreen");
  glUseProgram(program_.id());
  // The program remembers its sampler unit, so setting it once is enough. It has to be in use at
  // this point, and unit 0 must match the one draw activates.
  glUniform1i(program_.uniform("uPicture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vertexArray_);
  // Each attribute pointer below records the buffer bound at that moment, so this binding must
  // come first.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  // The index buffer binding is stored in the vertex array, so it must be made while that is
  // bound; draw relies on it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  // One white texel multiplies to the plain vertex colour, so batches without a picture share the
  // same shader.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would be incomplete
  // and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Falls back to the white texture for a null or empty picture, or one with fewer than four bytes
// per pixel; 16 by 16 needs 1024.
GLuint GlUiPass::textureFor(const Picture* picture, int frame) {
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->pixels().size() <
          static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4)
    return white_;
  // A new picture gets an entry with id 0 here. The frame is noted before the early return, so
  // cache hits also keep the texture alive.
  Texture& t = textures_[picture];
  t.lastUsed = frame;
  // Pixels changed without a new version or size keep showing the old texture.
  if (t.id && t.version == picture->version && t.width == picture->width &&
      t.height == picture->height)
    return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  // Rows are bottom to top, as GL counts them.
  scratch_.assign(
      picture->rgba.begin(),
      picture->rgba.begin() + static_cast<std::ptrdiff_t>(picture->width) * picture->height * 4);
  // Adding 127 rounds to nearest: 100 at alpha 130 gives 13127 / 255 = 51, where plain division
  // would give 50. Alpha 255 leaves colours unchanged.
  for (std::size_t i = 0; i < scratch_.size(); i += 4) {
    const unsigned a = scratch_[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      scratch_[i + c] = static_cast<std::uint8_t>((scratch_[i + c] * a + 127) / 255);
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, scratch_.data());
  // No mipmaps: the interface draws pictures near their own size, and making them costs the first
  // frame a quarter of a second on a software renderer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering from blending in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = picture->version;
  t.width = picture->width;
  t.height = picture->height;
  return t.id;
}

// A texture last used in frame 10 survives frame 40 and goes in frame 41.
void GlUiPass::dropUnused(int frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > kTextureFramesKept) {
      glDeleteTextures(1, &it->second.id);
      // Erasing invalidates the iterator, so the loop continues from the one returned and steps
      // forward only in the other branch.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Stale textures are dropped before the empty check, so they age out even while nothing is drawn.
// After drawing, depth testing, depth writes and culling stay off and blending stays on; a later
// pass, or a depth clear, must set what it needs.
glm::ivec2 GlUiPass::draw(const UiDrawList& list, glm::ivec2 screen, int frame) {
  dropUnused(frame);
  if (list.batches.empty() || list.indices.empty() || list.vertices.empty()) return {0, 0};
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is one because the fragment shader's colour is already multiplied by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screenUniform_, static_cast<float>(screen.x), static_cast<float>(screen.y));
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  // Fills indices_ through the vertex array bound above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glm::ivec2 counts{0, 0};
  for (const UiBatch& batch : list.batches) {
    // With 12 indices, a batch of 6 from 6 is drawn, while 6 from 9 would read past the end and is
    // skipped.
    if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list.indices.size())
      continue;
    // A negative clip width means no clipping. A negative height is raised to 0, as glScissor
    // rejects it and would keep the previous rectangle.
    if (batch.clip.z < 0) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(batch.clip.x, batch.clip.y, batch.clip.z, std::max(batch.clip.w, 0));
    }
    glBindTexture(GL_TEXTURE_2D, textureFor(batch.picture, frame));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    ++counts.x;
    counts.y += static_cast<int>(batch.indexCount / 3);
  }
  // Otherwise the last clip would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return counts;
}

}  // namespace platform
