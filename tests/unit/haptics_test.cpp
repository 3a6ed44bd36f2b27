// Haptics: the three impact presets, recorded in order with their frames whether or not anything
// shook; what a rumble backend is asked for; a game controller rumbling through SDL (a virtual
// controller stands in for a real one); and the requests as the game binary's dump lists them.
#include "platform/services/haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "audio_support.h"
#include "loop_support.h"
#include "platform/content/json_number.h"
#include "platform/window/rumble_sdl.h"
#include "sound_scenario.h"

using namespace platform;
using namespace fizzrun_test;

namespace {

// Setting a backend hands it over, so the fake logs into a vector the test owns; the log can still
// be read after the fake has been replaced.
struct FakeRumble : RumbleBackend {
  explicit FakeRumble(std::vector<Rumble>& asked, bool attached)
      : asked(asked), attached(attached) {}
  // The request is logged before the answer, so a backend with no controller attached still shows
  // that it was asked.
  bool rumble(const Rumble& r) override {
    asked.push_back(r);
    return attached;
  }
  std::vector<Rumble>& asked;
  bool attached;
};

// All tests share the one haptics() object. Requests left by an earlier test are drained first,
// and the backend is dropped afterwards because a fake refers to a vector local to the test body,
// which later impacts must not reach.
struct HapticsTest : ::testing::Test {
  void SetUp() override { haptics().takeRecent(); }
  void TearDown() override { haptics().setRumbleBackend(nullptr); }
};

TEST_F(HapticsTest, RequestsAreRecordedInOrderWithTheirFramesFeltOrNot) {
  FrameLoop loop;
  runFrames(loop, 2);
  // No backend is set yet, so these two are recorded as not felt and never reach `asked`. Two
  // frames have run, hence frame 2; three more make it 5 for the later pair.
  haptics().impact(HapticImpact::Light);
  haptics().impact(HapticImpact::Heavy);
  runFrames(loop, 3);
  std::vector<Rumble> asked;
  haptics().setRumbleBackend(std::make_unique<FakeRumble>(asked, true));
  haptics().impact(HapticImpact::Medium);
  // The second fake shares the first one's vector, so `asked` ends with one entry from each, 2 in
  // all, though only the first reports the rumble as felt.
  haptics().setRumbleBackend(std::make_unique<FakeRumble>(asked, false));
  haptics().impact(HapticImpact::Light);

  struct Expected {
    int frame;
    HapticImpact impact;
    bool felt;
  };
  const Expected expected[] = {{2, HapticImpact::Light, false},
                               {2, HapticImpact::Heavy, false},
                               {5, HapticImpact::Medium, true},
                               {5, HapticImpact::Light, false}};  // no controller attached
  const std::vector<HapticRequest> recorded = haptics().takeRecent();
  // The loop indexes `expected` by the recorded count, so a mismatch has to end the test here.
  ASSERT_EQ(recorded.size(), std::size(expected));
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorded[i].frame, expected[i].frame);
    EXPECT_EQ(recorded[i].impact, expected[i].impact);
    EXPECT_EQ(recorded[i].felt, expected[i].felt);
  }
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(haptics().takeRecent().empty()) << "each take gets what came since the last";
}

TEST_F(HapticsTest, HeavierPresetsRumbleHarderAndLonger) {
  std::vector<Rumble> asked;
  haptics().setRumbleBackend(std::make_unique<FakeRumble>(asked, true));
  for (HapticImpact impact : {HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy})
    haptics().impact(impact);
  ASSERT_EQ(asked.size(), 3u);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(enumNames<HapticImpact>()[i]);
    // Light needs only its high frequency above zero; its low one has no lower bound here. The
    // strict rises below then order the three presets.
    EXPECT_GT(asked[i].highFrequency, 0.0f);
    EXPECT_LE(asked[i].highFrequency, 1.0f);
    EXPECT_LE(asked[i].lowFrequency, 1.0f);
    EXPECT_GT(asked[i].milliseconds, 0);
    EXPECT_LE(asked[i].milliseconds, 150) << "a tap, not a buzz";
    if (i == 0) continue;
    EXPECT_GT(asked[i].lowFrequency, asked[i - 1].lowFrequency);
    EXPECT_GT(asked[i].highFrequency, asked[i - 1].highFrequency);
    EXPECT_GT(asked[i].milliseconds, asked[i - 1].milliseconds);
  }
}

// ---- a game controller through SDL ----------------------------------------------------------

struct MotorLog {
  std::vector<std::pair<Uint16, Uint16>> rumbles;  // (low, high) as the controller got them
};

// SDL passes back the `userdata` given at attachment; returning 0 tells it the rumble succeeded.
int recordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<MotorLog*>(userdata)->rumbles.emplace_back(low, high);
  return 0;
}

// Returns SDL's device index, negative on failure. SDL keeps the pointer to `motors`, so the log
// must outlive the attachment.
int attachVirtualController(MotorLog& motors) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  desc.userdata = &motors;
  desc.Rumble = recordRumble;
  return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(HapticsTest, AnAttachedControllerRumblesWithThePresetsStrengths) {
  std::unique_ptr<RumbleBackend> backend = makeControllerRumble();
  ASSERT_NE(backend, nullptr) << SDL_GetError();
  haptics().setRumbleBackend(std::move(backend));

  // The backend is already in place but no controller exists, so this one is not felt. The backend
  // must then notice a controller that arrives later, and one that leaves.
  haptics().impact(HapticImpact::Light);
  MotorLog motors;
  const int index = attachVirtualController(motors);
  ASSERT_GE(index, 0) << SDL_GetError();
  haptics().impact(HapticImpact::Heavy);
  haptics().impact(HapticImpact::Medium);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  haptics().impact(HapticImpact::Light);

  // Scales 0..1 to SDL's 16-bit range, rounding to nearest: 0.5 gives 32767.5 + 0.5 = 32768, and
  // 1.0 gives 65535.5, cut to 65535, which still fits.
  auto motor = [](float strength) { return static_cast<Uint16>(strength * 0xffff + 0.5f); };
  const Rumble heavy = rumbleOf(HapticImpact::Heavy), medium = rumbleOf(HapticImpact::Medium);
  const std::vector<std::pair<Uint16, Uint16>> expected = {
      {motor(heavy.lowFrequency), motor(heavy.highFrequency)},
      {motor(medium.lowFrequency), motor(medium.highFrequency)}};
  // Exact equality also rules out any extra rumble from the Light impacts before attachment and
  // after detachment.
  EXPECT_EQ(motors.rumbles, expected);
  std::vector<bool> felt;
  for (const HapticRequest& r : haptics().takeRecent()) felt.push_back(r.felt);
  EXPECT_EQ(felt, (std::vector<bool>{false, true, true, false}))
      << "felt only while the controller was attached";
}

// ---- through the game binary ------------------------------------------------------------------

// The game's own run of tests/scenarios/audio_and_haptics_requests.fzs: headless, nothing is
// felt, everything is listed.
TEST(HapticsHeadlessRun, TheDumpListsTheRequestsSinceTheLastDump) {
  const std::vector<Json> dumps = dumpsOfSoundScenario("headless-haptics");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["haptics"], Json::array());
  // The order of requests matters, also within frame 3. The empty third dump shows that listing
  // them here used them up.
  EXPECT_EQ(dumps[1]["haptics"], Json::parse(R"([
      {"frame": 2, "impact": "Heavy", "felt": false},
      {"frame": 3, "impact": "Light", "felt": false},
      {"frame": 3, "impact": "Medium", "felt": false}])"));
  EXPECT_EQ(dumps[2]["haptics"], Json::array());
}

}  // namespace
