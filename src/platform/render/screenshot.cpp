/*
 * Checks that the buffer matches the size, turns its rows over in a copy and has stb write that as
 * a four-channel PNG.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include <cstddef>
#include <cstring>

namespace platform {

bool writePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& why) {
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  // The sign tests come first: a negative width would make `row` wrap to a huge value.
  if (size.x <= 0 || size.y <= 0 || rgba.size() != row * static_cast<std::size_t>(size.y)) {
    why = "no picture to write";
    return false;
  }
  // PNG rows go top to bottom.
  std::vector<std::uint8_t> flipped(rgba.size());
  // With a height of 3, row 0 goes to row 2 and row 1 stays.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(size.y - 1 - y) * row,
                rgba.data() + static_cast<std::size_t>(y) * row, row);
  if (!stbi_write_png(file.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row))) {
    why = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace platform
