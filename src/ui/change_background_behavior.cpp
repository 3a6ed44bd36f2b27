#include "ui/change_background_behavior.h"

#include <optional>

#include "ui/color_helper.h"

namespace fizzrun {

namespace {
bool HoldsColorText(const platform::Json& entry, const char* field) {
  const auto text = entry.find(field);
  return text != entry.end() && text->is_string() &&
         ColorHelper::IsColorText(text->get<std::string>());
}
}  // namespace

void ChangeBackgroundBehavior::describe(platform::Schema<ChangeBackgroundBehavior>& s) {
  s.setting("BackgroundColor", &ChangeBackgroundBehavior::BackgroundColor);
  s.setting("Ground", &ChangeBackgroundBehavior::Ground);
  s.setting("GroundColor", &ChangeBackgroundBehavior::GroundColor);
  for (const char* text : {"BackgroundColor", "GroundColor"})
    s.rule(text, "must be six or eight hexadecimal digits, such as 8CBDEB",
           [text](const platform::Json& c) { return HoldsColorText(c, text); });
  s.rule("Ground", "must name the ground's material", [](const platform::Json& c) {
    const auto ground = c.find("Ground");
    return ground != c.end() && ground->is_string();
  });
  s.state("cam", &ChangeBackgroundBehavior::cam);
}

void ChangeBackgroundBehavior::onActivate() {
  // Content holds only colours the parser reads; a text set past it by hand changes nothing.
  cam = platform::Camera::main();
  if (const std::optional<platform::Color> sky = ColorHelper::GetColorFromString(BackgroundColor);
      sky && cam) {
    cam->backgroundColor = *sky;
    // The far ground fades into the same colour, so the horizon shows no band of another map's
    // haze.
    cam->fogColor = *sky;
  }
  platform::Material* ground = platform::changeableMaterial(Ground);
  if (const std::optional<platform::Color> color = ColorHelper::GetColorFromString(GroundColor);
      color && ground)
    ground->color = *color;
}

}  // namespace fizzrun
