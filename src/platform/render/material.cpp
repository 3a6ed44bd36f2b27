#include "platform/render/material.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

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
  const fs::path root(contentDirectory);
  const fs::path folder = root / "materials";
  if (!fs::is_directory(folder)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string shown = (fs::relative(file, root)).lexically_normal().string();
    const Json j = ContentFile::readDocument(file.string(), (root / shown).string());
    into.add(file.stem().string(),
             std::make_unique<Material>(readMaterial(j, (root / shown).string())));
  }
}

const Material& defaultMaterial() {
  static Material plain;  // not const: renderers hand it out as a shared, changeable material
  return plain;
}

}  // namespace platform
