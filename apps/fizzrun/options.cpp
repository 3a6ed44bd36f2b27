#include "options.h"

#include <string_view>

#include "platform/core/text_parse.h"

namespace fizzrun {

const char* usage() {
  return "usage: fizzrun [--headless] [--seed N] [--frame-time SECONDS] [--save-dir DIR]\n"
         "               [--content DIR] [--script FILE|-] [--frames N] [--log FILE]\n"
         "               [--screen WxH]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    auto bad = [&](std::string_view v) {
      error = "bad value for " + std::string(arg) + ": \"" + std::string(v) + "\"";
      return std::nullopt;
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--seed") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (!platform::parseNumber(*v, o.seed)) return bad(*v);
    } else if (arg == "--frame-time") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (!platform::parseNumber(*v, o.frameTime) || !(o.frameTime > 0.0f) || o.frameTime > 1.0f)
        return bad(*v);
    } else if (arg == "--frames") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (!platform::parseNumber(*v, o.frames) || o.frames < 0) return bad(*v);
    } else if (arg == "--screen") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto x = v->find('x');
      if (x == std::string_view::npos || !platform::parseNumber(v->substr(0, x), o.screenWidth) ||
          !platform::parseNumber(v->substr(x + 1), o.screenHeight) || o.screenWidth <= 0 ||
          o.screenHeight <= 0)
        return bad(*v);
    } else if (arg == "--save-dir" || arg == "--content" || arg == "--script" || arg == "--log") {
      const auto v = value();
      if (!v) return std::nullopt;
      std::string& target = arg == "--save-dir"  ? o.saveDir
                            : arg == "--content" ? o.contentDir
                            : arg == "--script"  ? o.script
                                                 : o.logFile;
      target = std::string(*v);
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace fizzrun
