#include "analytics/sdk_manager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/progression_analytics.h"
#include "platform/services/social_app_events.h"

namespace fizzrun {

using namespace platform;

SDKManager* SDKManager::instance = nullptr;
bool SDKManager::runOnce = false;

// The names each level moment goes out under.
struct SDKManager::Moment {
  ProgressionStatus status;
  const char* progressionPrefix;
  const char* eventName;
  const char* parameter;
};

namespace {
constexpr float kValueToSum = 1.0f;
}  // namespace

void SDKManager::describe(Schema<SDKManager>& s) {
  s.state("hasSetAdvertiserTracking", &SDKManager::hasSetAdvertiserTracking);
  s.operation("StartLevelEvent", &SDKManager::StartLevelEvent);
  s.operation("WinEvent", &SDKManager::WinEvent);
  s.operation("FailEvent", &SDKManager::FailEvent);
}

void SDKManager::onCreate() {
  if (instance) {
    // A reloaded scene brings a second copy; the first one stays.
    object().scene().destroy(object());
    return;
  }
  instance = this;
  StartSocialClient();
  runOnce = true;
  object().keepThroughReloads();
  log::debug(std::string("SDKManager runOnce: ") + (runOnce ? "True" : "False"));
}

void SDKManager::onSetUp() {
  if (!runOnce) return;
  log::debug("reinstantiate instance");
  progressionAnalytics().initialize();
  startedDependencyCheck_ = true;
  eventAnalytics().checkDependencies([this](DependencyStatus status, const AppHandle& defaultApp) {
    // On the client's thread: touches only the two fields nothing else reads, and the log,
    // which locks.
    if (status != DependencyStatus::Available) {
      log::error("Could not resolve all event analytics dependencies: " +
                 std::string(dependencyStatusName(status)));
      return;
    }
    app = defaultApp;
    isEventClientReady = true;
  });
  runOnce = false;
}

void SDKManager::onPause(bool paused) {
  if (!paused) StartSocialClient();
}

void SDKManager::onDestroy() {
  // The check's completion writes into this component: it must be over before the memory goes.
  if (startedDependencyCheck_) eventAnalytics().waitForDependencyCheck();
  // A copy that removed itself leaves the living instance alone.
  if (instance == this) instance = nullptr;
}

void SDKManager::StartLevelEvent(int level) {
  static const Moment start{ProgressionStatus::Start, "Start_Level_", "Level_Start", "Start_Level"};
  SendLevelEvent(start, level);
}

void SDKManager::WinEvent(int level) {
  static const Moment win{ProgressionStatus::Complete, "Win_Level_", "Level_Win", "Win_Level"};
  SendLevelEvent(win, level);
}

void SDKManager::FailEvent(int level) {
  static const Moment fail{ProgressionStatus::Fail, "Fail_Level_", "Level_Fail", "Fail_Level"};
  SendLevelEvent(fail, level);
}

void SDKManager::SendLevelEvent(const Moment& moment, int level) {
  // Sent whether or not the clients have finished starting; holding early ones back is theirs.
  const std::string n = std::to_string(level);
  progressionAnalytics().addProgressionEvent(moment.status, moment.progressionPrefix + n);
  eventAnalytics().logEvent(moment.eventName, moment.parameter, n);
  socialAppEvents().logAppEvent(moment.eventName, kValueToSum, {{moment.parameter, level}});
}

void SDKManager::StartSocialClient() {
  SocialAppEvents& social = socialAppEvents();
  if (social.isInitialized()) {
    ActivateSocialClient();
    return;
  }
  // The client may deliver its callback late; the handle reads as none once this is gone.
  social.initialize([self = Ref<SDKManager>(this)] {
    if (self) self->ActivateSocialClient();
  });
}

void SDKManager::ActivateSocialClient() {
  SocialAppEvents& social = socialAppEvents();
  social.activateApp();
  if (hasSetAdvertiserTracking) return;
  social.setAdvertiserTrackingEnabled(true);
  hasSetAdvertiserTracking = true;
}

}  // namespace fizzrun
