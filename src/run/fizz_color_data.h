#pragma once
// The colour tables of the skins, a read-only asset (content/colors/NAME.json): the candy's
// crunch colours colour the balls, the candy and bottle colours mix into the fizz. Each table is
// indexed by the skin value - 1.
//
//   { "mintCrunchColors": [[1, 0.3, 0.5], ...], "mintColors": [...], "colaColors": [...] }
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Assets;
}

namespace fizzrun {

struct FizzColorData {
  static constexpr const char* kAssetKind = "colour table";

  std::vector<platform::Color> mintCrunchColors;
  std::vector<platform::Color> mintColors;
  std::vector<platform::Color> colaColors;

  // The entry for a skin value (skin 1 is entry 0); null when the table has none for it.
  static const platform::Color* entryFor(const std::vector<platform::Color>& table, int skin);
};

// The asset loader: every content/colors/*.json, named after its file. Throws ContentError.
void loadFizzColorData(const std::string& contentDirectory, platform::Assets& into);

}  // namespace fizzrun
