// Screenshots through the game itself, offscreen (no display needed): --screenshot FILE --at-frame
// N, the script's screenshot command, and what happens where there is no window to take one from.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "game_process.h"
#include "render_support.h"

namespace {

namespace fs = std::filesystem;
using fizzrun_test::RenderContent;

const std::string kFixture = std::string(FIZZRUN_TEST_FIXTURES) + "/content/render";

struct WindowRun {
  int status;
  std::string err;
  std::string log;  // the run's log file
};

std::string readText(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game with `args`, no display, silent audio; on SDL's offscreen video driver, or with
// none named when `offscreen` is false.
WindowRun game(const RenderContent& dir, std::vector<std::string> args, bool offscreen = true) {
  args.insert(args.begin(), {"--content", kFixture, "--save-dir", dir.file("save")});
  fizzrun_test::ChildOptions options;
  options.setEnv = {"ALSOFT_DRIVERS=null"};
  options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  options.output = fizzrun_test::ChildOutput::Dropped;
  if (offscreen) options.setEnv.push_back("SDL_VIDEODRIVER=offscreen");
  const fizzrun_test::ChildRun run = fizzrun_test::runGame(args, options);
  return {run.status, run.err, readText(dir.file("save") + "/fizzrun.log")};
}

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows top to bottom
  fizzrun_test::Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

Png readPng(const std::string& file) {
  Png png;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
  if (!pixels) return png;
  png.rgba.assign(pixels, pixels + static_cast<std::size_t>(png.width) * png.height * 4);
  stbi_image_free(pixels);
  return png;
}

// The fixture scene: its background in the corner, its orange quad in the middle.
void expectFixturePicture(const Png& png, int width, int height) {
  ASSERT_EQ(png.width, width);
  ASSERT_EQ(png.height, height);
  EXPECT_TRUE(fizzrun_test::near(png.at(0, 0), fizzrun_test::bytes(0.2f, 0.4f, 0.6f)));
  EXPECT_TRUE(
      fizzrun_test::near(png.at(width / 2, height / 2), fizzrun_test::bytes(1, 0.5f, 0.25f)));
}

class WindowScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { FIZZRUN_NEED_GL(); }
};

TEST_F(WindowScreenshotTest, TheScreenshotShowsTheAskedFrame) {
  RenderContent dir("at-frame");
  const WindowRun run =
      game(dir, {"--window", "48x64", "--screenshot", dir.file("shot.png"), "--at-frame", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.log.find("frame 2 written to"), std::string::npos) << run.log;
  expectFixturePicture(readPng(dir.file("shot.png")), 48, 64);
}

TEST_F(WindowScreenshotTest, TheScriptCommandTakesOneInAWindow) {
  RenderContent dir("script");
  dir.write("shots.fzs", "frames 3\nscreenshot \"" + dir.file("from script.png") + "\"\n");
  const WindowRun run =
      game(dir, {"--window", "40x40", "--frames", "0", "--script", dir.file("shots.fzs")});
  ASSERT_EQ(run.status, 0) << run.err;
  expectFixturePicture(readPng(dir.file("from script.png")), 40, 40);
}

// The fixture's ball has round edges: drawn with one sample a pixel (the software rasteriser's
// choice for frames on screen) they come out stepped, and the two pictures differ there.
TEST_F(WindowScreenshotTest, TheScriptCommandSmoothsEdgesAsTheScreenshotOptionDoes) {
  RenderContent dir("smoothing");
  dir.write("shot.fzs", "frames 3\nscreenshot \"" + dir.file("script.png") + "\"\n");
  WindowRun run =
      game(dir, {"--window", "160x160", "--frames", "0", "--script", dir.file("shot.fzs")});
  ASSERT_EQ(run.status, 0) << run.err;
  run =
      game(dir, {"--window", "160x160", "--screenshot", dir.file("option.png"), "--at-frame", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Png script = readPng(dir.file("script.png")), option = readPng(dir.file("option.png"));
  ASSERT_EQ(script.rgba.size(), option.rgba.size());
  ASSERT_FALSE(script.rgba.empty());
  // Drawn twice, a frame may come out a step apart in a channel here and there; edges drawn with
  // one sample instead of four are far apart.
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < script.rgba.size(); ++i)
    if (std::abs(script.rgba[i] - option.rgba[i]) > 4 && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << ": " << int(script.rgba[first])
                           << " against " << int(option.rgba[first]);
}

// F3 shows the frame statistics in a dark panel at the top left, light text on it, and hides them
// again; the log sums the run's frames up when the game ends.
TEST_F(WindowScreenshotTest, F3ShowsTheFrameStatisticsAndTheLogSumsUpTheFrames) {
  RenderContent dir("statistics");
  dir.write("f3.fzs", "frames 5\nkey F3\nframes 3\nscreenshot \"" + dir.file("on.png") +
                          "\"\nkey F3\nframes 2\nscreenshot \"" + dir.file("off.png") + "\"\n");
  const WindowRun run =
      game(dir, {"--window", "240x320", "--frames", "0", "--script", dir.file("f3.fzs")});
  ASSERT_EQ(run.status, 0) << run.err;
  struct Corner {
    int dark = 0, light = 0;
  };
  // The top left corner, where the background shows when nothing is drawn over it.
  const auto corner = [](const Png& png) {
    Corner c;
    for (int y = 2; y < 30; ++y)
      for (int x = 2; x < 100; ++x) {
        const fizzrun_test::Rgb p = png.at(x, y);
        if (p.r < 40 && p.g < 70 && p.b < 90) ++c.dark;
        if (p.r > 200 && p.g > 200) ++c.light;
      }
    return c;
  };
  const Corner on = corner(readPng(dir.file("on.png")));
  const Corner off = corner(readPng(dir.file("off.png")));
  EXPECT_GT(on.dark, 98 * 28 / 4) << "the panel";
  EXPECT_GT(on.light, 20) << "its text";
  EXPECT_EQ(off.dark, 0);
  EXPECT_EQ(off.light, 0);
  const std::regex summary(R"(window: \d+ frames, median \d+\.\d ms, worst \d+\.\d ms)");
  EXPECT_TRUE(std::regex_search(run.log, summary)) << run.log;
}

// `quit` ends the game in a window as it does headless: the player does not take over, and
// --frames adds its frames only after a script that ran to its end.
TEST_F(WindowScreenshotTest, AScriptThatQuitsEndsTheWindowedGameAndFramesOnlyAddToOneThatDoesNot) {
  // [what, the script, --frames, the frames the window shows]
  const struct {
    const char* what;
    const char* script;
    int frames;
    int shown;
  } cases[] = {{"quit", "frames 2\nquit\nframes 50\n", 120, 2}, {"to-its-end", "frames 2\n", 6, 8}};
  const std::regex shown(R"(window: (\d+) frames)");
  for (const auto& c : cases) {
    RenderContent dir(c.what);
    dir.write("run.fzs", c.script);
    const WindowRun run = game(dir, {"--window", "40x40", "--verbose", "--frames",
                                     std::to_string(c.frames), "--script", dir.file("run.fzs")});
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.log, m, shown)) << c.what << ": " << run.log;
    // The summary counts the gaps between frames shown, one fewer than the frames.
    EXPECT_EQ(std::stoi(m[1]) + 1, c.shown) << c.what;
  }
}

TEST_F(WindowScreenshotTest, WithoutADisplayAScreenshotIsTakenOffscreen) {
  RenderContent dir("no-display-shot");
  const WindowRun run =
      game(dir, {"--window", "32x32", "--screenshot", dir.file("shot.png")}, false);
  ASSERT_EQ(run.status, 0) << run.err;
  expectFixturePicture(readPng(dir.file("shot.png")), 32, 32);
}

TEST_F(WindowScreenshotTest, WithoutADisplayTheGameSaysSoAndPlaysHeadless) {
  RenderContent dir("no-display");
  dir.write("two.fzs", "frames 2\n");
  const WindowRun run = game(dir, {"--script", dir.file("two.fzs")}, false);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("fizzrun: no window (no display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("playing headless"), std::string::npos) << run.err;
}

TEST_F(WindowScreenshotTest, HeadlessRunsRefuseToTakeOneAndSayWhy) {
  RenderContent dir("headless");
  dir.write("shot.fzs", "frames 1\nscreenshot '" + dir.file("never.png") + "'\n");
  WindowRun run = game(dir, {"--headless", "--script", dir.file("shot.fzs")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("script line 2: screenshot: --headless runs have no window"),
            std::string::npos)
      << run.err;
  run = game(dir, {"--headless", "--screenshot", dir.file("never.png")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--screenshot needs a window"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.file("never.png")));
}

TEST_F(WindowScreenshotTest, BadWindowOptionsAreRefused) {
  RenderContent dir("options");
  const std::vector<std::vector<std::string>> badOptions = {{"--safe-area", "1,2,3"},
                                                            {"--safe-area", "0,0,-5,10"},
                                                            {"--window", "0x5"},
                                                            {"--window", "540"},
                                                            {"--at-frame", "0"}};
  for (const std::vector<std::string>& option : badOptions) {
    const std::string said = option[0] + " " + option[1];
    const WindowRun run = game(dir, option);
    EXPECT_EQ(run.status, 2) << said;
    EXPECT_NE(run.err.find("bad value for"), std::string::npos) << said << ": " << run.err;
  }
}

}  // namespace
