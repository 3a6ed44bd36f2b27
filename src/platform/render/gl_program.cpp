/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program, with id 0
 * meaning none. A build that fails leaves an earlier program in place; one that succeeds replaces
 * it, so uniform locations must then be looked up again.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so the text is a valid empty string even when the driver
  // reports no log.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  glDeleteShader(shader);
  return 0;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test, assigning a program to itself would delete it.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& why) {
  std::string log;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    why = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    why = std::string(name) + " fragment shader: " + log;
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    glDeleteProgram(program);
    why = std::string(name) + " program: " + text.data();
    return false;
  }
  // The old program is given up only now that the new one has linked.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace platform
