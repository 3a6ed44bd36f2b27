// fizzrun-author grayscale: gray PNG copies of a folder of pictures, named after each picture's
// own name so no name writes outside the output folder, the folder made when missing, and a file
// that is no picture named in one line while the others are still written.
#include <gtest/gtest.h>

#include <filesystem>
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

CommandRun grayscale(const std::string& arguments) {
  return runCommand(quoted(FIZZRUN_AUTHOR_BINARY) + " grayscale " + arguments + " 2>&1");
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

}  // namespace
}  // namespace fizzrun_test
