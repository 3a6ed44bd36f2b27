#pragma once
// Haptic feedback: three impact presets the game asks for. A rumble backend makes them felt: on
// the desktop a game controller, when one is attached (the window service provides it); headless
// runs have none. Every request is recorded for the headless driver, felt or not.
#include <memory>
#include <vector>

#include "platform/core/enum_names.h"

namespace platform {

enum class HapticImpact { Light, Medium, Heavy };
template <>
struct EnumNames<HapticImpact> {
  static constexpr std::array<std::string_view, 3> names{"Light", "Medium", "Heavy"};
};

// Motor strengths 0..1 and how long they run.
struct Rumble {
  float lowFrequency = 0.0f;   // the heavy motor: thuds
  float highFrequency = 0.0f;  // the light motor: taps
  int milliseconds = 0;
};
Rumble rumbleOf(HapticImpact impact);

class RumbleBackend {
 public:
  virtual ~RumbleBackend() = default;
  // Whether a device took it (false: nothing attached, or it cannot rumble).
  virtual bool rumble(const Rumble& rumble) = 0;
};

struct HapticRequest {
  int frame = 0;
  HapticImpact impact = HapticImpact::Light;
  bool felt = false;  // a backend's device took it
};

class Haptics {
 public:
  void impact(HapticImpact impact);

  // Null: no backend (headless runs, tests).
  void setRumbleBackend(std::unique_ptr<RumbleBackend> backend) { backend_ = std::move(backend); }

  // Requests made since the last call, oldest first.
  std::vector<HapticRequest> takeRecent();

 private:
  std::unique_ptr<RumbleBackend> backend_;
  std::vector<HapticRequest> recent_;
};

// The haptics of this run.
Haptics& haptics();

}  // namespace platform
