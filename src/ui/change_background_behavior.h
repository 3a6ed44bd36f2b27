#pragma once
// A map's look: each time the map is shown, the main camera's background takes `BackgroundColor`
// and the shared ground material `Ground` takes `GroundColor`, both written as hexadecimal text.
// Content must give both as colours and name the material, so a map never shows half its look.
#include <string>

#include "platform/content/assets.h"
#include "platform/content/schema.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace fizzrun {

class ChangeBackgroundBehavior : public platform::Component {
 public:
  // Settings.
  std::string BackgroundColor;
  platform::AssetRef<platform::Material> Ground;
  std::string GroundColor;

  // State.
  platform::Ref<platform::Camera> cam;

  static void describe(platform::Schema<ChangeBackgroundBehavior>& s);
  void onActivate() override;
};

}  // namespace fizzrun
