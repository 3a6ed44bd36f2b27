#pragma once
// A memory store that remembers how often each key was written, for tests of what is saved when.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/storage/key_value_store.h"

namespace fizzrun_test {

struct CountingStore : platform::KeyValueStore {
  std::string getText(std::string_view key) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? "" : it->second;
  }
  void setText(std::string_view key, std::string_view value) override {
    texts[std::string(key)] = std::string(value);
    ++writes[std::string(key)];
  }
  void setTexts(std::span<const platform::StoredText> batch) override {
    for (const platform::StoredText& t : batch) setText(t.key, t.value);
  }
  std::map<std::string, std::string> texts;
  std::map<std::string, int> writes;
};

// Makes a counting store the run's store; it lives until the next store is installed.
inline CountingStore* installCountingStore() {
  auto counting = std::make_unique<CountingStore>();
  CountingStore* store = counting.get();
  platform::installKeyValueStore(std::move(counting));
  return store;
}

}  // namespace fizzrun_test
