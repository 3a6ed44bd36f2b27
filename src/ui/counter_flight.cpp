/*
 * Builds a copy of an icon under its target and lets it fly there by its own steps. A start in the
 * world is first turned into pixels, then both kinds of start share one path that creates the copy
 * and places it. Each step eases it closer, and arrival pays what is due and removes the objects.
 * The start stays in screen pixels and is converted to the target's units at every placing.
 */
#include "ui/counter_flight.h"

#include "data/skin_rules.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"

namespace fizzrun {
namespace {

// Target units per pixel along each axis, as the latest layout placed the target. A target not
// laid out yet counts its units as pixels.
platform::Vec2 unitsPerPixel(const platform::RectNode& target) {
  const platform::Vec2 units = target.rect().size();
  const platform::Vec2 pixels = target.screenRect().size();
  // A target 200 units wide that covers 100 pixels gives 2 units per pixel; the test for 0 avoids
  // dividing by an empty side.
  return {pixels.x != 0.0f ? units.x / pixels.x : 1.0f, pixels.y != 0.0f ? units.y / pixels.y : 1.0f};
}

void copyPicture(const platform::Object& icon, platform::Object& copy) {
  const platform::Image* from = icon.getComponent<platform::Image>();
  // An icon without an image gives a copy without one, which still flies and credits.
  if (!from) return;
  platform::Image& to = copy.addComponent<platform::Image>();
  to.picture = from->picture;
  to.color = from->color;
  to.fillMethod = from->fillMethod;
  to.fillOrigin = from->fillOrigin;
  to.fillAmount = from->fillAmount;
  to.clockwise = from->clockwise;
}

}  // namespace

void CounterFlight::describe(platform::Schema<CounterFlight>& s) {
  s.state("lerp", &CounterFlight::lerp);
  s.state("origPos", &CounterFlight::origPos);
  s.state("target", &CounterFlight::target);
  s.state("add", &CounterFlight::add);
  s.state("creditOnArrival", &CounterFlight::creditOnArrival);
  s.state("source", &CounterFlight::source);
}

CounterFlight& CounterFlight::FromPixels(const platform::RectNode& icon, platform::RectNode& target,
                                         platform::Vec3 pixelsAndDepth) {
  platform::Object& copy =
      target.object().scene().createObject(icon.object().name(), &target.node());
  // Centred on the target, at the icon's size on the screen.
  platform::RectNode& rect = copy.addComponent<platform::RectNode>();
  rect.setAnchors(platform::Vec2(0.5f));
  rect.setPivot(platform::Vec2(0.5f));
  // The size is a child's size in the target's units, so an icon 40 pixels wide at 2 units per
  // pixel becomes 80 units.
  rect.setSizeDelta(icon.screenRect().size() * unitsPerPixel(target));
  copyPicture(icon.object(), copy);
  CounterFlight& flight = copy.addComponent<CounterFlight>();
  flight.origPos = pixelsAndDepth;
  flight.target = platform::Ref<platform::RectNode>(&target);
  // Needs the start and target set just above; it puts the copy at its start at once instead of
  // leaving it on the target's centre until the first step.
  flight.Place(0.0f);
  return flight;
}

CounterFlight& CounterFlight::FromWorld(const platform::RectNode& icon, platform::RectNode& target,
                                        const platform::Vec3& world,
                                        const platform::Camera& camera) {
  return FromPixels(icon, target, camera.worldToScreenPoint(world));
}

void CounterFlight::Place(float t) {
  platform::RectNode* rect = object().getComponent<platform::RectNode>();
  if (!rect || !target) return;
  const platform::Vec2 start(origPos.x, origPos.y);
  const platform::Vec2 fromCentre = start - target->screenRect().centre();
  // Measured afresh from the target's present rect, so the flight still ends on a target that
  // moves. A start 300 pixels to the right, at 2 units per pixel, is 300 units away at t = 0.5 and
  // 0 at t = 1.
  rect->setAnchoredPosition(fromCentre * unitsPerPixel(*target) * (1.0f - t));
}

void CounterFlight::onStep() {
  // The easing starts and ends slowly: a progress of 0.25 has covered only about 0.16 of the way.
  Place(platform::clamp01(platform::smoothStep(0.0f, 1.0f, lerp)));
  lerp += platform::time().deltaTime * kRate;
  if (lerp > 1.0f) Arrive();
}

void CounterFlight::Credit(std::int32_t add) {
  CoinData& coins = Data().CoinData();
  // SetDiamonds takes the new balance, not the increase, so the present balance is added in here.
  SkinRules::SetDiamonds(coins.current_diamonds + static_cast<float>(add));
  coins.diamondCollectedPerLevel += static_cast<float>(add);
}

void CounterFlight::Arrive() {
  // A flight whose diamonds were paid at the start must skip this, or they would be paid twice.
  if (creditOnArrival) Credit(add);
  platform::Scene& scene = object().scene();
  // The source is optional, and a flight without one removes only its own copy.
  if (source) scene.destroy(*source);
  scene.destroy(object());
}

}  // namespace fizzrun
