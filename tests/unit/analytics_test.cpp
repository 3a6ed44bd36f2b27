// The level events and the attribution start-up: what each analytics client is sent, when, and
// in which order; the one SDKManager of a run; the dependency check's own thread; the outbox; and
// the attribution key, which must never leave the component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analytics/attribution_manager.h"
#include "analytics/sdk_manager.h"
#include "game/game_components.h"
#include "game_process.h"
#include "log_support.h"
#include "loop_support.h"
#include "platform/content/component_registry.h"
#include "platform/core/log.h"
#include "platform/services/analytics_outbox.h"
#include "platform/services/event_analytics.h"
#include "platform/services/install_mode.h"
#include "platform/services/progression_analytics.h"
#include "platform/services/social_app_events.h"
#include "platform/storage/data_directory.h"
#include "temp_folder.h"

using namespace platform;
using fizzrun::AttributionManager;
using fizzrun::SDKManager;
using fizzrun_test::kFrame;
using fizzrun_test::logLines;
using fizzrun_test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Well formed: 32 upper-case letters and digits, so the start-up records say keyValid true. The
// malformed keys further down are variations of it.
constexpr const char* kKey = "K9Z3QW7RT2XM5PL8VN4BC6HD1JF0GYSA";

using Records = std::vector<Json>;

// Expected records are written as JSON text, the form in which the outbox stores them, and
// compared as parsed values.
Records parse(std::initializer_list<const char*> texts) {
  Records out;
  for (const char* text : texts) out.push_back(Json::parse(text));
  return out;
}

// The records since the last take, without their wall-clock stamps.
Records calls() {
  // Taking also empties the list, so a bare calls() in a test discards what came before the step
  // under test. The stamps differ from run to run and would spoil every comparison.
  Records out = takeRecentReports();
  for (Json& r : out) r.erase("time");
  return out;
}

// As printed: tells 1.0 from 1 and keeps the key order, which JSON equality does not.
std::vector<std::string> texts(const Records& records) {
  std::vector<std::string> out;
  for (const Json& r : records) out.push_back(r.dump());
  return out;
}

// A file that cannot be opened reads as an empty string, not as an error; a search that expects to
// find nothing has to check for that first.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What one SDKManager sends when it starts, in this order. A finished dependency check adds no
// record of its own, so the list ends with the request.
const Records kStartUp = parse({
    R"({"client":"social","call":"initialize"})",
    R"({"client":"social","call":"activateApp"})",
    R"({"client":"social","call":"setAdvertiserTracking","enabled":true})",
    R"({"client":"progression","call":"initialize"})",
    R"({"client":"event","call":"checkDependencies"})",
});

// The same four records follow a scene start, a pause and a resume outside the authoring tool, so
// the tests share this list.
const Records kAttributionConnect = parse({
    R"({"client":"attribution","call":"start","keyValid":true})",
    R"({"client":"attribution","call":"sendEvent","name":"name"})",
    R"({"client":"attribution","call":"sendEvent","name":"nameWithValue","value":"value"})",
    R"({"client":"attribution","call":"connect"})",
});

