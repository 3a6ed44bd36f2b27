#pragma once
// The root of a level template; its direct children are the track pieces in track order. At run
// time it only carries values for others: where the run starts, and the largest ball count the
// level's gates allow. Its layout and count are authoring work (fizzrun-author layout).
#include <cstdint>

#include "level/pickup_behavior.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class LevelBehvaior : public platform::Component {
 public:
  // Where the layout puts the last piece, just before the jump trigger.
  static constexpr float kLastPieceZ = 31.0f;
  // The ball the player starts with: no level reaches fewer.
  static constexpr std::int32_t kFewestReachable = 1;

  std::int32_t maxPossibleBalls = kFewestReachable;
  platform::NodeRef playerStart;
  float spacingAmount = 8.0f;

  static void describe(platform::Schema<LevelBehvaior>& s);

  // Spaces the pieces along z, then counts.
  void LayoutTheLevel();
  // The layout's first half: the last piece at kLastPieceZ, each earlier one spacingAmount
  // nearer the start; x and y stay.
  void SpacePieces();
  // Stores the count the gates allow, met in order of distance from the start marker. True when
  // the count went past the 32-bit range, or ended below kFewestReachable, and was held there.
  bool CalcmaxPossibleBalls();
  // One gate: the count becomes the better of the gate's two panels, unbounded but held within
  // 32 bits. True when it had to be held.
  static bool GetBiggestScoreFromPair(std::int32_t& currentPlayerAmount,
                                      const PickupBehavior& currentPickup);
  // The gate a piece counts with: its own, or that of the first (else the second) of exactly two
  // children. Null for every other piece.
  static const PickupBehavior* CountedGate(const platform::Node& piece);
};

}  // namespace fizzrun
