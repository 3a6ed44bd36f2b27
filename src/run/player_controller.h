#pragma once
// Turns the primary pointer into the drag the steering follows: the travel since the last press,
// as a share of the screen's width.
#include "data/data.h"
#include "platform/content/schema.h"
#include "platform/scene/component.h"

namespace fizzrun {

// Which control makes the player jump; nothing in the run consults it.
enum class JumpKey { Space = 0, MouseDown = 1 };

class PlayerController : public platform::Component {
 public:
  JumpKey jumpKey = JumpKey::Space;
  platform::Vec3 initPos{0.0f};

  static void describe(platform::Schema<PlayerController>& s);
  void onStep() override;

 private:
  Data data;
};

}  // namespace fizzrun

template <>
struct platform::EnumNames<fizzrun::JumpKey> {
  static constexpr std::array<std::string_view, 2> names{"Space", "MouseDown"};
};
