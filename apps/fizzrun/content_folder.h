#pragma once
// Where the game's content is when no --content names it: the working folder's `content`, the one
// beside the executable, or the checkout's, found above the executable (build/<preset>/fizzrun).
#include <optional>
#include <string>
#include <vector>

namespace fizzrun {

// The first of those folders that holds a project.json; nothing, with every folder looked in
// listed in `tried`, when none does.
std::optional<std::string> findContentFolder(std::vector<std::string>& tried);

}  // namespace fizzrun
