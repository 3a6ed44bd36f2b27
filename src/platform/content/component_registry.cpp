/*
 * Files a component type under its content name and gives it a schema owned by the registry, left
 * empty when there is no describe function.
 */
#include "platform/content/component_registry.h"

namespace platform {

ComponentType& ComponentRegistry::add(std::string name, ComponentType& type,
                                      void (*describe)(ComponentSchema&)) {
  type.name = name;
  auto schema = std::make_unique<ComponentSchema>();
  if (describe) describe(*schema);
  type.schema = schema.get();
  schemas_.push_back(std::move(schema));
  types_[std::move(name)] = &type;
  return type;
}

}  // namespace platform
