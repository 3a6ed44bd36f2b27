/*
 * Overwrites the local x instead of adding to it, so repeating a call does not shift the piece
 * further.
 */
#include "level/side_placement.h"

namespace fizzrun {

void PlacePos(platform::Node& piece, GameDataTypes::LevelPiecePosition piecePosition,
              float positionOffset) {
  platform::Vec3 p = piece.localPosition();
  p.x = piecePosition == GameDataTypes::LevelPiecePosition::Left ? -positionOffset : positionOffset;
  piece.setLocalPosition(p);
}

}  // namespace fizzrun
