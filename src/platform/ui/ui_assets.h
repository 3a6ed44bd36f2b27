#pragma once
// The interface's asset kinds, read from the content folder before scenes are checked:
//   pictures/NAME.png (.jpg, .jpeg, .bmp, .tga)  an image file
//   pictures/NAME.json                            a picture recipe (see picture_recipe.h)
//   fonts/NAME.json                               {"file": "truetype/dejavu/DejaVuSans-Bold.ttf"}
// Each is named by its file name without the extension. A broken one throws ContentError naming
// the file and the member at fault.
#include <string>

namespace platform {

class Assets;

// Where fonts are looked up: the system's fonts, as Debian's font packages install them.
inline constexpr const char* kSystemFontDirectory = "/usr/share/fonts";

void loadPictures(const std::string& contentDirectory, Assets& into);
void loadFonts(const std::string& contentDirectory, Assets& into);

}  // namespace platform
