#pragma once
// The screen flow: once per change of the game state it hides every panel and shows the ones of
// the new state; game over and level clear come after a delay that lets the fizz have its show,
// with the win or the failure reported and the level counters advanced. It keeps the diamond
// counters current and draws the level strip, the block of five levels with the gift on the last.
// Its halves live in files of their own: the screen flow (screen_flow.cpp), the level strip
// (level_strip.cpp) and the skin store's view (store_view.cpp).
#include <vector>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/picture/picture.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "ui/shine_behavior.h"

namespace fizzrun {

// One slot of the level strip for L levels cleared: the number it shows (0: none, the gift's
// slot) and its picture. The numbers run past the largest count of levels cleared.
struct LevelStripSlot {
  enum class Look { Active, Finished, Incoming, Gift };
  long long number = 0;
  Look look = Look::Incoming;
};
LevelStripSlot levelStripSlot(int levelsCleared, int slot, int slotCount);

class UIManager : public platform::Component {
 public:
  static UIManager* instance;

  // Settings: the screen flow.
  float gameOverDelay = 0.0f;
  std::vector<platform::ObjectRef> confetti;
  std::vector<platform::Ref<platform::Text>> diamondCurrentAmount;
  platform::Ref<platform::RectNode> gameplayDiamondTransform;
  // The level strip, left to right; each image's first child is its number.
  std::vector<platform::Ref<platform::Image>> levels;
  platform::AssetRef<platform::Picture> activeLevel;
  platform::AssetRef<platform::Picture> finishedLevel;
  platform::AssetRef<platform::Picture> incomingLevel;
  platform::AssetRef<platform::Picture> giftLevel;
  // Held for the scene's controls; the manager's own logic leaves them alone.
  platform::Ref<platform::Button> nextLevelButton;
  platform::Ref<platform::Button> getPrizeButton;

  // Settings: the skin store (store_view.cpp).
  platform::ObjectRef mintPanel;
  platform::ObjectRef colaPanel;
  std::vector<platform::Ref<platform::Button>> mintStoreButtons;
  std::vector<platform::Ref<platform::Button>> colaStoreButtons;
  platform::Ref<platform::Button> mintUnlockButton;
  platform::Ref<platform::Button> colaUnlockButton;
  platform::Ref<platform::Image> mintShow;
  platform::Ref<platform::Image> colaShow;
  platform::AssetRef<platform::Picture> storeSelected;
  platform::AssetRef<platform::Picture> storeUnlocked;
  platform::AssetRef<platform::Picture> storeLocked;
  std::vector<platform::AssetRef<platform::Picture>> mints;
  std::vector<platform::AssetRef<platform::Picture>> colas;
  platform::Ref<ShineBehavior> shinne;

  // The state the previous late step saw.
  GameDataTypes::GameState lastState = GameDataTypes::GameState::None;

  static void describe(platform::Schema<UIManager>& s);
  void onCreate() override;
  void onSetUp() override;
  void onLateStep() override;
  void onDestroy() override;

  void SetPanel(GameDataTypes::UIPanel panel);
  platform::Object* GetUIPanel(GameDataTypes::UIPanel panel) const;
  void Renew();
  void SetNextFalse();
  void UpdateDiamonds(float diamonds);

  // The skin store (store_view.cpp).
  void UpdateStoreUI();
  void SetIsMint(bool isMint);
  void ShineMint(GameDataTypes::MintVariants variant);
  void ShineCola(GameDataTypes::ColaVariants variant);
  const platform::Picture* GetMintImage() const;
  const platform::Picture* GetColaImage() const;

  // How long the game-over and level-clear panels wait for a run that ended with this kept share.
  float panelDelay(float forceMult) const;

 private:
  // The screen flow (screen_flow.cpp).
  void ShowPanel(GameDataTypes::UIPanel panel);
  platform::Routine delayedGameOver();
  platform::Routine delayedLevelClear();
  bool isFizzRising() const;

  // The level strip (level_strip.cpp).
  void DrawLevelStrip();

  // The skin store (store_view.cpp).
  void Shine(const std::vector<platform::Ref<platform::Button>>& buttons, int variant);
  // The skins each kind owned at the last redraw (bit k: skin k), so the one an unlock adds
  // shines; -1 before the first redraw.
  int shownMints_ = -1;
  int shownColas_ = -1;

  Data data;
};

}  // namespace fizzrun
