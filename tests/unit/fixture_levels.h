#pragma once
// The game's content with the fixture's first five levels (tests/fixtures/levels/first_five) in
// place of its own. The behaviour tests that play a level through were written against these:
// a hole behind the loading cover, diamonds before the first gate, hammers and saws on the way.
// The game's own first levels teach one idea each and change as the design does; these stay.
#include <filesystem>

#include "content_support.h"
#include "temp_folder.h"

namespace fizzrun_test {

inline const std::filesystem::path kFixtureLevels =
    std::filesystem::path(FIZZRUN_TEST_FIXTURES) / "levels/first_five";

// Writes the fixture's levels over the templates of the content folder `content`.
inline void putFixtureLevels(const std::filesystem::path& content) {
  for (const auto& level : std::filesystem::directory_iterator(kFixtureLevels))
    std::filesystem::copy_file(level.path(), content / "templates" / level.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// A copy of the game's content at `content`, with the fixture's levels; returns `content`.
inline std::filesystem::path copyGameContentWithFixtureLevels(
    const std::filesystem::path& content) {
  std::filesystem::copy(kGameContent, content, std::filesystem::copy_options::recursive);
  putFixtureLevels(content);
  return content;
}

// The same, in a temporary folder of its own that lives as long as this.
class FixtureLevelsContent {
 public:
  FixtureLevelsContent() { copyGameContentWithFixtureLevels(folder_.file("content")); }
  std::string path() const { return folder_.file("content"); }

 private:
  TempFolder folder_{"fixture", "levels"};
};

}  // namespace fizzrun_test
