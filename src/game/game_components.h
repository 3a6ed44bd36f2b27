#pragma once
// Every component type of the game, by the name content uses. Called once at start, before
// content loads.

namespace fizzrun {

void registerGameComponents();

}  // namespace fizzrun
