#pragma once
// The social platform's app-events client: app activation, the advertiser tracking switch, and app
// events with a value to sum and integer parameters.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class SocialAppEvents {
 public:
  bool isInitialized() const { return initialized_; }
  // The callback is delivered by the client once it is initialised (here, before returning).
  void initialize(std::function<void()> onInitialized);
  void activateApp();
  void setAdvertiserTrackingEnabled(bool enabled);
  bool isAdvertiserTrackingEnabled() const { return tracking_; }
  // Parameters keep their order.
  void logAppEvent(std::string_view name, float valueToSum,
                   const std::vector<std::pair<std::string, int>>& parameters);

  void reset();  // as at the start of a run (tests)

 private:
  bool initialized_ = false;
  bool tracking_ = false;
};

SocialAppEvents& socialAppEvents();

}  // namespace platform
