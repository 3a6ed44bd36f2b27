#pragma once
// Draws the interface's draw list over the frame: one draw per batch, each picture uploaded when
// first drawn and again when its version changes.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"

namespace platform {

struct Picture;
struct UiDrawList;

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool build(std::string& why);
  // Returns the number of draw calls and triangles it made.
  glm::ivec2 draw(const UiDrawList& list, glm::ivec2 screen, int frame);

 private:
  struct Texture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    int lastUsed = 0;
  };
  GLuint textureFor(const Picture* picture, int frame);
  void dropUnused(int frame);

  GlProgram program_;
  GLint screenUniform_ = -1;
  GLuint vertexArray_ = 0, vertices_ = 0, indices_ = 0;
  GLuint white_ = 0;  // for batches without a picture
  std::unordered_map<const Picture*, Texture> textures_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace platform
