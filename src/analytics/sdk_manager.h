#pragma once
// Reports the start, win and fail of every level to the three analytics clients. One instance
// lives for the whole run, through every reload; the copy a reloaded scene brings removes itself.
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/services/event_analytics.h"

namespace fizzrun {

class SDKManager : public platform::Component {
 public:
  static SDKManager* instance;
  // Set by the first instance on creation, cleared once the clients have started: the progression
  // and event clients start once per run.
  static bool runOnce;

  // Written by the event client's check, on its own thread; nothing in the game reads them, and
  // tests read them only after waiting for the check.
  platform::AppHandle app;
  bool isEventClientReady = false;

  bool hasSetAdvertiserTracking = false;

  static void describe(platform::Schema<SDKManager>& s);
  void onCreate() override;
  void onSetUp() override;
  void onPause(bool paused) override;
  void onDestroy() override;

  // `level` is 1-based.
  void StartLevelEvent(int level);
  void WinEvent(int level);
  void FailEvent(int level);

 private:
  struct Moment;
  void SendLevelEvent(const Moment& moment, int level);
  void StartSocialClient();
  void ActivateSocialClient();

  bool startedDependencyCheck_ = false;
};

}  // namespace fizzrun
