#pragma once
// A material: how a surface looks. Materials are content assets (content/materials/NAME.json),
// shared by every renderer that names them, so code that changes a material's colour changes all
// of those renderers at once.
//
//   { "color": [1, 0.35, 0.55], "specular": 0.6 }
//   { "color": [1, 1, 1, 0.35], "transparent": true, "unlit": true }
#include <string>

#include "platform/content/assets.h"
#include "platform/core/math.h"

namespace platform {

class Assets;

struct Material {
  static constexpr const char* kAssetKind = "material";

  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // as authored (sRGB), straight alpha
  bool unlit = false;                   // the colour as it is, no light or shade
  bool transparent = false;             // blended by alpha, drawn after the solid surfaces
  float specular = 0.25f;               // strength of the key light's highlight, 0..1

  // Blended when marked transparent or when its alpha is below 1.
  bool blended() const { return transparent || color.a < 1.0f; }
};

// The asset loader: every content/materials/*.json, named after its file. Throws ContentError.
void loadMaterials(const std::string& contentDirectory, Assets& into);

// The look of a surface without a material.
const Material& defaultMaterial();

// The shared material a setting names, to change on purpose: the change shows on every renderer
// that uses it, for the rest of the run. Null when the setting names none, so nothing can reach
// the look of surfaces without a material.
Material* changeableMaterial(const AssetRef<Material>& named);

}  // namespace platform
