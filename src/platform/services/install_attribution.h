#pragma once
// The install-attribution client: started for the app's API key, it takes named events (with or
// without a value) and connects. The key is never recorded: records say only whether it is
// well formed.
#include <string_view>

#include "platform/services/secret_text.h"

namespace platform {

class InstallAttribution {
 public:
  // 32 characters, upper-case letters and digits.
  static bool isWellFormedKey(std::string_view key);

  bool keyValid() const { return keyValid_; }
  void sendEvent(std::string_view name);
  void sendEvent(std::string_view name, std::string_view value);
  void connect();

 private:
  friend InstallAttribution& installAttribution(const SecretText& apiKey);
  // The key itself is not kept: nothing here sends it, and what is not held cannot leak.
  bool keyValid_ = false;
};

// The client, started for this key (recorded as a "start").
InstallAttribution& installAttribution(const SecretText& apiKey);

}  // namespace platform
