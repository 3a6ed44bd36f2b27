#include "level/level_behvaior.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace fizzrun {
namespace {

std::int64_t panelValue(std::int64_t count, PickupBehavior::PartMode mode, std::int64_t number) {
  using Mode = PickupBehavior::PartMode;
  // A zero panel keeps the count; a negative one subtracts, whatever its mode.
  if (number <= 0) return count + number;
  if (mode == Mode::Multiply) return count * number;
  if (mode == Mode::Divide) return count / number;
  return count + number;
}

}  // namespace

void LevelBehvaior::describe(platform::Schema<LevelBehvaior>& s) {
  // The fizz measures the balls kept against it; a stored count below 1 is no count at all.
  s.setting("maxPossibleBalls", &LevelBehvaior::maxPossibleBalls,
            platform::Bound::atLeast(kFewestReachable));
  s.setting("playerStart", &LevelBehvaior::playerStart);
  s.setting("spacingAmount", &LevelBehvaior::spacingAmount);
  s.operation("LayoutTheLevel", &LevelBehvaior::LayoutTheLevel);
}

void LevelBehvaior::LayoutTheLevel() {
  SpacePieces();
  CalcmaxPossibleBalls();
}

void LevelBehvaior::SpacePieces() {
  const std::vector<platform::Node*>& pieces = node().children();
  const int n = static_cast<int>(pieces.size());
  for (int i = n - 1; i >= 0; --i) {
    platform::Node& piece = *pieces[static_cast<std::size_t>(i)];
    platform::Vec3 p = piece.position();
    p.z = kLastPieceZ - spacingAmount * static_cast<float>(n - 1 - i);
    piece.setPosition(p);
  }
}

const PickupBehavior* LevelBehvaior::CountedGate(const platform::Node& piece) {
  if (const PickupBehavior* own = piece.object().getComponent<PickupBehavior>()) return own;
  if (piece.childCount() != 2) return nullptr;
  if (const PickupBehavior* first = piece.child(0)->object().getComponent<PickupBehavior>())
    return first;
  return piece.child(1)->object().getComponent<PickupBehavior>();
}

bool LevelBehvaior::GetBiggestScoreFromPair(std::int32_t& currentPlayerAmount,
                                            const PickupBehavior& currentPickup) {
  // In 64 bits, so a big panel number cannot overflow; the result is then held within 32.
  const std::int64_t left =
      panelValue(currentPlayerAmount, currentPickup.leftPanelMode, currentPickup.leftPanelNumber);
  const std::int64_t right =
      panelValue(currentPlayerAmount, currentPickup.rightPanelMode, currentPickup.rightPanelNumber);
  const std::int64_t best = std::max(left, right);
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  currentPlayerAmount = static_cast<std::int32_t>(std::clamp(best, lowest, highest));
  return best < lowest || best > highest;
}

bool LevelBehvaior::CalcmaxPossibleBalls() {
  std::vector<platform::Node*> pieces = node().children();
  if (playerStart) {
    const platform::Vec3 start = playerStart->position();
    std::stable_sort(pieces.begin(), pieces.end(), [start](platform::Node* a, platform::Node* b) {
      return platform::distance(start, a->position()) < platform::distance(start, b->position());
    });
  }
  std::int32_t count = 1;  // the ball the player carries from the start
  bool saturated = false;
  for (const platform::Node* piece : pieces)
    if (const PickupBehavior* gate = CountedGate(*piece))
      saturated = GetBiggestScoreFromPair(count, *gate) || saturated;
  // Gates may take the count below the start's one ball on the way; a stored count below it is
  // refused at load, so it ends held there.
  if (count < kFewestReachable) {
    count = kFewestReachable;
    saturated = true;
  }
  maxPossibleBalls = count;
  return saturated;
}

}  // namespace fizzrun
