/*
 * Picks the scenery map for the current level at set-up, then compares the shared state with a
 * remembered one late in the frame to catch the moment a level is cleared.
 */
#include "flow/level_manager.h"

#include "platform/scene/object.h"
#include "platform/scene/time.h"

namespace fizzrun {

using GameDataTypes::GameState;

void LevelManager::describe(platform::Schema<LevelManager>& s) {
  s.setting("Maps", &LevelManager::Maps);
  // The layouts up to 29 use three maps.
  s.rule("Maps", "a level manager needs three maps", [](const platform::Json& c) {
    const auto maps = c.find("Maps");
    return maps != c.end() && maps->is_array() && maps->size() >= 3;
  });
  s.state("lastState", &LevelManager::lastState);
  s.operation("ChangeMap", &LevelManager::ChangeMap);
  s.operation("ResetMap", &LevelManager::ResetMap);
  s.operation("SkinProgressUnlock", &LevelManager::SkinProgressUnlock);
}

void LevelManager::onSetUp() { ChangeMap(data.LevelData().currentLevel); }

void LevelManager::onLateStep() {
  const GameState state = data.GameStateData().currentState;
  if (state == lastState) return;
  // Remembering the state before acting makes the bonus come once per entry into LevelClear
  // instead of once per frame.
  lastState = state;
  if (state == GameState::LevelClear) SkinProgressUnlock();
}

// The ranges exclude their upper end: 19 gives 1, 20 gives 2, while 30 and negative levels fall
// through to 0.
int LevelManager::MapIndexFor(int level) {
  if (level >= 10 && level < 20) return 1;
  if (level >= 20 && level < 30) return 2;
  return 0;
}

void LevelManager::ChangeMap(int level) {
  ResetMap();
  const auto index = static_cast<std::size_t>(MapIndexFor(level));
  // An index past the list or an empty slot leaves the maps hidden, yet time is still paused
  // below.
  if (index < Maps.size() && Maps[index]) Maps[index]->setActive(true);
  platform::time().timeScale = 0.0f;
}

void LevelManager::ResetMap() {
  for (const platform::ObjectRef& map : Maps)
    if (map) map->setActive(false);
}

void LevelManager::SkinProgressUnlock() {
  // Neither saved nor announced here: the level-clear reward saves CoinData.
  data.CoinData().progress_diamond += kLevelProgressBonus;
}

}  // namespace fizzrun
