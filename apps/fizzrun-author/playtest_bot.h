#pragma once
// The playtest bot: reads the track of the level in play (gates, shape gates and walls, hazards,
// diamonds, bottle pickups) and steers through it by drags, as a player's finger would: the
// best panel of every gate for the count, the side of a shape gate that the next wall wants,
// clear of every hazard, and every diamond and bottle pickup that costs no balls.
#include <vector>

#include "data/data.h"
#include "platform/core/math.h"
#include "platform/scene/handle.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace fizzrun {

class PickupBehavior;
class DiamondBehavior;

class PlaytestBot {
 public:
  // Reads the pieces under `level`, the root of the level in play.
  explicit PlaytestBot(const platform::Object& level);

  // Queues this frame's drag: a press when the run has just begun, then moves towards the lane
  // the track ahead asks for. Call before each frame of the run.
  void steer();
  // Call after each frame: counts hazard volumes entered and diamonds taken.
  void observe();

  int hazardHits() const { return hazardHits_; }
  int hazardPieces() const { return hazardPieces_; }
  int diamondsOnTrack() const;
  int diamondsTaken() const;

 private:
  // A span of the track across x and along z, as a volume's reach.
  struct Span {
    float minX, maxX, minZ, maxZ;
  };
  struct Gate {
    PickupBehavior* gate;
    float z;
  };
  struct ShapeChoice {
    float z;
    GameDataTypes::ShapeMode left, right;
    float leftX, rightX;
  };
  struct Wall {
    float z;
    GameDataTypes::ShapeMode mode;
  };
  struct Spot {
    float x, z;
    bool isDiamond;  // else a bottle pickup
    // A diamond goes once its flight lands: the handle then reads as none.
    platform::Ref<DiamondBehavior> diamond;
    bool taken = false;
  };
  struct Danger {
    Span span;
    bool inside = false;  // the player was in it last frame
  };

  float wantedX(float z, float x) const;
  // The x nearest `x` outside every hazard near `z` (within the track), `x` itself when clear.
  float clearOfHazards(float z, float x) const;
  bool inHazard(float z, float x, float lead) const;
  // The count a gate's panel gives now, as the gate works it out.
  static int panelCount(const PickupBehavior& gate, int side, int balls);

  std::vector<Gate> gates_;
  std::vector<ShapeChoice> shapeGates_;
  std::vector<Wall> walls_;
  std::vector<Spot> spots_;
  std::vector<Danger> dangers_;
  int hazardPieces_ = 0;
  int hazardHits_ = 0;
  bool pressed_ = false;
  float pointerX_ = 0.0f;
  float pressX_ = 0.0f;
  Data data;
};

}  // namespace fizzrun
