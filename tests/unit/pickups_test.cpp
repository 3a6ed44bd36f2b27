// Bottle pickups and diamonds on a small track of their own (fixtures/content/pickups): what the
// player's volumes set off, what a diamond credits and when, the flight to a counter, and the
// bottle's skins and pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "counting_store.h"
#include "fixture_levels.h"
#include "data/data.h"
#include "data/game_state_events.h"
#include "game/game_components.h"
#include "game_scene_support.h"
#include "loop_support.h"
#include "pieces/bottle_pickup_behavior.h"
#include "pieces/diamond_behavior.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/volume.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_system.h"
#include "ui/counter_flight.h"

namespace fizzrun_test {
namespace {

using fizzrun::BottlePickupBehavior;
using fizzrun::CounterFlight;
using fizzrun::DiamondBehavior;
using fizzrun::GameDataTypes::ColaVariants;
using platform::Vec3;

class PickupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    store = installCountingStore();
    platform::registerPlatformComponents();
    fizzrun::registerGameComponents();
    data.CoinData() = fizzrun::CoinData{};
    data.EffectData() = fizzrun::EffectData{};
    content = std::make_unique<platform::ContentLoader>(std::string(FIZZRUN_TEST_FIXTURES) +
                                                        "/content/pickups");
    loop.addBeforeFrame([] { platform::input().beginFrame(); });
    platform::physics().install(loop);
    platform::ui().install(loop);
    platform::input().setScreenSize(1080, 1920);
    content->attach(loop.scene());
    loop.scene().load();
    frames(2);
    platform::haptics().takeRecent();
    platform::log::takeRecent();
  }
  void TearDown() override {
    platform::physics().setLayerMatrix(platform::LayerMatrix());
    data.CoinData() = fizzrun::CoinData{};
    data.EffectData() = fizzrun::EffectData{};
    platform::installKeyValueStore(platform::makeMemoryStore());
    platform::log::setEcho(true);
  }

  void frames(int n) { runFrames(loop, n); }
  platform::Object* find(const std::string& path) { return loop.scene().find(path); }
  platform::Object& object(const std::string& path) {
    platform::Object* o = find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // The runner stands at z and stays a few frames, so the fixed steps see it there.
  void runnerAt(float z) {
    object("Runner").node().setPosition(Vec3(0.0f, 0.5f, z));
    frames(4);
  }
  platform::RectNode& rect(const std::string& path) {
    return *object(path).getComponent<platform::RectNode>();
  }
  const platform::Camera& camera() {
    return *object("Main Camera").getComponent<platform::Camera>();
  }

  fizzrun::Data data;
  CountingStore* store = nullptr;
  std::unique_ptr<platform::ContentLoader> content;
  platform::FrameLoop loop;
};

TEST_F(PickupsTest, TheBottlePickupShowsTheAnnouncedSkinOnly) {
  BottlePickupBehavior& pickup = *object("Bottle Pickup").getComponent<BottlePickupBehavior>();
  EXPECT_FLOAT_EQ(pickup.node().localPosition().x, 1.47f);  // placed on the right
  platform::Node& skins = *pickup.colaBottle;
  const auto shown = [&] {
    std::vector<int> out;
    for (int i = 0; i < skins.childCount(); ++i)
      if (skins.child(i)->object().activeSelf()) out.push_back(i);
    return out;
  };
  fizzrun::GameStateEvents::colaChangedEvent().invoke(ColaVariants::Orange);  // skin 2
  EXPECT_EQ(shown(), std::vector<int>{1});
  fizzrun::GameStateEvents::colaChangedEvent().invoke(ColaVariants::Tangerine);
  EXPECT_EQ(shown(), std::vector<int>{8});
  // A value with no look of its own (None, or past the last skin) hides them all, and says so.
  for (const int skin : {0, 10, -1, 2147483647}) {
    SCOPED_TRACE(skin);
    pickup.ChangeCola(static_cast<ColaVariants>(skin));
    EXPECT_EQ(shown(), std::vector<int>{});
    const auto lines = platform::log::takeRecent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
      return l.text.find("no look for bottle skin") != std::string::npos;
    }));
  }
}

