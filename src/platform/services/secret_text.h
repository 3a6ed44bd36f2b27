#pragma once
// A text setting that must never be shown: content reads it, but inspection, `expect` and
// written-back content only ever see a placeholder. Reach the text with reveal(), and hand it
// only to the service that needs it.
#include <string>
#include <utility>

#include "platform/content/field_codec.h"

namespace platform {

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string text) : text_(std::move(text)) {}
  const std::string& reveal() const { return text_; }

 private:
  std::string text_;
};

template <>
struct FieldCodec<SecretText> {
  static constexpr const char* kPlaceholder = "(hidden)";
  static bool read(const Json& j, SecretText& out, const ReadContext&, std::string& error) {
    if (!j.is_string()) {
      error = "expected a text";  // the value itself stays out of the message
      return false;
    }
    out = SecretText(j.get<std::string>());
    return true;
  }
  static Json write(const SecretText&) { return Json(kPlaceholder); }
};

}  // namespace platform
