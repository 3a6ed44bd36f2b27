/*
 * Reads colour tables from JSON files, checks them strictly and registers each file as an asset;
 * it also holds the lookup from skin value to table entry. Bad input throws ContentError instead
 * of yielding a partly filled table.
 */
#include "run/fizz_color_data.h"

#include <memory>

#include "platform/content/asset_folder.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/content/json_number.h"

namespace fizzrun {
namespace {

using platform::ContentError;
using platform::Json;

// One table per skin kind; more entries than skins are allowed and never read.
constexpr std::size_t kMaxEntries = 64;

std::vector<platform::Color> readTable(const Json& j, const std::string& shown,
                                       const std::string& key) {
  if (!j.is_array() || j.size() > kMaxEntries)
    throw ContentError(shown, "", key, "expected a list of at most 64 colours");
  std::vector<platform::Color> table;
  for (const Json& entry : j) {
    // Starts at 1 in every channel, so an entry of three numbers gets alpha 1.
    platform::Color c(1.0f);
    // A wrong shape skips the loop and reaches the throw below it.
    const bool ok = entry.is_array() && (entry.size() == 3 || entry.size() == 4);
    for (std::size_t i = 0; ok && i < entry.size(); ++i) {
      float f = 0.0f;
      if (!platform::jsonToFloat(entry[i], f) || f < 0.0f || f > 1.0f)
        throw ContentError(shown, "", key, "expected [r, g, b] or [r, g, b, a], each 0..1");
      c[static_cast<int>(i)] = f;
    }
    if (!ok) throw ContentError(shown, "", key, "expected [r, g, b] or [r, g, b, a], each 0..1");
    table.push_back(c);
  }
  return table;
}

FizzColorData readColors(const Json& j, const std::string& shown) {
  if (!j.is_object()) throw ContentError(shown, "", "", "expected an object of colour tables");
  FizzColorData colors;
  // A table absent from the file stays empty, and lookups in it return null; a misspelt key is an
  // error.
  for (const auto& [key, value] : j.items()) {
    if (key == "mintCrunchColors")
      colors.mintCrunchColors = readTable(value, shown, key);
    else if (key == "mintColors")
      colors.mintColors = readTable(value, shown, key);
    else if (key == "colaColors")
      colors.colaColors = readTable(value, shown, key);
    else
      throw ContentError(shown, "", key, "unknown member");
  }
  return colors;
}

}  // namespace

const platform::Color* FizzColorData::entryFor(const std::vector<platform::Color>& table,
                                               int skin) {
  // With three entries, skins 1 to 3 map to indices 0 to 2, while 0 and 4 give null. The test for
  // values below 1 comes first because a negative one would become huge in the cast.
  if (skin < 1 || static_cast<std::size_t>(skin) > table.size()) return nullptr;
  return &table[static_cast<std::size_t>(skin - 1)];
}

void loadFizzColorData(const std::string& contentDirectory, platform::Assets& into) {
  for (const platform::AssetFile& file : platform::assetFiles(contentDirectory, "colors")) {
    if (file.path.extension() != ".json") continue;
    const Json j = platform::ContentFile::readDocument(file.path.string(), file.shown);
    // The name drops folder and extension: red.json is added as "red".
    into.add(file.path.stem().string(), std::make_unique<FizzColorData>(readColors(j, file.shown)));
  }
}

}  // namespace fizzrun
