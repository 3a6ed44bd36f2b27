#include "ui/level_clear_report.h"

#include <string>

namespace fizzrun {

void LevelClearReport::describe(platform::Schema<LevelClearReport>& s) {
  s.setting("levelLabel", &LevelClearReport::levelLabel);
  s.setting("ballsLabel", &LevelClearReport::ballsLabel);
  s.setting("multiplierLabel", &LevelClearReport::multiplierLabel);
}

void LevelClearReport::onActivate() {
  // The counters have advanced by now: the levels cleared are the number of the one just won.
  if (levelLabel) levelLabel->text = "LEVEL " + std::to_string(data.LevelData().continousLevel);
  if (ballsLabel) ballsLabel->text = std::to_string(data.PlayerData().playerBalls);
  if (multiplierLabel) multiplierLabel->text = "x" + std::to_string(data.CoinData().goalMultiplier);
}

}  // namespace fizzrun
