#pragma once
// Whether the game runs inside the authoring tool rather than as an installed game. The game
// binary never does; the authoring tool and tests say so.
namespace platform {

bool runsInAuthoringTool();
void setRunsInAuthoringTool(bool inside);

}  // namespace platform
