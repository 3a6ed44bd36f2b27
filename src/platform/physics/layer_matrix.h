#pragma once
// Which object layers (0..31) meet: volumes on layers that do not meet never pair. Read from the
// "layerCollisions" member of content/project.json; without it every layer meets every layer.
//
//   "layerCollisions": {
//     "layers": {"Player": 8, "Ball": 9, "Gate": 10},
//     "meet": [["Default", "Default"], ["Player", "Gate"], ["Ball", "Gate"]]
//   }
//
// With the member, exactly the listed pairs meet (a pair may name one layer twice). Layers are
// named in "layers" (optional; layer 0 is "Default" unless named otherwise) or given by number.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/json_number.h"

namespace platform {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  // Every layer meets every layer; only layer 0 is named ("Default").
  LayerMatrix();
  // No layer meets any; names as above.
  static LayerMatrix none();
  // From the member's JSON; throws ContentError naming `file` and the field.
  static LayerMatrix fromJson(const Json& member, const std::string& file);

  bool meets(int a, int b) const { return (masks_[index(a)] >> index(b)) & 1u; }
  // Bit b is set when `layer` meets layer b.
  std::uint32_t meetMask(int layer) const { return masks_[index(layer)]; }
  void setMeets(int a, int b, bool meet);

  // -1 when no layer has that name.
  int layerNamed(std::string_view name) const;
  const std::string& nameOf(int layer) const { return names_[index(layer)]; }

 private:
  static std::size_t index(int layer) {
    return static_cast<std::size_t>(layer < 0 ? 0 : (layer >= kLayers ? kLayers - 1 : layer));
  }
  std::array<std::uint32_t, kLayers> masks_;
  std::array<std::string, kLayers> names_;
};

}  // namespace platform
