#pragma once
// A control's call: a target component, an operation of its type, and at most one argument,
// resolved when content loads.
//   {"target": "gameStateManager", "component": "GameStateManager",
//    "operation": "SetState", "argument": 3}
#include "platform/content/schema.h"

namespace platform {

struct ControlBinding {
  ComponentRef target;
  const ComponentType* type = nullptr;
  const Operation* operation = nullptr;
  Argument argument;

  // Calls the operation; a binding whose target was destroyed does nothing.
  void invoke() const;
};

void invokeAll(const std::vector<ControlBinding>& bindings);

Component* findComponentOfType(const Object& object, const ComponentType& type);

template <>
struct FieldCodec<ControlBinding> {
  static bool read(const Json& j, ControlBinding& out, const ReadContext& ctx, std::string& error);
  static Json write(const ControlBinding& b);
};

}  // namespace platform
