#pragma once
// Haptics for content: a component whose operation asks for an impact, so a control binding (a
// button's click) or a script can make the device shake.
//   {"type": "HapticFeedback"}   script: call Buzzer HapticFeedback.Impact Heavy
#include "platform/content/schema.h"
#include "platform/services/haptics.h"

namespace platform {

class HapticFeedback : public Component {
 public:
  static void describe(Schema<HapticFeedback>& s);
  void impact(HapticImpact impact) { haptics().impact(impact); }
};

// Called by registerPlatformComponents; a second call changes nothing.
void registerHapticsComponents();

}  // namespace platform
