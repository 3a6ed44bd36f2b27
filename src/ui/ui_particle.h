#pragma once
// A small screen particle: it waits `delay` seconds, then covers `lerpSpeed` of the way left to
// its target every frame and vanishes within one unit of it. ShowAround scatters a handful
// about a point.
#include <cstdint>

#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {
class Blueprint;
class Node;
}  // namespace platform

namespace fizzrun {

class UIParticle : public platform::Component {
 public:
  // Gone this close to the target.
  static constexpr float kArrivedWithin = 1.0f;

  // Settings.
  platform::Vec3 targetPosition{0.0f};
  float delay = 0.0f;
  float lerpSpeed = 0.1f;  // share of the remaining way a frame

  // State.
  float _delay = 0.0f;

  static void describe(platform::Schema<UIParticle>& s);
  void onSetUp() override;
  void onStep() override;

  // `count` copies of `particlePrefab` under `parent`, each moved by a random point of the circle
  // of `radius`, heading for `targetPos` after 0.5 to 0.8 seconds.
  static void ShowAround(const platform::Blueprint& particlePrefab, platform::Node& parent,
                         const platform::Vec3& targetPos, std::int32_t count, float radius);
};

}  // namespace fizzrun
