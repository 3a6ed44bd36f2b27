#include "grayscale.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "platform/core/quoted_text.h"
#include "platform/picture/picture.h"
#include "platform/render/screenshot.h"
#include "platform/ui/picture_file.h"

namespace fizzrun {
namespace {

namespace fs = std::filesystem;

// Paths are quoted whole up to a length no real one reaches, so the line names the file.
constexpr std::size_t kQuotedPathChars = 300;

bool keptInName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

void makeGray(platform::Picture& picture) {
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    const float gray =
        0.299f * picture.rgba[i] + 0.587f * picture.rgba[i + 1] + 0.114f * picture.rgba[i + 2];
    const auto g = static_cast<std::uint8_t>(std::lround(std::min(gray, 255.0f)));
    picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = g;
    picture.rgba[i + 3] = 255;
  }
}

}  // namespace

std::string grayscaleFileName(std::string_view picturePath) {
  // Its own name: what follows the last folder separator, up to its last dot.
  const std::size_t slash = picturePath.find_last_of("/\\");
  std::string_view name =
      slash == std::string_view::npos ? picturePath : picturePath.substr(slash + 1);
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
    name = name.substr(0, dot);
  std::string clean;
  for (const char c : name) clean += keptInName(c) ? c : '_';
  // Nothing of its own left ("..", ".", ""): a name that still says what it is.
  if (clean.find_first_not_of('_') == std::string::npos) clean = "picture";
  return clean + ".png";
}

int grayscale(const std::vector<std::string>& pictures, const std::string& outDir) {
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec || !fs::is_directory(outDir)) {
    std::cerr << platform::quotedPrefix(outDir, kQuotedPathChars)
              << ": the folder cannot be made\n";
    return 2;
  }
  int status = 0;
  std::map<std::string, std::string> written;  // a copy's name -> the picture it was made of
  for (const std::string& path : pictures) {
    const std::string name = grayscaleFileName(path);
    if (const auto taken = written.find(name); taken != written.end()) {
      // Two pictures of one name (icons/a.png and tiles/a.png, or a.png and a.jpg): the second
      // would silently replace the first's copy.
      std::cerr << platform::quotedPrefix(path, kQuotedPathChars) << ": left out, its copy " << name
                << " is the copy of " << platform::quotedPrefix(taken->second, kQuotedPathChars)
                << '\n';
      status = 2;
      continue;
    }
    std::string why;
    std::unique_ptr<platform::Picture> picture = platform::readPictureFile(path, why);
    if (!picture) {
      std::cerr << platform::quotedPrefix(path, kQuotedPathChars)
                << ": cannot be read as a picture (" << why << ")\n";
      status = 2;
      continue;
    }
    makeGray(*picture);
    const std::string out = (fs::path(outDir) / name).string();
    if (!platform::writePng(out, {picture->width, picture->height}, picture->rgba, why)) {
      std::cerr << platform::quotedPrefix(out, kQuotedPathChars) << ": " << why << '\n';
      status = 2;
      continue;
    }
    written.emplace(name, path);
    std::cout << path << " -> " << out << '\n';
  }
  return status;
}

}  // namespace fizzrun
