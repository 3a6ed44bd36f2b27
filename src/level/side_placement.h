#pragma once
// Where a side-placed piece stands across the track: its local x is the offset to the chosen
// side of the centre line; its height and place along the track stay. Hazards and the bottle
// pickup call it on their own node, when their settings are edited and once more in play.
#include "data/game_data_types.h"
#include "platform/scene/node.h"

namespace fizzrun {

void PlacePos(platform::Node& piece, GameDataTypes::LevelPiecePosition piecePosition,
              float positionOffset);

}  // namespace fizzrun