Records concat(std::initializer_list<Records> parts) {
  Records out;
  for (const Records& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each test gets its own loop and scene, while the clients and SDKManager::instance are shared by
// the whole process. SetUp therefore resets the clients and insists that the previous loop took
// its instance with it.
struct AnalyticsTest : ::testing::Test {
  void SetUp() override {
    log::setEcho(false);
    fizzrun::registerGameComponents();
    progressionAnalytics().reset();
    eventAnalytics().reset();
    socialAppEvents().reset();
    setRunsInAuthoringTool(false);
    ASSERT_EQ(SDKManager::instance, nullptr) << "an earlier loop left its instance behind";
    // The loader runs again on every reload, so each reload creates another SDKManager beside the
    // one that was kept. It reads apiKey at that moment, which lets a test change the key before
    // calling start().
    scene.setLoader([this](Scene& s) {
      s.createObject("SDKManager").addComponent<SDKManager>();
      s.createObject("AttributionManager").addComponent<AttributionManager>().apiKey =
          SecretText(apiKey);
    });
  }
  void TearDown() override {
    eventAnalytics().reset();
    // The pause test ends with this switch on; it must not stay on for tests outside this fixture.
    setRunsInAuthoringTool(false);
    log::setEcho(true);
  }

  // Loads the scene, runs its first frame and lets the dependency check finish; the records and
  // log lines of the start-up are left to read.
  void start() {
    // Both lists are emptied first, so that what is read after start() comes from this start-up
    // alone.
    takeRecentReports();
    logLines();
    scene.load();
    loop.runFrame(kFrame);
    // The check ends on another thread, which may write log lines and members of the SDKManager.
    // Reading either before this wait would race with it.
    eventAnalytics().waitForDependencyCheck();
  }
  // Looks the object up anew on each call, so after a reload it gives whichever SDKManager the
  // scene holds then. Call it only while the scene has exactly one.
  SDKManager& sdk() { return *scene.find("SDKManager")->getComponent<SDKManager>(); }

  std::string apiKey = kKey;
  // Must come before `scene`, which is bound to the loop's own scene when the fixture is built.
  FrameLoop loop;
  Scene& scene = loop.scene();
};

// ---- level events ----------------------------------------------------------------------------

TEST_F(AnalyticsTest, LevelEventsGoToTheThreeClientsInOrder) {
  // Each client gets the level in another form: part of the progression name, a string for the
  // event client, a number for the social one. Level 3 gives "Start_Level_3", "3" and 3.
  struct Case {
    const char* operation;
    int level;
    Records expected;
  };
  const Case cases[] = {
      {"WinEvent", 1,
       parse({
           R"({"client":"progression","call":"progressionEvent","status":"Complete","progression":"Win_Level_1"})",
           R"({"client":"event","call":"event","name":"Level_Win","parameter":"Win_Level","value":"1"})",
           R"({"client":"social","call":"appEvent","name":"Level_Win","valueToSum":1.0,"parameters":{"Win_Level":1}})",
       })},
      {"StartLevelEvent", 3,
       parse({
           R"({"client":"progression","call":"progressionEvent","status":"Start","progression":"Start_Level_3"})",
           R"({"client":"event","call":"event","name":"Level_Start","parameter":"Start_Level","value":"3"})",
           R"({"client":"social","call":"appEvent","name":"Level_Start","valueToSum":1.0,"parameters":{"Start_Level":3}})",
       })},
      {"FailEvent", 12,
       parse({
           R"({"client":"progression","call":"progressionEvent","status":"Fail","progression":"Fail_Level_12"})",
           R"({"client":"event","call":"event","name":"Level_Fail","parameter":"Fail_Level","value":"12"})",
           R"({"client":"social","call":"appEvent","name":"Level_Fail","valueToSum":1.0,"parameters":{"Fail_Level":12}})",
       })},
  };
  start();
  calls();
  // Through the registered operations, as scripts and control bindings reach them.
  const ComponentSchema& schema = *componentRegistry().find("SDKManager")->schema;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.level));
    const Operation* op = schema.operation(c.operation);
    ASSERT_NE(op, nullptr);
    op->invoke(sdk(), Argument(c.level));
    // Compared as printed text: as JSON values, a valueToSum of 1 would pass for 1.0 and a changed
    // key order would go unnoticed.
    EXPECT_EQ(texts(calls()), texts(c.expected));
  }
}

// ---- one instance per run ---------------------------------------------------------------------

