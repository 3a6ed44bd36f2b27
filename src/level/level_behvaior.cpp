#include "level/level_behvaior.h"

namespace fizzrun {

void LevelBehvaior::describe(platform::Schema<LevelBehvaior>& s) {
  s.setting("maxPossibleBalls", &LevelBehvaior::maxPossibleBalls);
  s.setting("playerStart", &LevelBehvaior::playerStart);
  s.setting("spacingAmount", &LevelBehvaior::spacingAmount);
}

}  // namespace fizzrun
