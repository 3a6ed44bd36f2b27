#pragma once
// Where a side-placed piece stands across the track: its local x is the offset to the chosen
// side of the centre line; its height and place along the track stay. Hazards and the bottle
// pickup call it from their PlacePos.
#include "data/game_data_types.h"
#include "platform/scene/node.h"

namespace fizzrun {

void PlaceOnSide(platform::Node& piece, GameDataTypes::LevelPiecePosition piecePosition,
                 float positionOffset);

}  // namespace fizzrun