TEST_F(AnalyticsTest, AReloadStartsNoClientAgainAndKeepsOneSDKManager) {
  start();
  // SDKManager's records all come before the attribution ones, and the log lines below follow the
  // same order.
  EXPECT_EQ(calls(), concat({kStartUp, kAttributionConnect}));
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"SDKManager runOnce: True", "reinstantiate instance",
                                      "AttributionManager: install attribution "
                                      "connecting"}));
  SDKManager* first = &sdk();
  EXPECT_EQ(SDKManager::instance, first);
  // The log line above shows the flag as True during the first start; by now it has been turned
  // off.
  EXPECT_FALSE(SDKManager::runOnce);

  // The second round shows that the kept instance outlives more than one reload and that no copy
  // takes its place.
  for (int reload = 1; reload <= 2; ++reload) {
    SCOPED_TRACE("reload " + std::to_string(reload));
    scene.requestReload();
    loop.runFrame(kFrame);
    loop.runFrame(kFrame);
    // Only the new scene's attribution start-up: the copy removed itself before doing anything.
    EXPECT_EQ(calls(), kAttributionConnect);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"AttributionManager: install attribution connecting"}));
    // find() by name answers only when one object carries it.
    ASSERT_NE(scene.find("SDKManager"), nullptr);
    // The same address as before the reload: the old object was kept and the newly loaded one went
    // away.
    EXPECT_EQ(&sdk(), first);
    EXPECT_EQ(SDKManager::instance, first) << "the copy's destruction must not clear it";
  }
}

TEST_F(AnalyticsTest, DestroyingTheInstanceLetsALaterOneStart) {
  start();
  Object* object = scene.find("SDKManager");
  scene.destroyNow(*object);
  // Destroying the instance itself clears the pointer, whereas destroying a mere copy, as in the
  // reload test, leaves it alone.
  EXPECT_EQ(SDKManager::instance, nullptr);
  calls();

  SDKManager& second = scene.createObject("SDKManager").addComponent<SDKManager>();
  // The pointer is set as soon as the component is added; the client calls are looked for only
  // after the frame that follows.
  EXPECT_EQ(SDKManager::instance, &second);
  loop.runFrame(kFrame);
  eventAnalytics().waitForDependencyCheck();
  // The social client is already initialised: activated directly, and tracking is this
  // instance's to switch on.
  EXPECT_EQ(calls(), parse({
                         R"({"client":"social","call":"activateApp"})",
                         R"({"client":"social","call":"setAdvertiserTracking","enabled":true})",
                         R"({"client":"progression","call":"initialize"})",
                         R"({"client":"event","call":"checkDependencies"})",
                     }));
}

// ---- pause and resume -------------------------------------------------------------------------

TEST_F(AnalyticsTest, PauseReconnectsAttributionResumeAlsoReactivatesTheSocialClient) {
  const Records activate = parse({R"({"client":"social","call":"activateApp"})"});
  struct Case {
    bool paused;
    bool insideAuthoringTool;
    Records expected;
  };
  // In the authoring tool the attribution part drops out both ways: a pause then records nothing,
  // and a resume only the social activation.
  const Case cases[] = {
      {true, false, kAttributionConnect},
      {false, false, concat({activate, kAttributionConnect})},
      {true, true, {}},
      {false, true, activate},
  };
  // One start serves all four cases, so each sees only what its own pause or resume adds. The
  // records and log lines are emptied before each.
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paused ? "pause" : "resume") +
                 (c.insideAuthoringTool ? " in the authoring tool" : ""));
    setRunsInAuthoringTool(c.insideAuthoringTool);
    calls();
    logLines();
    loop.sendPause(c.paused);
    EXPECT_EQ(calls(), c.expected);
    EXPECT_EQ(logLines(), std::vector<std::string>{}) << "the connect line is for scene starts";
  }
}

TEST_F(AnalyticsTest, ResumeInitialisesTheSocialClientWhenItIsNotYet) {
  start();
  // The reset clears the client but not the SDKManager's own flag, so the expected records hold
  // initialize and activateApp but no second setAdvertiserTracking.
  socialAppEvents().reset();  // as if the client had lost its state while in the background
  calls();
  loop.sendPause(false);
  EXPECT_EQ(calls(), concat({parse({
                                 R"({"client":"social","call":"initialize"})",
                                 R"({"client":"social","call":"activateApp"})",
                             }),
                             kAttributionConnect}));
}

