#pragma once
// The developer's test panel: in test mode a tester types a level and a diamond balance and
// resets the game to them; commands for the authoring tools grant diamonds and select, unlock and
// reset skins; a few shared values are mirrored for inspection. Test mode is off as shipped; the
// game's --test-mode (the web page's ?test-mode) turns it on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/data.h"
#include "data/game_data_types.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/text_input.h"

namespace fizzrun {

class TestManager : public platform::Component {
 public:
  // The most the typed level and balance may be: the stored counters' bound.
  static constexpr std::int64_t kMostTyped = 1'000'000'000;

  // Settings.
  bool isTestMode = false;
  platform::ObjectRef testModePanel;
  platform::ObjectRef testOptionsPanel;
  platform::Ref<platform::TextInput> panelTestModeLevelLock;  // the shown level, from 1
  platform::Ref<platform::TextInput> panelDiamondLock;

  // Mirrors of the shared blocks, copied late in every frame.
  GameDataTypes::GameState currentGameState = GameDataTypes::GameState::None;
  GameDataTypes::UIPanel activeUIPanel = GameDataTypes::UIPanel::None;
  std::int32_t currentScore = 0;
  bool isPlayerDead = false;
  float forceMult = 0.0f;
  std::int32_t currentBalls = 0;

  // Set by the app from its command line before the scene loads.
  static void LaunchInTestMode(bool on);

  static void describe(platform::Schema<TestManager>& s);
  void onSetUp() override;
  void onLateStep() override;

  // The panel's buttons.
  void ToggleTestPanel();
  void TestReset();

  // The authoring tools' commands (the driver's `call`s).
  void resetGame();
  void SetDiamonds(int diamonds);
  void SetMint(GameDataTypes::MintVariants mint);
  void SetCola(GameDataTypes::ColaVariants cola);
  void UnlockMint(int mint);
  void UnlockCola(int cola);
  void ResetMint();
  void ResetCola();

  // The typed level as cleared levels (the shown number − 1), or nothing with the reason.
  static std::optional<std::int32_t> ReadLevel(std::string_view text, std::string& why);
  // The typed balance, floored and at least 0, or nothing with the reason.
  static std::optional<float> ReadBalance(std::string_view text, std::string& why);

 private:
  bool TestMode() const;
  void TestStuff();

  Data data;
};

}  // namespace fizzrun
