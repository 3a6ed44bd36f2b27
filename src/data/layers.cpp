/*
 * Guards the layer table twice: at compile time against entries that share a name or a number, and
 * at load against a project matrix that gives one of its names another number.
 */
#include "data/layers.h"

#include "platform/content/content_error.h"
#include "platform/physics/layer_matrix.h"

namespace fizzrun {

namespace {

// Visits each pair once, as j starts after i.
constexpr bool layersDistinct() {
  for (std::size_t i = 0; i < layers::all.size(); ++i)
    for (std::size_t j = i + 1; j < layers::all.size(); ++j)
      if (layers::all[i].name == layers::all[j].name ||
          layers::all[i].number == layers::all[j].number)
        return false;
  return true;
}
static_assert(layersDistinct(), "every layer has a name and a number of its own");

}  // namespace

void checkProjectLayers(const platform::Json* member, const std::string& file) {
  if (!member) return;
  const platform::LayerMatrix matrix = platform::LayerMatrix::fromJson(*member, file);
  for (const GameLayer& layer : layers::all) {
    const int number = matrix.layerNamed(layer.name);
    // A negative number means the matrix does not name this layer, which is allowed; Player named
    // at 9 instead of 8 throws.
    if (number < 0 || number == layer.number) continue;
    throw platform::ContentError(file, "", "layerCollisions.layers." + std::string(layer.name),
                                 "the game's layer " + std::string(layer.name) + " is " +
                                     std::to_string(layer.number) + ", not " +
                                     std::to_string(number));
  }
}

}  // namespace fizzrun
