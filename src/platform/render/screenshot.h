#pragma once
// Writing a frame's pixels (Renderer::readPixels) to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// `rgba` rows bottom to top, as GL reads them. False, with the reason, when it cannot be written.
bool writePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& why);

}  // namespace platform
