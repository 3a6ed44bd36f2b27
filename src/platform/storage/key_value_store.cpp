/*
 * Owns the store of the run through one pointer, which starts with a map-backed store and can be
 * replaced.
 */
#include "platform/storage/key_value_store.h"

#include <map>

namespace platform {
namespace {

class MemoryStore : public KeyValueStore {
 public:
  std::string getText(std::string_view key) const override {
    const auto it = entries_.find(std::string(key));
    return it == entries_.end() ? std::string() : it->second;
  }
  void setText(std::string_view key, std::string_view value) override {
    entries_[std::string(key)] = std::string(value);
  }
  void setTexts(std::span<const StoredText> batch) override {
    // In order, so the last entry wins when a key repeats.
    for (const StoredText& entry : batch) setText(entry.key, entry.value);
  }

 private:
  std::map<std::string, std::string> entries_;
};

std::unique_ptr<KeyValueStore>& installed() {
  // Made on first use, so keyValueStore() works before any install.
  static std::unique_ptr<KeyValueStore> store = makeMemoryStore();
  return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

KeyValueStore& keyValueStore() { return *installed(); }

// Destroys the previous store without copying its texts, and references to it dangle. The new one
// must not be null, since keyValueStore() dereferences it.
void installKeyValueStore(std::unique_ptr<KeyValueStore> store) { installed() = std::move(store); }

}  // namespace platform
