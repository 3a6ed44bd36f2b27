// fizzrun-author grayscale: gray PNG copies of a folder of pictures, named after each picture's
// own name so no name writes outside the output folder, the folder made when missing, and a file
// that is no picture named in one line while the others are still written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_support.h"
#include "platform/render/screenshot.h"
#include "platform/ui/picture_file.h"
#include "temp_folder.h"

namespace fizzrun_test {
namespace {

// Two pixels: opaque red and half-transparent white.
void writeSmallPicture(const std::string& file) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 255, 255, 128};
  std::string why;
  ASSERT_TRUE(platform::writePng(file, {2, 1}, rgba, why)) << why;
}

// One row of opaque pixels of one colour.
void writeRow(const std::string& file, int width, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4, 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = rgba[i + 2] = 0, rgba[i] = red;
  std::string why;
  ASSERT_TRUE(platform::writePng(file, {width, 1}, rgba, why)) << why;
}

CommandRun grayscale(const std::string& arguments) {
  return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " grayscale " + arguments + " 2>&1");
}

// The command on these pictures, writing into `out`.
CommandRun grayscaleInto(const std::vector<std::string>& pictures, const std::string& out) {
  std::string arguments;
  for (const std::string& picture : pictures) arguments += quoted(picture) + " ";
  return grayscale(arguments + "--out " + quoted(out));
}

TEST(GrayscaleCommand, WritesGrayCopiesIntoAFolderItMakes) {
  TempFolder dir("grayscale", "pictures");
  writeSmallPicture(dir.file("pictures/red.png"));
  writeSmallPicture(dir.file("pictures/sub/blue.tile.png"));
  const std::string out = dir.file("made/on/the/way");
  const CommandRun run =
      grayscale(quoted(dir.file("pictures/red.png")) + " " +
                quoted(dir.file("pictures/sub/blue.tile.png")) + " --out " + quoted(out));
  ASSERT_EQ(run.status, 0) << run.out;
  std::string why;
  const std::unique_ptr<platform::Picture> red = platform::readPictureFile(out + "/red.png", why);
  ASSERT_TRUE(red) << why;
  ASSERT_EQ(red->width, 2);
  // 0.299 x 255 for the red; white stays white; both opaque.
  const std::vector<std::uint8_t> gray = {76, 76, 76, 255, 255, 255, 255, 255};
  EXPECT_EQ(red->rgba, gray);
  EXPECT_TRUE(std::filesystem::exists(out + "/blue_tile.png"));
}

TEST(GrayscaleCommand, ANameNeverWritesOutsideTheFolder) {
  TempFolder dir("grayscale", "names");
  struct Case {
    const char* picture;  // inside the folder
    const char* written;  // in the output folder
  };
  const Case cases[] = {
      {"pictures/../pictures/up.png", "up.png"},
      {"pictures/..png", "picture.png"},
      {"pictures/a..b.png", "a__b.png"},
      {"pictures/we ird;name.png", "we_ird_name.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    writeSmallPicture(dir.file(c.picture));
    const CommandRun run =
        grayscale(quoted(dir.path() + "/" + c.picture) + " --out " + quoted(dir.file("out")));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("out/") + c.written))) << run.out;
  }
  // Only the copies, all inside the output folder.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"out", "pictures"}));
}

