#include "playtest_bot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "level/pickup_behavior.h"
#include "pieces/bottle_pickup_behavior.h"
#include "pieces/diamond_behavior.h"
#include "pieces/enemy_behavior.h"
#include "pieces/enemy_trigger_behavior.h"
#include "pieces/fall_obstacle_behavior.h"
#include "pieces/pick_up_shape_behavior.h"
#include "pieces/saw_blade_behavior.h"
#include "pieces/shape_wall_behavior.h"
#include "platform/input/input.h"
#include "platform/physics/shapes.h"
#include "platform/physics/volume.h"
#include "platform/scene/object.h"
#include "run/player_behavior.h"

namespace fizzrun {
namespace {

using GameDataTypes::GameState;
using GameDataTypes::ShapeMode;

// Where the finger rests on the 1080x1920 screen: the middle, below the count.
constexpr float kPressY = 900.0f;
// A finger crosses the screen in about eight frames: the bot's drag never jumps further.
constexpr float kFingerStepShare = 1.0f / 8.0f;
// The player's sphere (0.5) and a hand's width of room beside a hazard.
constexpr float kClearance = 0.65f;
// How far ahead of a hazard the bot is already clear of it, and how long after.
constexpr float kHazardLead = 1.6f;
constexpr float kHazardTrail = 0.6f;
// A diamond is taken only when there is this much track left before the next gate's lane.
constexpr float kSpotGap = 1.0f;
// The track's half width the drag reaches (the player's xMoveCap).
constexpr float kTrackHalf = 2.0f;

float spanX(const platform::Object& o) {
  if (const auto* box = o.getComponent<platform::BoxVolume>())
    return platform::reachOf(box->worldBox()).minX * 0.5f +
           platform::reachOf(box->worldBox()).maxX * 0.5f;
  return o.node().position().x;
}

void eachDescendant(const platform::Object& root, const std::function<void(platform::Object&)>& f) {
  for (platform::Node* child : root.node().children()) {
    f(child->object());
    eachDescendant(child->object(), f);
  }
}

}  // namespace

PlaytestBot::PlaytestBot(const platform::Object& level) {
  auto addDanger = [this](const platform::BoxVolume& box) {
    const platform::Reach r = platform::reachOf(box.worldBox());
    dangers_.push_back({{r.minX, r.maxX, r.minZ, r.maxZ}});
  };
  for (platform::Node* piece : level.node().children())
    if (piece->object().getComponent<EnemyBehavior>() ||
        piece->object().getComponent<SawBladeBehavior>() ||
        piece->object().getComponent<FallObstacleBehavior>())
      ++hazardPieces_;
  eachDescendant(level, [&](platform::Object& o) {
    if (auto* gate = o.getComponent<PickupBehavior>()) {
      const float z = gate->colliders.empty() || !gate->colliders[0]
                          ? o.node().position().z
                          : gate->colliders[0]->node().position().z;
      gates_.push_back({gate, z});
    }
    if (auto* shapes = o.getComponent<PickUpShapeBehavior>())
      shapeGates_.push_back({o.node().position().z, shapes->LeftPart, shapes->RightPart,
                             shapes->LeftObj ? spanX(*shapes->LeftObj) : -1.5f,
                             shapes->RightObj ? spanX(*shapes->RightObj) : 1.5f});
    if (auto* wall = o.getComponent<ShapeWallBehavior>())
      walls_.push_back({o.node().position().z, wall->Mode});
    if (auto* diamond = o.getComponent<DiamondBehavior>()) {
      spots_.push_back({o.node().position().x, o.node().position().z, true, diamond});
    }
    if (o.getComponent<BottlePickupBehavior>())
      spots_.push_back({spanX(o), o.node().position().z, false, nullptr});
    if (o.getComponent<EnemyTriggerBehavior>() || o.getComponent<SawBladeBehavior>() ||
        o.getComponent<FallObstacleBehavior>())
      if (const auto* box = o.getComponent<platform::BoxVolume>()) addDanger(*box);
  });
  auto byZ = [](const auto& a, const auto& b) { return a.z < b.z; };
  std::sort(gates_.begin(), gates_.end(), byZ);
  std::sort(shapeGates_.begin(), shapeGates_.end(), byZ);
  std::sort(walls_.begin(), walls_.end(), byZ);
  std::sort(spots_.begin(), spots_.end(), byZ);
}

int PlaytestBot::diamondsOnTrack() const {
  return static_cast<int>(
      std::count_if(spots_.begin(), spots_.end(), [](const Spot& s) { return s.isDiamond; }));
}

int PlaytestBot::diamondsTaken() const {
  return static_cast<int>(std::count_if(spots_.begin(), spots_.end(),
                                        [](const Spot& s) { return s.isDiamond && s.taken; }));
}

int PlaytestBot::panelCount(const PickupBehavior& gate, int side, int balls) {
  // A panel whose volume is gone (a panel of 0 is hidden) leaves the count as it is.
  if (static_cast<std::size_t>(side) >= gate.colliders.size() || !gate.colliders[side] ||
      !gate.colliders[side]->activeInHierarchy())
    return balls;
  const std::int64_t n = side == 0 ? gate.leftPanelNumber : gate.rightPanelNumber;
  const auto mode = side == 0 ? gate.leftPanelMode : gate.rightPanelMode;
  std::int64_t c = balls;
  if (n < 0)
    c += n;
  else if (mode == PickupBehavior::PartMode::Multiply)
    c *= n;
  else if (mode == PickupBehavior::PartMode::Divide)
    c = n == 0 ? 0 : c / n;
  else
    c += n;
  return static_cast<int>(std::clamp<std::int64_t>(c, 1, 1000));
}

bool PlaytestBot::inHazard(float z, float x, float lead) const {
  return std::any_of(dangers_.begin(), dangers_.end(), [&](const Danger& d) {
    return z >= d.span.minZ - lead && z <= d.span.maxZ + kHazardTrail &&
           x > d.span.minX - kClearance && x < d.span.maxX + kClearance;
  });
}

float PlaytestBot::clearOfHazards(float z, float x) const {
  // Try the wanted x, then ever further to either side, nearest first.
  for (float step = 0.0f; step <= 2.0f * kTrackHalf; step += 0.05f)
    for (const float candidate : {x - step, x + step})
      if (std::abs(candidate) <= kTrackHalf && !inHazard(z, candidate, kHazardLead))
        return candidate;
  return x;
}

float PlaytestBot::wantedX(float z, float x) const {
  const int balls = data.PlayerData().playerBalls;
  // The next choice the track forces: a gate's better panel, or a shape gate's side.
  float nextZ = 1e9f, nextX = x;
  for (const Gate& g : gates_) {
    if (g.gate->hasPickupbeenPickedup || g.z < z - 0.3f) continue;
    const int left = panelCount(*g.gate, 0, balls), right = panelCount(*g.gate, 1, balls);
    const auto laneX = [&](int side) {
      return static_cast<std::size_t>(side) < g.gate->colliders.size() && g.gate->colliders[side]
                 ? g.gate->colliders[side]->node().position().x
                 : (side == 0 ? -1.5f : 1.5f);
    };
    nextZ = g.z;
    // Equal panels: the nearer lane.
    nextX = left > right                                       ? laneX(0)
            : right > left                                     ? laneX(1)
            : std::abs(laneX(0) - x) <= std::abs(laneX(1) - x) ? laneX(0)
                                                               : laneX(1);
    break;
  }
  for (const ShapeChoice& s : shapeGates_) {
    if (s.z < z - 0.3f || s.z > nextZ) continue;
    // The wall after this gate says which shape to take.
    const auto wall =
        std::find_if(walls_.begin(), walls_.end(), [&](const Wall& w) { return w.z > s.z; });
    if (wall == walls_.end()) break;
    if (s.left == wall->mode || s.right == wall->mode) {
      nextZ = s.z;
      nextX = s.left == wall->mode ? s.leftX : s.rightX;
    }
    break;
  }
  // On the way there, a diamond or a bottle pickup that is still to be had.
  for (const Spot& spot : spots_) {
    if (spot.taken || spot.z < z - 0.2f || spot.z > nextZ - kSpotGap) continue;
    if (inHazard(spot.z, spot.x, 0.5f)) continue;
    return spot.x;
  }
  return nextZ < 1e9f ? nextX : 0.0f;
}

void PlaytestBot::steer() {
  if (data.GameStateData().currentState != GameState::Gameplay || !PlayerBehavior::instance) return;
  platform::Input& in = platform::input();
  const float width = static_cast<float>(in.screenWidth());
  const float center = width * 0.5f;
  PlayerBehavior& player = *PlayerBehavior::instance;
  const platform::Vec3 p = player.node().position();
  if (!pressed_) {
    // The drag moves the player from where it stood at the press.
    pointerX_ = center;
    pressX_ = p.x;
    in.queuePress({pointerX_, kPressY});
    pressed_ = true;
    return;
  }
  const float target = clearOfHazards(p.z, std::clamp(wantedX(p.z, p.x), -kTrackHalf, kTrackHalf));
  // The finger's place for that x, moved at most a finger's step a frame.
  const float want = center + (target - pressX_) / player.xMoveMultiplier * width;
  const float step = width * kFingerStepShare;
  float next = pointerX_ + std::clamp(want - pointerX_, -step, step);
  // Never step into a hazard from outside it; from inside, step out.
  const float nextX = pressX_ + (next - center) / width * player.xMoveMultiplier;
  if (inHazard(p.z, nextX, kHazardLead * 0.5f) && !inHazard(p.z, p.x, kHazardLead * 0.5f))
    next = pointerX_;
  if (next != pointerX_) {
    pointerX_ = next;
    in.queueMove({pointerX_, kPressY});
  }
}

void PlaytestBot::observe() {
  for (Spot& spot : spots_)
    if (spot.diamond && spot.diamond->isGoing) spot.taken = true;
  if (!PlayerBehavior::instance) return;
  const platform::Vec3 p = PlayerBehavior::instance->node().position();
  // A bottle pickup is had once the player has passed it in its lane.
  for (Spot& spot : spots_)
    if (!spot.isDiamond && !spot.taken && p.z > spot.z && std::abs(p.x - spot.x) < 1.0f)
      spot.taken = true;
  const float radius = 0.5f;
  for (Danger& d : dangers_) {
    const bool inside = p.x + radius > d.span.minX && p.x - radius < d.span.maxX &&
                        p.z + radius > d.span.minZ && p.z - radius < d.span.maxZ;
    if (inside && !d.inside) ++hazardHits_;
    d.inside = inside;
  }
}

}  // namespace fizzrun