TEST_F(AnalyticsTest, AdvertiserTrackingIsSwitchedOnAtMostOncePerInstance) {
  start();
  // Two separate memories: the first flag belongs to the SDKManager instance, the second to the
  // social client.
  EXPECT_TRUE(sdk().hasSetAdvertiserTracking);
  EXPECT_TRUE(socialAppEvents().isAdvertiserTrackingEnabled());
  // Drops the start-up records, which hold the one allowed setAdvertiserTracking call; after this,
  // a single further one fails the test.
  calls();
  for (int i = 0; i < 3; ++i) {
    loop.sendPause(true);
    loop.sendPause(false);
  }
  // A reload brings in a copy of the SDKManager with a fresh flag, which must be gone before it
  // switches tracking on.
  scene.requestReload();
  loop.runFrame(kFrame);
  for (const Json& r : calls())
    EXPECT_NE(r["call"], "setAdvertiserTracking") << "already switched on by this instance";
}

// ---- the dependency check ---------------------------------------------------------------------

TEST_F(AnalyticsTest, TheDependencyCheckCompletesOnTheClientsOwnThread) {
  std::thread::id completedOn;
  // Starts at a value other than the expected one, so Available can only have come from the
  // callback.
  DependencyStatus seen = DependencyStatus::Missing;
  AppHandle app;
  // No scene is loaded here; the client is asked directly. The callback writes to locals by
  // reference, so the wait below must come before they are read or go out of scope.
  eventAnalytics().checkDependencies([&](DependencyStatus status, const AppHandle& defaultApp) {
    completedOn = std::this_thread::get_id();
    seen = status;
    app = defaultApp;
  });
  eventAnalytics().waitForDependencyCheck();
  // A default-made id stands for no thread, so this shows that the callback ran at all before the
  // next line compares threads.
  EXPECT_NE(completedOn, std::thread::id());
  EXPECT_NE(completedOn, std::this_thread::get_id());
  EXPECT_EQ(seen, DependencyStatus::Available);
  EXPECT_EQ(app.name, "default");
}

