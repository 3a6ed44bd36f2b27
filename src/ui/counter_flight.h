#pragma once
// A copy of a counter's icon flying across the screen into a rect of a canvas in a third of a
// second: diamonds taken on the track, and the store's and the rewards' diamonds. The copy carries
// the flight: it moves itself every frame and, on arrival, credits what it carries (or not, when
// its diamonds were paid up front), then goes, with the object it came from.
#include <cstdint>

#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {
class Camera;
class RectNode;
}  // namespace platform

namespace fizzrun {

class CounterFlight : public platform::Component {
 public:
  // The flight lasts 1 / kRate seconds.
  static constexpr float kRate = 3.0f;

  // State.
  float lerp = 0.0f;
  platform::Vec3 origPos{0.0f};  // the start on the screen: x, y in pixels, z the depth
  platform::Ref<platform::RectNode> target;
  std::int32_t add = 1;          // diamonds it carries
  bool creditOnArrival = true;   // false: they were credited when the flight began
  platform::ObjectRef source;    // goes with the copy on arrival (the diamond on the track)

  static void describe(platform::Schema<CounterFlight>& s);
  void onStep() override;

  // Starts a flight of a copy of `icon` (its picture at its size) as a child of `target`, from a
  // point on the screen in pixels. The copy is returned; it destroys itself on arrival.
  static CounterFlight& FromPixels(const platform::RectNode& icon, platform::RectNode& target,
                                   platform::Vec3 pixelsAndDepth);
  // The same from a point in the world, where `camera` shows it.
  static CounterFlight& FromWorld(const platform::RectNode& icon, platform::RectNode& target,
                                  const platform::Vec3& world, const platform::Camera& camera);

  // What an arrival credits: `add` diamonds to the balance (announced and saved) and to the
  // level's collected count.
  static void Credit(std::int32_t add);

 private:
  // The copy's place: the start moved towards the target's centre by the share `t`.
  void Place(float t);
  void Arrive();
};

}  // namespace fizzrun
