/*
 * Fills the test panel from the stored level and balance, and turns what the tester types there
 * back into stored values. A reset parses both fields first, then clears skins and progress,
 * writes the level and balance, saves, and asks GameStateManager for a scene reload. The tool
 * commands change the same shared coin data, announce a store update and save, leaving selection
 * and diamond changes to SkinRules. The late step copies shared values into the component's fields
 * and feeds nothing back.
 */
#include "flow/test_manager.h"

#include <cmath>
#include <vector>

#include "data/game_state_events.h"
#include "data/level_counters.h"
#include "data/save_persistence.h"
#include "data/skin_rules.h"
#include "flow/game_state_manager.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/text_parse.h"
#include "platform/scene/object.h"
#include "ui/converter_helper.h"

namespace fizzrun {

using GameDataTypes::ColaVariants;
using GameDataTypes::MintVariants;

namespace {

// Kept outside the component so that it can be set before a TestManager exists and does not depend
// on the life of one.
bool launchedInTestMode = false;

// The result is a view into the caller's characters and must not outlive them. A text of blanks
// alone comes back empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Flag `skin` of a kind, the array grown to hold it when a stored record brought a shorter one.
void Own(std::vector<bool>& flags, int skin) {
  // Flags are indexed by skin number, so skin 3 needs four entries, 0 to 3. A longer array keeps
  // its length.
  if (flags.size() <= static_cast<std::size_t>(skin))
    flags.resize(static_cast<std::size_t>(skin) + 1, false);
  flags[static_cast<std::size_t>(skin)] = true;
}

// Every skin of a kind given back but the first, and the kind's unlock counter with them, so the
// next unlock hands out skin 2 again.
void ResetKind(std::vector<bool>& flags, std::int32_t& counter) {
  // Assigning the present size clears the flags and keeps the length. An empty array then grows to
  // two entries when skin 1 is given back.
  flags.assign(flags.size(), false);
  counter = 0;
  Own(flags, 1);
}

// Has to run before Own, where a negative number cast to size_t would become a huge index. A
// refusal is logged under the command's name.
bool NamesASkin(int skin, std::string_view command) {
  if (skin >= 1 && skin <= SkinRules::kSkinsPerKind) return true;
  platform::log::error(std::string(command) + ": " + std::to_string(skin) +
                       " names no skin (1 to " + std::to_string(SkinRules::kSkinsPerKind) +
                       "); nothing unlocked");
  return false;
}

}  // namespace

void TestManager::LaunchInTestMode(bool on) { launchedInTestMode = on; }

void TestManager::describe(platform::Schema<TestManager>& s) {
  s.setting("isTestMode", &TestManager::isTestMode);
  s.setting("testModePanel", &TestManager::testModePanel);
  s.setting("testOptionsPanel", &TestManager::testOptionsPanel);
  s.setting("panelTestModeLevelLock", &TestManager::panelTestModeLevelLock);
  s.setting("panelDiamondLock", &TestManager::panelDiamondLock);
  s.state("currentGameState", &TestManager::currentGameState);
  s.state("activeUIPanel", &TestManager::activeUIPanel);
  s.state("currentScore", &TestManager::currentScore);
  s.state("isPlayerDead", &TestManager::isPlayerDead);
  s.state("forceMult", &TestManager::forceMult);
  s.state("currentBalls", &TestManager::currentBalls);
  s.operation("ToggleTestPanel", &TestManager::ToggleTestPanel);
  s.operation("TestReset", &TestManager::TestReset);
  s.operation("resetGame", &TestManager::resetGame);
  s.operation("SetDiamonds", &TestManager::SetDiamonds);
  s.operation("SetMint", &TestManager::SetMint);
  s.operation("SetCola", &TestManager::SetCola);
  s.operation("UnlockMint", &TestManager::UnlockMint);
  s.operation("UnlockCola", &TestManager::UnlockCola);
  s.operation("ResetMint", &TestManager::ResetMint);
  s.operation("ResetCola", &TestManager::ResetCola);
}

// Either source is enough: the setting in the scene or the launch flag.
bool TestManager::TestMode() const { return isTestMode || launchedInTestMode; }

void TestManager::onSetUp() { TestStuff(); }

void TestManager::TestStuff() {
  if (!TestMode()) return;
  // The stored level counts from 0 and the field from 1, so a stored 6 is shown as 7. Widening to
  // 64 bits first keeps the addition from overflowing at the largest 32-bit value.
  if (panelTestModeLevelLock)
    panelTestModeLevelLock->text = std::to_string(std::int64_t{data.LevelData().continousLevel} + 1);
  if (panelDiamondLock)
    panelDiamondLock->text = ConverterHelper::plainText(data.CoinData().current_diamonds);
  if (testModePanel) testModePanel->setActive(true);
}

// The copies go one way: a value written into one of these fields from outside is overwritten at
// the next late step.
void TestManager::onLateStep() {
  currentGameState = data.GameStateData().currentState;
  activeUIPanel = data.UIData().currentlyActivePanel;
  currentScore = data.ScoreData().score;
  isPlayerDead = data.PlayerData().isPlayerDead;
  forceMult = data.PlayerData().forceMult;
  currentBalls = data.PlayerData().playerBalls;
}

void TestManager::ToggleTestPanel() {
  if (testOptionsPanel) testOptionsPanel->setActive(!testOptionsPanel->activeSelf());
}

std::optional<std::int32_t> TestManager::ReadLevel(std::string_view text, std::string& why) {
  std::int64_t level = 0;
  // The text is parsed into 64 bits and held to the bound before narrowing, so the cast below
  // cannot lose digits. A typed 7 returns 6, and a typed 1 returns 0.
  if (!platform::parseNumber(Trimmed(text), level) || level < 1 || level > kMostTyped) {
    why = "the level " + platform::quotedPrefix(std::string(text)) +
          " is not a whole number from 1 to " + std::to_string(kMostTyped);
    return std::nullopt;
  }
  return static_cast<std::int32_t>(level - 1);
}

std::optional<float> TestManager::ReadBalance(std::string_view text, std::string& why) {
  double balance = 0.0;
  // Only the upper end is refused here. A typed -3 passes and becomes 0 below, and 12.9 becomes
  // 12.
  if (!platform::parseNumber(Trimmed(text), balance) ||
      balance > static_cast<double>(kMostTyped)) {
    why = "the balance " + platform::quotedPrefix(std::string(text)) +
          " is not a number up to " + std::to_string(kMostTyped);
    return std::nullopt;
  }
  // The field shows the balance's own text ("12.5"); a reset gives whole diamonds.
  return static_cast<float>(std::max(std::floor(balance), 0.0));
}

void TestManager::TestReset() {
  // Both fields are read before anything changes: a field that cannot be used resets nothing.
  std::string why;
  const auto cleared = ReadLevel(panelTestModeLevelLock ? panelTestModeLevelLock->text : "", why);
  // The balance is parsed only when the level was good, so why holds the reason for the first
  // field that failed.
  const auto balance =
      cleared ? ReadBalance(panelDiamondLock ? panelDiamondLock->text : "", why) : std::nullopt;
  if (!cleared || !balance) {
    platform::log::error("TestReset: " + why + "; nothing changed");
    return;
  }
  // This must come before the writes below. It leaves the level and the diamond balance alone but
  // saves the coin data with the old balance, which is why that block is saved again afterwards.
  resetGame();
  LevelCounters::Place(data.LevelData(), *cleared);
  data.CoinData().current_diamonds = *balance;
  SavePersistence::SaveDataObject(data.LevelData());
  SavePersistence::SaveDataObject(data.CoinData());
  // The 1 selects the restart that reloads the scene. Both blocks are saved by then; without a
  // manager the new values stand but no reload is requested.
  if (GameStateManager::instance) GameStateManager::instance->RestartState(1);
}

void TestManager::resetGame() {
  CoinData& coins = data.CoinData();
  coins.progress_diamond = 0.0f;
  coins.fillPrev = 0.0f;
  coins.fillCurrent = 0.0f;
  coins.DiamondLvl = 0;
  coins.MintLvl = 0;
  // Ownership is reset before the store event is raised, so listeners that read the flags find the
  // cleared ones.
  ResetKind(coins.unlockedMints, coins.currentSkinMintIndex);
  ResetKind(coins.unlockedColas, coins.currentColaIndex);
  GameStateEvents::storeUpdateEvent().invoke();
  SetMint(MintVariants::Mint);
  SetCola(ColaVariants::Cola);
  SavePersistence::SaveDataObject(coins);
}

void TestManager::SetDiamonds(int diamonds) {
  SkinRules::SetDiamonds(static_cast<float>(diamonds));
  GameStateEvents::storeUpdateEvent().invoke();
}

// Passes on a selection; no ownership flag is set here.
void TestManager::SetMint(MintVariants mint) { SkinRules::SetMintVariant(mint); }

void TestManager::SetCola(ColaVariants cola) { SkinRules::SetColaVariant(cola); }

void TestManager::UnlockMint(int mint) {
  if (!NamesASkin(mint, "UnlockMint")) return;
  // A grant costs nothing and leaves the unlock counter where it was. With the counter at 0,
  // granting skin 5 still leaves skin 2 as the next one to be bought.
  Own(data.CoinData().unlockedMints, mint);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(data.CoinData());
}

void TestManager::UnlockCola(int cola) {
  if (!NamesASkin(cola, "UnlockCola")) return;
  Own(data.CoinData().unlockedColas, cola);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(data.CoinData());
}

void TestManager::ResetMint() {
  CoinData& coins = data.CoinData();
  ResetKind(coins.unlockedMints, coins.currentSkinMintIndex);
  // The mint selected until now may just have lost its flag, so the selection goes back to the
  // first one.
  SetMint(MintVariants::Mint);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(coins);
}

void TestManager::ResetCola() {
  CoinData& coins = data.CoinData();
  // Touches the cola flags and counter alone; the mints and both balances keep their values.
  ResetKind(coins.unlockedColas, coins.currentColaIndex);
  SetCola(ColaVariants::Cola);
  GameStateEvents::storeUpdateEvent().invoke();
  SavePersistence::SaveDataObject(coins);
}

}  // namespace fizzrun