TEST_F(AnalyticsTest, AFailedDependencyCheckOnlyWritesTheErrorLine) {
  struct Case {
    DependencyStatus outcome;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {DependencyStatus::Available, {}},
      {DependencyStatus::Missing,
       {"error: Could not resolve all event analytics dependencies: Missing"}},
      {DependencyStatus::UpdateRequired,
       {"error: Could not resolve all event analytics dependencies: UpdateRequired"}},
  };
  const Records kFailLevel2 = parse({
      R"({"client":"progression","call":"progressionEvent","status":"Fail","progression":"Fail_Level_2"})",
      R"({"client":"event","call":"event","name":"Level_Fail","parameter":"Fail_Level","value":"2"})",
      R"({"client":"social","call":"appEvent","name":"Level_Fail","valueToSum":1.0,"parameters":{"Fail_Level":2}})",
  });
  // Only the SDKManager: nothing else may log on the main loop while the check's thread does.
  scene.setLoader([](Scene& s) { s.createObject("SDKManager").addComponent<SDKManager>(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(dependencyStatusName(c.outcome)));
    // Set before start(), because the check is requested during the first frame.
    eventAnalytics().setCheckOutcome(c.outcome);
    start();
    std::vector<std::string> errors;
    // The start-up writes ordinary lines too, so only the error lines are compared: none for
    // Available, exactly one for the other outcomes.
    for (const std::string& line : logLines())
      if (line.starts_with("error: ")) errors.push_back(line);
    EXPECT_EQ(errors, c.errors);
    // Read only after the wait: the check's thread wrote them.
    const bool available = c.outcome == DependencyStatus::Available;
    EXPECT_EQ(sdk().isEventClientReady, available);
    EXPECT_EQ(sdk().app.name, available ? "default" : "");

    calls();
    // Sent for every outcome, even when isEventClientReady is false; the event client's own record
    // is expected all the same.
    sdk().FailEvent(2);
    EXPECT_EQ(calls(), kFailLevel2) << "the level events go out all the same";

    // Without this the instance would survive the next load, the new copy would remove itself, and
    // the next outcome would never be checked.
    scene.destroyNow(*scene.find("SDKManager"));
  }
}

// ---- the attribution key ----------------------------------------------------------------------

TEST_F(AnalyticsTest, AMalformedKeyLeavesAttributionOffWithOneErrorLine) {
  // The variants differ in length, in letter case or in a single character. The last two are 32
  // characters long again, so a length test alone would let them through.
  const char* const keys[] = {
      "",
      "K9Z3QW7RT2XM5PL8VN4BC6HD1JF0GYS",    // 31
      "K9Z3QW7RT2XM5PL8VN4BC6HD1JF0GYSAB",  // 33
      "k9z3qw7rt2xm5pl8vn4bc6hd1jf0gysa",   // lower case
      "K9Z3QW7RT2XM5PL8VN4BC6HD1JF0GY-A",
      " K9Z3QW7RT2XM5PL8VN4BC6HD1JF0GYS",
  };
  // Leaves out the SDKManager, whose start-up records and log lines would hide that attribution
  // sent nothing and wrote a single line.
  scene.setLoader([this](Scene& s) {
    s.createObject("AttributionManager").addComponent<AttributionManager>().apiKey =
        SecretText(apiKey);
  });
  for (const char* key : keys) {
    SCOPED_TRACE(std::string("key \"") + key + "\"");
    apiKey = key;
    start();
    EXPECT_EQ(calls(), Records{});
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error: AttributionManager: the API key is malformed"))
        << lines[0];
    // Searching for a text without characters succeeds at position 0 of any line, so the check
    // makes sense only for a key that has some.
    if (*key) {
      EXPECT_EQ(lines[0].find(key), std::string::npos);
    }

    // Pause and resume normally reconnect; with a rejected key they must neither send anything nor
    // repeat the error.
    loop.sendPause(true);
    loop.sendPause(false);
    EXPECT_EQ(calls(), Records{});
    EXPECT_EQ(logLines(), std::vector<std::string>{});
    // Clears the way for the next key: find() needs a single object of that name after the next
    // start().
    scene.destroyNow(*scene.find("AttributionManager"));
  }
}

TEST_F(AnalyticsTest, InspectionShowsAPlaceholderForTheKey) {
  start();
  const AttributionManager& manager =
      *scene.find("AttributionManager")->getComponent<AttributionManager>();
  // Goes through the component's schema, the way inspection reads a component, not through the
  // field itself.
  const Json shown = manager.type().schema->toJson(manager);
  EXPECT_EQ(shown["apiKey"], "(hidden)");
  // Searches the whole dump, so the key may not turn up under another member either.
  EXPECT_EQ(shown.dump().find(kKey), std::string::npos);
}

TEST_F(AnalyticsTest, TheOutboxFileHoldsEveryRecordAsAStampedJsonLineAndNeverTheKey) {
  const TempFolder save("analytics", "outbox");
  // The folder and the log are set before start(), so the files hold the run from its very first
  // record.
  setSaveDirectory(save.path());
  log::openFile(save.file("fizzrun.log"));
  start();
  loop.sendPause(true);
  loop.sendPause(false);
  sdk().StartLevelEvent(1);
  sdk().WinEvent(1);
  scene.requestReload();
  loop.runFrame(kFrame);
  // Taken directly, not through calls(), since the stamps must stay for the comparison with the
  // file.
  const Records recorded = takeRecentReports();
  setSaveDirectory("");
  log::openFile("");

  Records fromFile;
  std::istringstream lines(readFile(save.file("analytics-outbox.jsonl")));
  // Must match the whole string: a date and time with exactly three digits of fraction and a
  // closing Z.
  const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    const Json record = Json::parse(line);
    ASSERT_TRUE(record.is_object());
    ASSERT_TRUE(record.contains("time") && record["time"].is_string());
    EXPECT_TRUE(std::regex_match(record["time"].get<std::string>(), stamp));
    fromFile.push_back(record);
  }
  // Holds only if the order and the stamps agree as well, so each record was stamped once for both
  // places.
  EXPECT_EQ(fromFile, recorded) << "the file and the reports are the same records";

  for (const char* file : {"analytics-outbox.jsonl", "fizzrun.log"}) {
    const std::string text = readFile(save.file(file));
    // A file that was never written would pass the search below, so it must first have some
    // content.
    EXPECT_FALSE(text.empty()) << file;
    EXPECT_EQ(text.find(kKey), std::string::npos) << file;
  }
}

