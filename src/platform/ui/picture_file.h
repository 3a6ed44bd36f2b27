#pragma once
// Pictures read from image files (PNG, JPEG, BMP, TGA) with stb_image.
#include <memory>
#include <string>

#include "platform/picture/picture.h"

namespace platform {

// Null, with the reason in `error`, when the file cannot be read as a picture: not one regular
// file of at most 64 MB, not a picture, or more than 8192 pixels on a side.
std::unique_ptr<Picture> readPictureFile(const std::string& path, std::string& error);

}  // namespace platform
