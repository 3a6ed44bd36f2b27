#pragma once
// The component types the platform itself provides (renderers, cameras, widgets, sources...), by
// the names content uses. Called once at start, before the game's own and before content loads.

namespace platform {

void registerPlatformComponents();

}  // namespace platform
