/*
 * Supplies the context for reading stored records, with a resolver that finds no ids.
 */
#include "platform/storage/field_json.h"

namespace platform {
namespace {

class NoIds : public IdResolver {
 public:
  bool has(std::string_view) const override { return false; }
  bool hasComponent(std::string_view, const ComponentType&) const override { return false; }
  Object* object(std::string_view) const override { return nullptr; }
};

}  // namespace

ReadContext storedRecordContext() {
  // Static, so a context referring to it stays valid after the return.
  static const NoIds none;
  return ReadContext{none, assets(), false};
}

}  // namespace platform
