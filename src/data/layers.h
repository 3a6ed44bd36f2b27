#pragma once
// The game's physics layers: the one table of the numbers content puts its objects on and the
// names project.json's layer matrix gives them. Code names a layer by its constant here, so a
// misspelt layer does not build; the matrix is checked against the table at load, so a layer of
// the game that the matrix names at another number stops the game with one line. A new layer is
// one constant and one entry of `all`.
#include <array>
#include <string>
#include <string_view>

#include "platform/content/json_text.h"

namespace fizzrun {

struct GameLayer {
  std::string_view name;
  int number;
};

namespace layers {

// Layer 0, "Default", is the platform's: the road pieces stand on it.
// The player's ball and its jump trigger volume; meets the pieces and the jump trigger.
inline constexpr GameLayer Player{"Player", 8};
// Gates, hazards and pickups on the track.
inline constexpr GameLayer Pieces{"Pieces", 9};
// The follower balls, which meet only the jump trigger.
inline constexpr GameLayer Crowd{"Crowd", 10};
inline constexpr GameLayer Jump{"Jump", 11};
// The road cutters, which meet only the road on Default.
inline constexpr GameLayer Cutter{"Cutter", 12};
// The fizz head and the goal-multiplier zones it passes.
inline constexpr GameLayer Fizz{"Fizz", 13};
inline constexpr GameLayer Goal{"Goal", 14};
// The shape gates' pick-ups, which the player's ball meets and its ShapeBehavior counts; the
// shape walls, which the ball and the player's shapes meet; and those shapes.
inline constexpr GameLayer ShapePickup{"ShapePickup", 15};
inline constexpr GameLayer ShapeWall{"ShapeWall", 16};
inline constexpr GameLayer Shape{"Shape", 17};

inline constexpr std::array all{Player, Pieces, Crowd,       Jump,      Cutter,
                                Fizz,   Goal,   ShapePickup, ShapeWall, Shape};

}  // namespace layers

// Reads project.json's "layerCollisions" member (null when it is left out): each of the game's
// layers that it names must stand at the game's number. Layers of other names are content's own.
// Throws ContentError naming `file` and the field.
void checkProjectLayers(const platform::Json* member, const std::string& file);

}  // namespace fizzrun
