#pragma once
// The rules for skins and balances: the setters that announce a change on the four events and
// save CoinData, the announcement of the stored state, and the four unlocks. They sit beside the
// blocks and the events so the run, the screens and the state machine all reach down to them;
// GameStateManager's operations of the same names (the ones the scene binds) hand their work here.
#include "data/game_data_types.h"

namespace fizzrun {

struct SkinRules {
  // Real skins of a kind run 1..9; an unlock takes the skin after the counter's, counter + 2.
  static constexpr int kSkinsPerKind = 9;

  static void SetDiamonds(float diamonds);
  // Sets and announces the balance, leaving CoinData's save to the caller, who saves it in one
  // batch with what changed beside it (a cleared level's advance and its reward).
  static void SetDiamondsUnsaved(float diamonds);
  static void SetProgressDiamonds(float diamonds);
  // A number that names no skin (None among them) changes nothing and says so in one line.
  static void SetMintVariant(GameDataTypes::MintVariants mint);
  static void SetColaVariant(GameDataTypes::ColaVariants cola);
  // Announces the stored skins and the diamond balance, as if each had just been set.
  static void SetDefaults();

  // The price of one unlock: the state machine's diamondUnlockPrice, shared while it lives, so
  // the store and the progress panels below it read the price the unlocks take; 0 without one.
  static float UnlockPrice();
  static void ShareUnlockPrice(const float* price);

  // Each buys the skin after the kind's counter for `price` from its balance: the diamonds, or
  // the progress balance for the progress skins. Short of the price, or with every skin of the
  // kind owned, nothing happens.
  static void UnlockMintSkin(float price);
  static void UnlockColaSkin(float price);
  static void UnlockMintProgressSkin(float price);
  static void UnlockColaProgressSkin(float price);
};

}  // namespace fizzrun