TEST_F(PickupsTest, PassingTheBottleSpraysOncePulsesOnceAndRestsAtItsScale) {
  BottlePickupBehavior& pickup = *object("Bottle Pickup").getComponent<BottlePickupBehavior>();
  platform::ParticleSystem& jet =
      *object("Bottle Pickup/Fizz/Jet").getComponent<platform::ParticleSystem>();
  platform::Node& bottle = *pickup.bottle;
  const Vec3 orig = bottle.localScale();
  ASSERT_EQ(pickup.origScale, orig);
  object("Runner").node().setPosition(Vec3(0.0f, 0.5f, 20.0f));
  // Frame by frame until the pulse is back at rest: a quarter of a second out at bopSpeed 4, a
  // quarter back.
  float widest = 0.0f;
  int pulseFrames = 0;
  bool started = false;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float x = bottle.localScale().x;
    widest = std::max(widest, x);
    if (x != orig.x) started = true;
    if (started && x == orig.x) break;
    if (started) ++pulseFrames;
  }
  EXPECT_TRUE(jet.isPlaying);
  EXPECT_TRUE(data.EffectData().acDiamondSoda);
  EXPECT_FALSE(object("Bottle Pickup").getComponent<platform::Volume>()->enabled);
  EXPECT_NEAR(widest, pickup.bopScale.x, 0.02f);
  EXPECT_GE(pulseFrames, 28);
  EXPECT_LE(pulseFrames, 33);
  EXPECT_EQ(bottle.localScale(), orig);  // exactly, not nearly

  // Passed a second time: no spray, no sound, no pulse.
  jet.Stop();
  data.EffectData().acDiamondSoda = false;
  runnerAt(0.0f);
  runnerAt(20.0f);
  frames(10);
  EXPECT_FALSE(jet.isPlaying);
  EXPECT_FALSE(data.EffectData().acDiamondSoda);
  EXPECT_EQ(bottle.localScale(), orig);
}

TEST_F(PickupsTest, AFlightCarriesACopyOfTheIconToItsTargetAndCreditsOnArrival) {
  platform::RectNode& icon = rect("Screen Canvas/Counter");
  platform::RectNode& target = rect("Screen Canvas/Gift Counter");
  data.CoinData().current_diamonds = 10;
  data.CoinData().diamondCollectedPerLevel = 1;
  platform::Object& source = object("Gift Diamond");
  const Vec3 world = source.node().position();
  CounterFlight& flight = CounterFlight::FromWorld(icon, target, world, camera());
  flight.add = 5;
  flight.source = &source;
  platform::Object& copy = flight.object();
  EXPECT_EQ(copy.node().parent(), &target.node());
  EXPECT_EQ(copy.node().childCount(), 0);  // the icon alone, without what hangs under it
  ASSERT_NE(copy.getComponent<platform::Image>(), nullptr);
  EXPECT_EQ(copy.getComponent<platform::Image>()->picture.get(),
            icon.object().getComponent<platform::Image>()->picture.get());
  platform::ui().layout();
  const platform::RectNode& copyRect = *copy.getComponent<platform::RectNode>();
  // It starts where the diamond shows on the screen, at the icon's size.
  const Vec3 start = camera().worldToScreenPoint(world);
  EXPECT_NEAR(copyRect.screenRect().centre().x, start.x, 0.5f);
  EXPECT_NEAR(copyRect.screenRect().centre().y, start.y, 0.5f);
  EXPECT_NEAR(copyRect.screenRect().width(), icon.screenRect().width(), 0.5f);

  const platform::ObjectRef copyRef = copy.ref();
  const auto left = [&] {
    return glm::distance(copyRect.screenRect().centre(), target.screenRect().centre());
  };
  const float across = left();
  float nearest = across;
  int flightFrames = 0;
  bool closing = true;
  while (copyRef && flightFrames < 60) {
    frames(1);
    ++flightFrames;
    if (!copyRef) break;
    closing = closing && left() <= nearest;
    nearest = std::min(nearest, left());
  }
  EXPECT_FALSE(copyRef);
  EXPECT_FALSE(find("Gift Diamond"));  // it went with the copy
  EXPECT_GE(flightFrames, 20);         // a third of a second at 60 frames
  EXPECT_LE(flightFrames, 22);
  // Every frame nearer; the last one drawn is the easing's last few hundredths short.
  EXPECT_TRUE(closing);
  EXPECT_LT(nearest, across * 0.05f);
  EXPECT_EQ(data.CoinData().current_diamonds, 15.0f);
  EXPECT_EQ(data.CoinData().diamondCollectedPerLevel, 6.0f);
  EXPECT_EQ(store->writes["CoinData"], 1);
}