TEST(GrayscaleCommand, APictureItCannotReadIsOneLineAndTheOthersAreStillWritten) {
  TempFolder dir("grayscale", "bad");
  writeSmallPicture(dir.file("good.png"));
  dir.write("text.png", "not a picture");
  const CommandRun run =
      grayscale(quoted(dir.file("text.png")) + " " + quoted(dir.file("missing.png")) + " " +
                quoted(dir.file("good.png")) + " --out " + quoted(dir.file("out")));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("text.png\": cannot be read as a picture"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("missing.png\": cannot be read as a picture"), std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/good.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/text.png")));
  // A folder that cannot be made: one line.
  dir.write("taken", "a file where the folder would go");
  const CommandRun blocked =
      grayscale(quoted(dir.file("good.png")) + " --out " + quoted(dir.file("taken/out")));
  EXPECT_EQ(blocked.status, 2);
  EXPECT_NE(blocked.out.find("the folder cannot be made"), std::string::npos) << blocked.out;
  EXPECT_EQ(std::count(blocked.out.begin(), blocked.out.end(), '\n'), 1) << blocked.out;
}

TEST(GrayscaleCommand, WithoutOutTheCopiesGoToScreenShotGrayInTheWorkingFolder) {
  TempFolder dir("grayscale", "default");
  writeSmallPicture(dir.file("pictures/red.png"));
  const CommandRun run =
      runCommand("cd " + quoted(dir.path()) + " && " + quoted(FIZZRUN_AUTHOR_BINARY) +
                 " grayscale pictures/red.png 2>&1");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir.file("ScreenShot/Gray/red.png"))) << run.out;
  const CommandRun help = grayscale("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("DIR is ScreenShot/Gray in the working folder"), std::string::npos)
      << help.out;
}

TEST(GrayscaleCommand, TwoPicturesOfOneNameNeverShareACopy) {
  TempFolder dir("grayscale", "same");
  std::filesystem::create_directories(dir.file("icons"));
  std::filesystem::create_directories(dir.file("tiles"));
  writeRow(dir.file("icons/a.png"), 1, 255);
  writeRow(dir.file("tiles/a.png"), 1, 0);
  writeRow(dir.file("a b.png"), 1, 0);
  writeRow(dir.file("a_b.png"), 1, 0);
  const CommandRun run = grayscaleInto(
      {dir.file("icons/a.png"), dir.file("tiles/a.png"), dir.file("a b.png"), dir.file("a_b.png")},
      dir.file("out"));
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("tiles/a.png\": left out, its copy a.png is the copy of"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("a_b.png\": left out, its copy a_b.png is the copy of"), std::string::npos)
      << run.out;
  // The first picture's copy stands: 0.299 x 255 of its red, not the black of the second.
  std::string why;
  const auto copy = platform::readPictureFile(dir.file("out/a.png"), why);
  ASSERT_TRUE(copy) << why;
  EXPECT_EQ(copy->rgba[0], 76);
  // Run again: the copies of an earlier run are replaced, as an author expects.
  writeRow(dir.file("icons/a.png"), 1, 0);
  EXPECT_EQ(grayscale(quoted(dir.file("icons/a.png")) + " --out " + quoted(dir.file("out"))).status,
            0);
  EXPECT_EQ(platform::readPictureFile(dir.file("out/a.png"), why)->rgba[0], 0);
}

TEST(GrayscaleCommand, AStreamAHugeFileOrAPictureTooLargeIsRefusedBeforeItIsRead) {
  TempFolder dir("grayscale", "large");
  // A FIFO would wait for a writer forever if it were opened.
  ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
  { std::ofstream sparse(dir.file("huge.png")); }
  std::filesystem::resize_file(dir.file("huge.png"), std::uintmax_t{65} << 20);
  writeRow(dir.file("wide.png"), 8193, 255);
  writeRow(dir.file("widest.png"), 8192, 255);
  const CommandRun run = grayscaleInto(
      {dir.file("fifo.png"), dir.file("huge.png"), dir.file("wide.png"), dir.file("widest.png")},
      dir.file("out"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("fifo.png\": cannot be read as a picture (not a regular file)"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("huge.png\": cannot be read as a picture (larger than"), std::string::npos)
      << run.out;
  EXPECT_NE(
      run.out.find("wide.png\": cannot be read as a picture (a picture of 8193x1 pixels, more "
                   "than 8192 on a side)"),
      std::string::npos)
      << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/widest.png")));
}

}  // namespace
}  // namespace fizzrun_test
