#pragma once
// Lights. A directional light shines along its object's +z from far away (the sun: the scene's
// key light); a point light shines from its object's position out to its range. The ambient light
// is the soft light from all around: sky colour from above, ground colour from below.
//
// The renderer uses the strongest enabled directional light and the four enabled point lights
// nearest the camera.
#include "platform/content/field_codec.h"
#include "platform/content/schema.h"
#include "platform/core/math.h"
#include "platform/render/active_list.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightKind { Directional, Point };

template <>
struct EnumNames<LightKind> {
  static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
};

class Light : public Component {
 public:
  LightKind kind = LightKind::Directional;  // "type" names the component in content
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights: no light beyond it
  bool enabled = true;

  static void describe(Schema<Light>& s);
  void onActivate() override;
  void onDeactivate() override;
  ~Light() override;

  static const std::vector<Light*>& active();

 private:
  friend class ActiveList<Light>;
  ActiveListPlace activePlace_;
};

class AmbientLight : public Component {
 public:
  Color skyColor{0.62f, 0.72f, 0.86f, 1.0f};
  Color groundColor{0.42f, 0.38f, 0.36f, 1.0f};
  float intensity = 1.0f;

  static void describe(Schema<AmbientLight>& s);
  void onActivate() override;
  void onDeactivate() override;
  ~AmbientLight() override;

  // The first one active; null without any (the renderer then uses the defaults above).
  static const AmbientLight* current();

 private:
  friend class ActiveList<AmbientLight>;
  ActiveListPlace activePlace_;
};

}  // namespace platform
