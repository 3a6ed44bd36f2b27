/*
 * Gives each mesh id one vertex array with its vertex and index buffers, made at first use and
 * refilled when the mesh's version differs. Both calls must be given the same rising frame count,
 * and a GL context must be current, for the destructor too.
 */
#include "platform/render/gl_mesh_cache.h"

#include <cstddef>
#include <iterator>

#include "platform/render/mesh.h"

namespace platform {

namespace {
constexpr int kMeshFramesKept = 120;

void release(GlMeshCache::Buffers& b) {
  glDeleteVertexArrays(1, &b.vertexArray);
  glDeleteBuffers(1, &b.vertices);
  glDeleteBuffers(1, &b.indices);
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [id, b] : buffers_) release(b);
}

const GlMeshCache::Buffers& GlMeshCache::use(const Mesh& mesh, int frame) {
  Buffers& b = buffers_[mesh.id()];
  b.lastUsed = frame;
  // The vertex array is tested as well because a fresh record's version of 0 could match the
  // mesh's.
  if (b.vertexArray && b.version == mesh.version()) return b;
  if (!b.vertexArray) {
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The vertex array remembers this binding, so the index upload below needs no bind of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  }
  glBindVertexArray(b.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  b.version = mesh.version();
  return b;
}

void GlMeshCache::dropUnused(int frame) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // A mesh last used in frame 10 stays through frame 130 and is released in frame 131.
    if (frame - it->second.lastUsed > kMeshFramesKept) {
      release(it->second);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
