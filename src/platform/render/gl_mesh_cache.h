#pragma once
// The GL buffers of every mesh drawn lately, kept by mesh id and uploaded again when the mesh's
// version moves on. Meshes not drawn for a while lose their buffers (their mesh may be gone).
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

namespace platform {

class Mesh;

class GlMeshCache {
 public:
  struct Buffers {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::uint64_t version = 0;
    int lastUsed = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // The mesh's vertex array (positions at 0, normals at 1, its indices bound), up to date.
  const Buffers& use(const Mesh& mesh, int frame);
  // Drops what has not been used for a while; once a frame.
  void dropUnused(int frame);

 private:
  std::unordered_map<std::uint64_t, Buffers> buffers_;
};

}  // namespace platform
