/*
 * Turns the command line into an Options value, or into a one-line error that main prints above
 * the usage text. The arguments are walked once, left to right; a value is checked as it is read,
 * and the first bad one ends the parse. Rules between options are checked after the walk, so the
 * order in which the options are given does not matter to them. A repeated option overwrites the
 * earlier one.
 */
#include "options.h"

#include <string_view>

#include "platform/core/quoted_text.h"
#include "platform/core/text_parse.h"

namespace fizzrun {

// A new option needs its place here as well as its branch in parseOptions; nothing ties the two
// together.
const char* usage() {
  return "usage: fizzrun [--headless] [--seed N] [--frame-time SECONDS] [--save-dir DIR]\n"
         "               [--content DIR] [--script FILE|-] [--frames N] [--log FILE]\n"
         "               [--verbose] [--summary] [--test-mode]\n"
         "               [--screen WxH]                       (headless)\n"
         "               [--window WxH] [--safe-area X,Y,W,H]\n"
         "               [--screenshot FILE [--at-frame N]]   (in a window)\n"
         "               [--record FILE | --replay FILE]\n";
}

// --help does not end the walk, so a bad argument after it still gives an error, and exit status 2
// in main.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i on to the option's value, so the loop does not read it as an option. The next word
    // is taken whatever it looks like, which lets "-" through for --script.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    auto bad = [&](std::string_view v) {
      error = "bad value for " + std::string(arg) + ": " + platform::quotedPrefix(v);
      return std::nullopt;
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--test-mode") {
      o.testMode = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--seed") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (!platform::parseNumber(*v, o.seed)) return bad(*v);
    } else if (arg == "--frame-time") {
      const auto v = value();
      if (!v) return std::nullopt;
      // Written as !(x > 0) because NaN fails that comparison and so is refused too.
      if (!platform::parseNumber(*v, o.frameTime) || !(o.frameTime > 0.0f) || o.frameTime > 1.0f)
        return bad(*v);
    } else if (arg == "--frames") {
      const auto v = value();
      if (!v) return std::nullopt;
      // Negative counts are refused, so -1 stays free to mean that --frames was not given.
      if (!platform::parseNumber(*v, o.frames) || o.frames < 0) return bad(*v);
    } else if (arg == "--screen" || arg == "--window") {
      const auto v = value();
      if (!v) return std::nullopt;
      int& width = arg == "--screen" ? o.screenWidth : o.windowWidth;
      int& height = arg == "--screen" ? o.screenHeight : o.windowHeight;
      const auto x = v->find('x');
      // 540x960 splits at the x into 540 and 960; both sides must parse and be above 0.
      if (x == std::string_view::npos || !platform::parseNumber(v->substr(0, x), width) ||
          !platform::parseNumber(v->substr(x + 1), height) || width <= 0 || height <= 0)
        return bad(*v);
    } else if (arg == "--safe-area") {
      const auto v = value();
      if (!v) return std::nullopt;
      float rect[4];
      std::string_view rest = *v;
      for (int i = 0; i < 4; ++i) {
        const auto comma = rest.find(',');
        // The first three numbers must be followed by a comma and the fourth must not:
        // 0,44,540,870 passes, while three or five numbers are refused.
        if ((i < 3) == (comma == std::string_view::npos) ||
            !platform::parseNumber(rest.substr(0, comma), rect[i]))
          return bad(*v);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      }
      if (rect[0] < 0.0f || rect[1] < 0.0f || !(rect[2] > 0.0f) || !(rect[3] > 0.0f))
        return bad(*v);
      o.safeArea = platform::ScreenRect{rect[0], rect[1], rect[2], rect[3]};
    } else if (arg == "--at-frame") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (!platform::parseNumber(*v, o.atFrame) || o.atFrame < 1) return bad(*v);
    } else if (arg == "--save-dir" || arg == "--content" || arg == "--script" || arg == "--log" ||
               arg == "--screenshot" || arg == "--record" || arg == "--replay") {
      const auto v = value();
      if (!v) return std::nullopt;
      std::string& target = arg == "--save-dir"  ? o.saveDir
                            : arg == "--content" ? o.contentDir
                            : arg == "--script"  ? o.script
                            : arg == "--log"     ? o.logFile
                            : arg == "--record"  ? o.record
                            : arg == "--replay"  ? o.replay
                                                 : o.screenshot;
      target = std::string(*v);
    } else {
      error = "unknown option " + platform::quotedPrefix(arg);
      return std::nullopt;
    }
  }
  // Both checks below take an empty file name as an option not given.
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a window; it cannot be taken with --headless";
    return std::nullopt;
  }
  if (!o.replay.empty() && (!o.record.empty() || !o.script.empty())) {
    error = "--replay plays the input it carries; it takes no --record or --script";
    return std::nullopt;
  }
  return o;
}

}  // namespace fizzrun
