// The game's folders stand on floors, and a file includes only its own folder and the floors
// below it (docs/architecture.md draws them). An include that runs back up is the first step to
// a circle between folders, so it fails here, naming the file and the include.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// From the bottom up.
constexpr std::array<std::string_view, 9> kFloors = {
    "platform", "data", "analytics", "level", "run", "ui", "pieces", "flow", "game"};

int floorOf(std::string_view folder) {
  for (std::size_t i = 0; i < kFloors.size(); ++i)
    if (kFloors[i] == folder) return static_cast<int>(i);
  return -1;
}

TEST(Floors, NoIncludeRunsBackUp) {
  const fs::path src = fs::path(FIZZRUN_TEST_FIXTURES).parent_path().parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = relative.begin()->string();
    const int floor = floorOf(folder);
    EXPECT_GE(floor, 0) << relative << " is in a folder on no floor: add it to the floors";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      constexpr std::string_view kInclude = "#include \"";
      if (!line.starts_with(kInclude)) continue;
      const std::string_view target = std::string_view(line).substr(kInclude.size());
      const std::size_t slash = target.find('/');
      if (slash == std::string_view::npos) continue;  // beside the file
      const int targetFloor = floorOf(target.substr(0, slash));
      EXPECT_TRUE(targetFloor >= 0 && targetFloor <= floor)
          << relative.string() << " includes " << target.substr(0, target.size() - 1)
          << ", which stands above it";
    }
  }
  EXPECT_GT(files, 100) << "the walk found the sources";
}

}  // namespace
