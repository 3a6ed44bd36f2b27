#include "platform/render/material.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/content/asset_folder.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/json_number.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

Material readMaterial(const Json& j, const std::string& shown) {
  if (!j.is_object()) throw ContentError(shown, "", "", "expected a material object");
  Material m;
  for (const auto& [key, value] : j.items()) {
    if (key == "color") {
      const bool ok = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                      std::all_of(value.begin(), value.end(), [](const Json& v) {
                        float f;
                        return jsonToFloat(v, f) && f >= 0.0f && f <= 1.0f;
                      });
      if (!ok) throw ContentError(shown, "", key, "expected [r, g, b] or [r, g, b, a], each 0..1");
      for (size_t i = 0; i < value.size(); ++i) jsonToFloat(value[i], m.color[static_cast<int>(i)]);
    } else if (key == "unlit" || key == "transparent") {
      if (!value.is_boolean()) throw ContentError(shown, "", key, "expected true or false");
      (key == "unlit" ? m.unlit : m.transparent) = value.get<bool>();
    } else if (key == "specular") {
      if (!jsonToFloat(value, m.specular) || m.specular < 0.0f || m.specular > 1.0f)
        throw ContentError(shown, "", key, "expected a number from 0 to 1");
    } else {
      throw ContentError(shown, "", key, "unknown member");
    }
  }
  return m;
}

}  // namespace

void loadMaterials(const std::string& contentDirectory, Assets& into) {
  for (const AssetFile& file : assetFiles(contentDirectory, "materials")) {
    if (file.path.extension() != ".json") continue;
    const Json j = ContentFile::readDocument(file.path.string(), file.shown);
    into.add(file.path.stem().string(), std::make_unique<Material>(readMaterial(j, file.shown)));
  }
}

const Material& defaultMaterial() {
  static Material plain;  // not const: renderers hand it out as a shared, changeable material
  return plain;
}

Material* changeableMaterial(const AssetRef<Material>& named) {
  // The asset table made it as a changeable object and keeps it for the run; a setting only
  // holds it as read-only so that reading a material never changes it by accident.
  return const_cast<Material*>(named.get());
}

}  // namespace platform
