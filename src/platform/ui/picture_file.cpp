#include "platform/ui/picture_file.h"

#include <stb_image.h>

#include <cstring>

#include "platform/content/file_bytes.h"

namespace platform {

namespace {
// Far past any picture the game or an authoring command has reason to read; a file past them is
// refused before it is decoded, so a link to a stream or a picture that unpacks to gigabytes
// ends in one line.
constexpr std::size_t kMostPictureFileBytes = std::size_t{64} << 20;
constexpr int kMostPictureSide = 8192;
}  // namespace

std::unique_ptr<Picture> readPictureFile(const std::string& path, std::string& error) {
  std::string bytes;
  if (!readFileBytes(path, kMostPictureFileBytes, bytes, error)) return nullptr;
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(encoded, size, &width, &height, &channels)) {
    error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  if (width > kMostPictureSide || height > kMostPictureSide) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels, more than " + std::to_string(kMostPictureSide) + " on a side";
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(encoded, size, &width, &height, &channels, 4);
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
