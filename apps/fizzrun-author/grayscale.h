#pragma once
// fizzrun-author grayscale: gray copies of pictures, written as PNG into a folder of their own.
#include <string>
#include <string_view>
#include <vector>

namespace fizzrun {

// Where the copies go without --out: beside where the author runs the command.
inline constexpr const char* kGrayscaleDefaultOut = "ScreenShot/Gray";

inline constexpr const char* kGrayscaleHelp =
    "usage: fizzrun-author grayscale PICTURE... [--out DIR]\n"
    "\n"
    "Writes a gray copy of each picture (PNG, JPEG, BMP or TGA, at most 64 MB and\n"
    "8192 pixels on a side) as a PNG into DIR, made if it is missing; without --out,\n"
    "DIR is ScreenShot/Gray in the working folder. Each pixel's gray is\n"
    "0.299 red + 0.587 green + 0.114 blue, fully opaque. A copy is named after its\n"
    "picture's file name alone, letters, digits, '-' and '_' kept and anything else\n"
    "made '_', so no name writes outside DIR; a copy from an earlier run is replaced.\n"
    "A picture that cannot be read, or whose copy would take the name of another\n"
    "written in the same run, is named in one line and left out, the others are\n"
    "still written, and the command ends with status 2.\n";

// The copy's file name for a picture's path: its own name without folders or extension,
// cleaned, with ".png".
std::string grayscaleFileName(std::string_view picturePath);

int grayscale(const std::vector<std::string>& pictures, const std::string& outDir);

}  // namespace fizzrun
