#pragma once
// fizzrun-author layout: spaces a level template's pieces along the track, computes its
// reachable ball count and writes both back; --check compares every level's stored count with
// the one its gates give.
#include <string>

namespace fizzrun {

extern const char* const kLayoutHelp;

// Lays out templates/NAME.json of the content folder and writes it back. 0, or 2 when the
// content or the template is unusable.
int layoutLevel(const std::string& contentDir, const std::string& name);
// 0 when every level template's stored count is the computed one, 1 when one differs, 2 when
// the content is unusable.
int checkLevelCounts(const std::string& contentDir);

}  // namespace fizzrun
