#pragma once
namespace platform {
// The animator component and the animation asset kind.
void registerAnimationComponents();
}  // namespace platform
