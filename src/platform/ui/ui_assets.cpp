/*
 * Fills the asset store with the pictures and fonts found in the content folder, each under its
 * file's stem. Both loaders go through their folder's files one by one, check each, and hand the
 * finished object over to the store. The first problem throws and ends the load, leaving the
 * assets added before it in the store. Image files and fonts are read right away, while a picture
 * recipe is only checked and its drawing is left for later.
 */
#include "platform/ui/ui_assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/content/asset_folder.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/ui/font.h"
#include "platform/ui/picture_file.h"
#include "platform/ui/picture_recipe.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImageExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".tga"};

// Ignores case, so "ICON.PNG" counts as an image. The lambda takes unsigned char because
// std::tolower is undefined for negative values.
bool isImageFile(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(std::begin(kImageExtensions), std::end(kImageExtensions), extension) !=
         std::end(kImageExtensions);
}

}  // namespace

// Names are shared across formats: "button.png" and "button.json" both want "button", so the
// second one met throws, and the message names the file that came first.
void loadPictures(const std::string& contentDirectory, Assets& into) {
  std::map<std::string, std::string> named;  // name -> the file that took it
  for (const auto& [file, shown] : assetFiles(contentDirectory, "pictures")) {
    const std::string name = file.stem().string();
    if (const auto taken = named.find(name); taken != named.end())
      throw ContentError(shown, "", "",
                         "another picture is named \"" + name + "\" (" + taken->second + ")");
    std::unique_ptr<Picture> picture;
    // Unlike the image extensions, this one must be in lower case.
    if (file.extension() == ".json") {
      const Json document = ContentFile::readDocument(file.string(), shown);
      PictureRecipe recipe;
      std::string field, problem;
      if (!readPictureRecipe(document, recipe, field, problem))
        throw ContentError(shown, "", field, problem);
      picture = std::make_unique<Picture>();
      // The recipe is captured by value because the local one is gone once this iteration ends,
      // while the drawing may run later.
      picture->drawWhenUsed(recipe.size.x, recipe.size.y,
                            [recipe](Picture& out) { drawPictureRecipe(recipe, out); });
    } else if (isImageFile(file)) {
      std::string error;
      picture = readPictureFile(file.string(), error);
      if (!picture) throw ContentError(shown, "", "", error);
    } else {
      throw ContentError(shown, "", "",
                         "not a picture: expected an image file (png, jpg, bmp, tga) or a .json "
                         "recipe");
    }
    // Recorded only once the picture is made, with the path as shown to the user, for the message
    // above.
    named.emplace(name, shown);
    into.add<Picture>(name, std::move(picture));
  }
}

// A font asset is a small JSON file that points into the system's font directory, so the asset's
// name comes from the JSON file and not from the font file.
void loadFonts(const std::string& contentDirectory, Assets& into) {
  for (const auto& [file, shown] : assetFiles(contentDirectory, "fonts")) {
    if (file.extension() != ".json")
      throw ContentError(shown, "", "",
                         "fonts are named in .json files: {\"file\": \"truetype/...\"}; the font "
                         "files themselves come from the system");
    const Json document = ContentFile::readDocument(file.string(), shown);
    if (!document.is_object())
      throw ContentError(shown, "", "", "expected {\"file\": \"truetype/...\"}");
    // Unknown members are looked for first, so a misspelt "file" is reported under the name the
    // author wrote and not as missing.
    for (const auto& [key, value] : document.items())
      if (key != "file") throw ContentError(shown, "", key, "unknown member of a font");
    if (!document.contains("file") || !document["file"].is_string())
      throw ContentError(
          shown, "", "file",
          std::string("expected the font file's path under ") + kSystemFontDirectory);
    const fs::path relative = document["file"].get<std::string>();
    // An absolute path would replace the font directory when joined to it below. Normalising first
    // resolves inner steps: "truetype/../a.ttf" becomes "a.ttf" and passes, while
    // "truetype/../../a.ttf" becomes "../a.ttf" and is refused.
    if (relative.empty() || relative.is_absolute() ||
        relative.lexically_normal().string().starts_with(".."))
      throw ContentError(shown, "", "file",
                         std::string("a path under ") + kSystemFontDirectory + ", got \"" +
                             relative.string() + "\"");
    const fs::path path = fs::path(kSystemFontDirectory) / relative;
    // A name the system cannot look up (too long, say) is as missing as one it does not have.
    std::error_code ec;
    // The overload with an error code returns false where the other would throw, so lookup
    // failures also end up as a ContentError. A plain missing file gets the hint about the
    // package, other failures the system's own message.
    if (!fs::is_regular_file(path, ec))
      throw ContentError(shown, "", "file",
                         "no font file " + path.string() +
                             (ec && ec != std::errc::no_such_file_or_directory
                                  ? " (" + ec.message() + ")"
                                  : " (is the Debian package that ships it installed?)"));
    std::string error;
    auto font = Font::load(path.string(), error);
    // The file exists but could not be loaded as a font; the loader's own message is passed on.
    if (!font) throw ContentError(shown, "", "file", error);
    into.add<Font>(file.stem().string(), std::move(font));
  }
}

}  // namespace platform
