#pragma once
// Starts the install-attribution client when its scene starts, and again on every pause and
// resume, so each return to the app is attributed.
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/services/secret_text.h"

namespace fizzrun {

class AttributionManager : public platform::Component {
 public:
  // 32 upper-case letters and digits. A malformed key leaves attribution off: one error line per
  // scene start says so (without the key), and pauses and resumes stay silent.
  platform::SecretText apiKey;

  static void describe(platform::Schema<AttributionManager>& s);
  void onSetUp() override;
  void onPause(bool paused) override;

  void Inititalize();

 private:
  bool Connect();  // false when the key is malformed and nothing was sent
};

}  // namespace fizzrun
