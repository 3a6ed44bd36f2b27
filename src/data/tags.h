#pragma once
// The game's tags: the one table of the texts content tags objects with and code tests them by.
// Code names a tag by its constant here, so a misspelt tag does not build; content loads only
// with tags of this table (registerGameComponents hands it to the content loader), so a misspelt
// tag in a file stops the game at load with one line. A new tag is one constant and one entry of
// `all`.
#include <array>
#include <string_view>

#include "platform/core/code_names.h"

namespace fizzrun::tags {

// The platform's own.
inline constexpr std::string_view Untagged = "Untagged";
inline constexpr std::string_view MainCamera = "MainCamera";

// The player, tested by gates, walls, hazards and pickups.
inline constexpr std::string_view Player = "Player";
// The jump trigger, tested by the player and the followers.
inline constexpr std::string_view BombJumpTrigger = "Bomb Jump Trigger";
// The volume before a shape wall.
inline constexpr std::string_view AutopilotTrigger = "AutopilotTrigger";
// The diamond-collecting volume.
inline constexpr std::string_view DiamondTrigger = "Diamond Trigger";
// The slots of the player's crowd.
inline constexpr std::string_view Free = "free";
inline constexpr std::string_view Taken = "taken";
// The shape pick-ups and shape walls, named as the ShapeMode values.
inline constexpr std::string_view Cube = "Cube";
inline constexpr std::string_view Circle = "Circle";
inline constexpr std::string_view Triangle = "Triangle";
// The loading cover.
inline constexpr std::string_view HardLoad = "HARD LOAD";
// The road pieces that cutters cut.
inline constexpr std::string_view RoadGeo = "roadgeo";

inline constexpr std::array all{
    Untagged, MainCamera, Player, BombJumpTrigger, AutopilotTrigger, DiamondTrigger, Free,
    Taken,    Cube,       Circle, Triangle,        HardLoad,         RoadGeo};

static_assert(platform::distinctTexts(all), "every tag has a text of its own");

}  // namespace fizzrun::tags
