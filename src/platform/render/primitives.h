#pragma once
// The shapes renderers name in content, all centred on the origin. Box: 1 x 1 x 1. Sphere: 1
// across; 320 triangles close up, 80 below 40 pixels across, 20 below 16, so a thousand balls stay
// cheap. Cylinder and Capsule: 1 across, 2 tall. Cone: 1 across at its base, 1 tall, pointing up.
// Plane: 10 x 10 in x and z, facing up. Quad: 1 x 1 in x and y, facing -z (towards a camera that
// looks along +z).
#include <span>
#include <string_view>

#include "platform/content/field_codec.h"
#include "platform/render/mesh.h"

namespace platform {

enum class PrimitiveShape { None, Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

template <>
struct EnumNames<PrimitiveShape> {
  static constexpr std::array<std::string_view, 8> names{"None", "Box",     "Sphere", "Cylinder",
                                                         "Cone", "Capsule", "Plane",  "Quad"};
};

// Built on first use, shared by every renderer, kept for the run; None has no mesh (null).
const Mesh* primitiveMesh(PrimitiveShape shape);

}  // namespace platform
