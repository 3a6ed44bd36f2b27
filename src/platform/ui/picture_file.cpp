#include "platform/ui/picture_file.h"

#include <stb_image.h>

#include <cstring>

namespace platform {

std::unique_ptr<Picture> readPictureFile(const std::string& path, std::string& error) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto picture = std::make_unique<Picture>();
  picture->resize(width, height);
  // Files run top to bottom; pictures bottom to top.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&picture->rgba[static_cast<size_t>(height - 1 - y) * row],
                pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace platform
