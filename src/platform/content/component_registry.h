#pragma once
// Component types by the names content uses.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/schema.h"
#include "platform/core/code_names.h"

namespace platform {

class ComponentRegistry {
 public:
  // T provides `static void describe(Schema<T>&)` when it has settings or operations.
  template <class T>
  ComponentType& add(std::string name) {
    void (*describe)(ComponentSchema&) = nullptr;
    if constexpr (requires(Schema<T> & s) { T::describe(s); })
      describe = [](ComponentSchema& schema) {
        Schema<T> builder(schema);
        T::describe(builder);
      };
    return add(std::move(name), componentTypeOf<T>(), describe);
  }
  // Named after its class, so the name content uses is the class's own spelling.
  template <class T>
  ComponentType& add() {
    return add<T>(std::string(typeName<T>()));
  }
  const ComponentType* find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  const std::map<std::string, ComponentType*, std::less<>>& all() const { return types_; }

 private:
  // `type` under `name`, its schema what `describe` (if any) gives.
  ComponentType& add(std::string name, ComponentType& type, void (*describe)(ComponentSchema&));

  std::map<std::string, ComponentType*, std::less<>> types_;
  std::vector<std::unique_ptr<ComponentSchema>> schemas_;
};

// The component types of this program.
ComponentRegistry& componentRegistry();

}  // namespace platform