TEST_F(PickupsTest, AFlightOfDiamondsPaidUpFrontCreditsNothing) {
  data.CoinData().current_diamonds = 10;
  CounterFlight& flight = CounterFlight::FromPixels(
      rect("Screen Canvas/Counter"), rect("Screen Canvas/Gift Counter"), Vec3(540, 960, 0));
  flight.add = 50;
  flight.creditOnArrival = false;
  const platform::ObjectRef copy = flight.object().ref();
  frames(30);
  EXPECT_FALSE(copy);
  EXPECT_EQ(data.CoinData().current_diamonds, 10.0f);
  EXPECT_EQ(data.CoinData().diamondCollectedPerLevel, 0.0f);
  EXPECT_EQ(store->writes["CoinData"], 0);
}

TEST_F(PickupsTest, TwoDiamondsTakenInOneFrameAddTwo) {
  data.CoinData().current_diamonds = 3;
  runnerAt(10.0f);
  frames(30);
  EXPECT_EQ(data.CoinData().current_diamonds, 5.0f);
  EXPECT_EQ(data.CoinData().diamondCollectedPerLevel, 2.0f);
  EXPECT_FALSE(find("Diamond A"));
  EXPECT_FALSE(find("Diamond B"));
  EXPECT_TRUE(data.EffectData().acDiamond);
  const auto felt = platform::haptics().takeRecent();
  EXPECT_EQ(std::count_if(felt.begin(), felt.end(),
                          [](const auto& h) { return h.impact == platform::HapticImpact::Medium; }),
            2);
}

TEST_F(PickupsTest, ASecondFireDoesNothing) {
  DiamondBehavior& diamond = *object("Gift Diamond").getComponent<DiamondBehavior>();
  platform::RectNode& target = rect("Screen Canvas/Gift Counter");
  diamond.Fire(&target, 5);
  diamond.Fire(&target, 5);
  diamond.Fire(nullptr, -1);
  EXPECT_TRUE(diamond.isGoing);
  EXPECT_EQ(diamond.explicitAdd, 5);
  // Off the track at once: no mesh shows, nothing more is taken.
  EXPECT_FALSE(diamond.object().getComponentInChildren<platform::MeshRenderer>()->enabled);
  EXPECT_FALSE(diamond.object().getComponent<platform::Volume>()->enabled);
  frames(30);
  EXPECT_EQ(data.CoinData().current_diamonds, 5.0f);
  EXPECT_EQ(data.CoinData().diamondCollectedPerLevel, 5.0f);
  std::vector<CounterFlight*> flights;
  object("Screen Canvas").getComponentsInChildren(flights);
  EXPECT_TRUE(flights.empty());
}

// In the game scene a diamond flies to the gameplay screen's counter: fired three times, it sends
// one copy of the counter's icon, which lands and counts once. The fixture's first level has
// diamonds before its first gate.
TEST(DiamondInTheGame, FiredTwiceFliesOneCopyToTheCounter) {
  const FixtureLevelsContent content;
  GameScene game(11, content.path());
  game.load();
  ASSERT_TRUE(game.until(fizzrun::GameDataTypes::GameState::MainMenu));
  game.data.CoinData().current_diamonds = 0;
  DiamondBehavior& diamond = *game.find("Level 1/Gate 1/Diamond 1").getComponent<DiamondBehavior>();
  platform::Object& icon = game.find("Screen Canvas/Safe Area/Ingame Panel/Diamonds/Diamond Icon");
  const int childrenBefore = icon.node().childCount();
  diamond.Fire(nullptr, -1);
  diamond.Fire(nullptr, -1);
  diamond.Fire(nullptr, 7);
  ASSERT_TRUE(diamond.spawnedDiamondUI);
  EXPECT_EQ(icon.node().childCount(), childrenBefore + 1);
  EXPECT_EQ(diamond.spawnedDiamondUI->node().parent(), &icon.node());
  EXPECT_EQ(diamond.spawnedDiamondUI->getComponent<CounterFlight>()->add, 1);
  const platform::ObjectRef copy = diamond.spawnedDiamondUI;
  game.frames(30);
  EXPECT_FALSE(copy);
  EXPECT_EQ(icon.node().childCount(), childrenBefore);
  EXPECT_EQ(game.data.CoinData().current_diamonds, 1.0f);
  EXPECT_FALSE(game.exists("Level 1/Gate 1/Diamond 1"));
}

}  // namespace
}  // namespace fizzrun_test
