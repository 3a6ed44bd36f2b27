#pragma once
// fizzrun-author grayscale: gray copies of pictures, written as PNG into a folder of their own.
#include <string>
#include <string_view>
#include <vector>

namespace fizzrun {

inline constexpr const char* kGrayscaleHelp =
    "usage: fizzrun-author grayscale PICTURE... [--out DIR]\n"
    "\n"
    "Writes a gray copy of each picture (PNG, JPEG, BMP or TGA) as a PNG into DIR\n"
    "(default ScreenShot/Gray), made if it is missing: each pixel's gray is\n"
    "0.299 red + 0.587 green + 0.114 blue, fully opaque. A copy is named after its\n"
    "picture's file name alone, letters, digits, '-' and '_' kept and anything else\n"
    "made '_', so no name writes outside DIR. A picture that cannot be read is named\n"
    "in one line, the others are still written, and the command ends with status 2.\n";

// The copy's file name for a picture's path: its own name without folders or extension,
// cleaned, with ".png".
std::string grayscaleFileName(std::string_view picturePath);

int grayscale(const std::vector<std::string>& pictures, const std::string& outDir);

}  // namespace fizzrun
