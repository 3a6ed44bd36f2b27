#pragma once
// Shows or hides an object from a control's binding, such as a menu that a button closes.
//   {"type": "ActiveSwitch", "target": "mainMenu"}
#include "platform/content/schema.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {

class ActiveSwitch : public Component {
 public:
  ObjectRef target;

  static void describe(Schema<ActiveSwitch>& s);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  void SetActive(bool active);
};

}  // namespace platform
