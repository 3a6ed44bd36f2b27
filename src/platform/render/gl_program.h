#pragma once
// A linked GL shader program built from GLSL ES 3.00 sources, with its uniforms looked up by name.
#include <GLES3/gl3.h>

#include <string>

namespace platform {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the compiler's or linker's words in `why`, when the sources do not build.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& why);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace platform