// ---- through the game binary ------------------------------------------------------------------

// The game's own run of tests/scenarios/analytics_events.fzs: the dumps list the records without
// their stamps, the outbox holds the same records, and the key shows up nowhere.
TEST(AnalyticsHeadlessRun, TheScenarioReportsTheLevelEvents) {
  const fs::path root = fizzrun_test::repositoryRoot();
  const TempFolder save("analytics", "headless");
  const fizzrun_test::ChildRun run = fizzrun_test::runGame(
      {"--headless", "--script", (root / "tests/scenarios/analytics_events.fzs").string(),
       "--content", (root / "content").string(), "--save-dir", save.path()});
  // Also catches a run that was killed or hung, since its status is then -1; what the game wrote
  // to standard error explains the failure.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& stdoutText = run.out;

  std::vector<Records> dumps;
  std::istringstream lines(stdoutText);
  for (std::string line; std::getline(lines, line);) {
    // Each line of standard output is parsed before it is searched, so the game may print nothing
    // but JSON there.
    const Json j = Json::parse(line);
    if (j.contains("analytics")) dumps.emplace_back(j["analytics"].begin(), j["analytics"].end());
  }
  ASSERT_EQ(dumps.size(), 3u) << stdoutText;
  EXPECT_EQ(dumps[0], concat({kStartUp, kAttributionConnect}));
  EXPECT_EQ(
      texts(dumps[1]),
      texts(parse({
          R"({"client":"progression","call":"progressionEvent","status":"Start","progression":"Start_Level_1"})",
          R"({"client":"event","call":"event","name":"Level_Start","parameter":"Start_Level","value":"1"})",
          R"({"client":"social","call":"appEvent","name":"Level_Start","valueToSum":1.0,"parameters":{"Start_Level":1}})",
      })));
  EXPECT_EQ(dumps[2], kAttributionConnect) << "after the reload only attribution starts again";

  Records fromFile;
  std::istringstream outbox(readFile(save.file("analytics-outbox.jsonl")));
  for (std::string line; std::getline(outbox, line);) {
    Json record = Json::parse(line);
    EXPECT_TRUE(record.contains("time")) << line;
    record.erase("time");
    fromFile.push_back(record);
  }
  // Joined together, the three dumps make up the whole outbox, so nothing was recorded that no
  // dump showed.
  EXPECT_EQ(fromFile, concat({dumps[0], dumps[1], dumps[2]}));

  const std::string key = "Q7RZ4M2KXW9PL3TN8VBC6HDJ5FYG1SAE";  // content/scenes/game.json
  // Guards the searches below: with an outdated key they would find nothing and pass without
  // proving a thing.
  ASSERT_NE(readFile(root / "content/scenes/game.json").find(key), std::string::npos)
      << "the scene's key changed; update it here";
  for (const std::string& text : {stdoutText, run.err, readFile(save.file("fizzrun.log")),
                                  readFile(save.file("analytics-outbox.jsonl"))})
    EXPECT_EQ(text.find(key), std::string::npos);
}

}  // namespace
