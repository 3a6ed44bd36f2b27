/*
 * Keeps a symmetric table of which layers meet, one 32-bit mask per layer, and builds it from
 * JSON. Parsing starts with no layer meeting any, assigns the names, then resolves the pairs, so a
 * pair can use a name from "layers" wherever that member stands. Bad input throws, and no partly
 * filled matrix is returned.
 */
#include "platform/physics/layer_matrix.h"

#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"

namespace platform {
namespace {

constexpr const char* kMember = "layerCollisions";

std::string field(const std::string& sub) { return std::string(kMember) + "." + sub; }

// Rejects out-of-range numbers here because index() would clamp them: 40 would silently become
// layer 31.
bool readLayerNumber(const Json& j, int& out) {
  return codec_detail::readInt32(j, out) && out >= 0 && out < LayerMatrix::kLayers;
}

}  // namespace

LayerMatrix::LayerMatrix() {
  masks_.fill(0xffffffffu);
  names_[0] = "Default";
}

LayerMatrix LayerMatrix::none() {
  LayerMatrix m;
  m.masks_.fill(0u);
  return m;
}

// Both masks change together, so meets(a, b) equals meets(b, a). For 8 and 10, mask 8 gains bit 10
// (0x400) and mask 10 gains bit 8 (0x100).
void LayerMatrix::setMeets(int a, int b, bool meet) {
  const std::size_t ia = index(a), ib = index(b);
  if (meet) {
    masks_[ia] |= 1u << ib;
    masks_[ib] |= 1u << ia;
  } else {
    masks_[ia] &= ~(1u << ib);
    masks_[ib] &= ~(1u << ia);
  }
}

// Unnamed layers hold an empty string, so an empty name is never matched and gives -1.
int LayerMatrix::layerNamed(std::string_view name) const {
  for (int i = 0; i < kLayers; ++i)
    if (!names_[static_cast<std::size_t>(i)].empty() && names_[static_cast<std::size_t>(i)] == name)
      return i;
  return -1;
}

LayerMatrix LayerMatrix::fromJson(const Json& member, const std::string& file) {
  if (!member.is_object())
    throw ContentError(
        file, "", kMember,
        "expected {\"layers\": {\"Name\": number}, \"meet\": [[layer, layer], ...]}");
  for (const auto& [key, value] : member.items())
    if (key != "layers" && key != "meet")
      throw ContentError(file, "", field(key), "unknown member");

  LayerMatrix m = none();
  if (member.contains("layers")) {
    const Json& layers = member["layers"];
    if (!layers.is_object())
      throw ContentError(file, "", field("layers"), "expected {\"Name\": layer number}");
    // Naming layer 0 otherwise takes "Default" away from it.
    for (const auto& [name, value] : layers.items()) {
      int layer = 0;
      if (name.empty()) throw ContentError(file, "", field("layers"), "a layer name is empty");
      if (!readLayerNumber(value, layer))
        throw ContentError(file, "", field("layers." + name),
                           "expected a layer number 0..31, got " + codec_detail::describe(value));
      if (layer == 0) m.names_[0].clear();
    }
    // Names are assigned only after the first loop has checked the numbers and freed layer 0's
    // name. So {"Default": 3, "Ground": 0} works, while {"Default": 3} alone fails below as a name
    // used twice, since layer 0 still holds it.
    for (const auto& [name, value] : layers.items()) {
      const std::size_t i = value.get<std::size_t>();
      if (!m.names_[i].empty())
        throw ContentError(
            file, "", field("layers." + name),
            "layer " + std::to_string(i) + " is named \"" + m.names_[i] + "\" already");
      if (m.layerNamed(name) >= 0)
        throw ContentError(file, "", field("layers." + name), "the name is used twice");
      m.names_[i] = name;
    }
  }

  // Unlike "layers", "meet" is required; an empty list is accepted and leaves no layer meeting
  // any.
  if (!member.contains("meet") || !member["meet"].is_array())
    throw ContentError(file, "", field("meet"), "expected a list of layer pairs [[a, b], ...]");
  const Json& meet = member["meet"];
  for (std::size_t item = 0; item < meet.size(); ++item) {
    const std::string at = "item " + std::to_string(item) + ": ";
    const Json& pair = meet[item];
    if (!pair.is_array() || pair.size() != 2)
      throw ContentError(file, "", field("meet"),
                         at + "expected [layer, layer], got " + codec_detail::describe(pair));
    int layers[2] = {0, 0};
    for (std::size_t k = 0; k < 2; ++k) {
      const Json& layer = pair[k];
      if (layer.is_string()) {
        layers[k] = m.layerNamed(layer.get<std::string>());
        if (layers[k] < 0)
          throw ContentError(file, "", field("meet"), at + "unknown layer " + layer.dump());
      } else if (!readLayerNumber(layer, layers[k])) {
        throw ContentError(
            file, "", field("meet"),
            at + "expected a layer name or number 0..31, got " + codec_detail::describe(layer));
      }
    }
    // Repeating a pair, or listing it in reverse, sets the same bits again and is no error.
    m.setMeets(layers[0], layers[1], true);
  }
  return m;
}

}  // namespace platform
