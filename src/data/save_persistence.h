#pragma once
// Each persisted block is one JSON text in the device's store, under the name of its type.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/block_fields.h"
#include "platform/content/json_text.h"
#include "platform/core/log.h"
#include "platform/storage/field_json.h"
#include "platform/storage/key_value_store.h"

namespace fizzrun {

// The stored blocks' integers are counters (levels, scores, costs, upgrade levels, indices): the
// game never makes one negative, and a billion is far beyond any the game reaches, yet far enough
// below the integer range that adding to one cannot overflow.
inline constexpr std::int32_t kStoredCounterMax = 1'000'000'000;

struct SavePersistence {
  // Stores the block's fields under its type name, replacing any earlier value.
  template <class Block>
  static void SaveDataObject(const Block& dataObject) {
    platform::keyValueStore().setText(kBlockName<Block>, platform::fieldsToJson(dataObject));
  }

  // Stores several blocks as one save: the store keeps all of them or none.
  template <class... Blocks>
  static void SaveDataObjects(const Blocks&... dataObjects) {
    const std::array<std::string, sizeof...(Blocks)> texts{platform::fieldsToJson(dataObjects)...};
    const std::array<std::string_view, sizeof...(Blocks)> keys{kBlockName<Blocks>...};
    std::array<platform::StoredText, sizeof...(Blocks)> batch;
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i] = {keys[i], texts[i]};
    platform::keyValueStore().setTexts(batch);
  }

  // Applies the stored text to the block in place; nothing stored changes nothing. A text that
  // cannot be read (not JSON, too deep, a member of the wrong type, a counter out of range, a
  // skin that is none) leaves what it cannot give as it was and says so once; before the block
  // is saved again its text is kept aside under a key of its own, so no save overwrites it.
  template <class Block>
  static void LoadDataObject(Block& dataObject) {
    const std::string text = platform::keyValueStore().getText(kBlockName<Block>);
    if (text.empty()) return;
    std::string problem;
    if (std::optional<platform::Json> stored =
            platform::readJsonText(text, platform::kStoredJsonLimits, problem)) {
      dropCountersOutOfRange<Block>(*stored, problem);
      platform::fieldsFromJsonValue(*stored, dataObject, problem);
    }
    if (problem.empty()) return;
    const std::string aside = KeepAside(kBlockName<Block>, text);
    platform::log::error("stored " + std::string(kBlockName<Block>) + " could not be read (" +
                         problem + "); keeping the values it could not give, and its text under " +
                         aside);
  }

  // Where an unreadable text of `block` is kept: "CoinData.unreadable", or the first of
  // "CoinData.unreadable.2", ... that is free or holds the same text, so one kept earlier stays.
  static std::string KeepAside(std::string_view block, const std::string& text) {
    const std::string first = std::string(block) + ".unreadable";
    std::string key = first;
    for (int n = 2; n <= kKeptAsideMax; ++n) {
      const std::string held = platform::keyValueStore().getText(key);
      if (held.empty() || held == text) break;
      key = first + "." + std::to_string(n);
    }
    platform::keyValueStore().setText(key, text);
    return key;
  }

 private:
  // Texts kept aside for one block before the last is reused: more than a device ever needs.
  static constexpr int kKeptAsideMax = 100;

  // Removes the integer members outside 0..kStoredCounterMax, so their fields keep their values.
  template <class Block>
  static void dropCountersOutOfRange(platform::Json& stored, std::string& problem) {
    if (!stored.is_object()) return;
    for (const auto& field : platform::recordFields<Block>().fields) {
      if (!field.wholeNumber) continue;
      const auto member = stored.find(field.name);
      if (member == stored.end() || !member->is_number_integer()) continue;
      const bool inRange = member->is_number_unsigned()
                               ? member->template get<std::uint64_t>() <= kStoredCounterMax
                               : member->template get<std::int64_t>() >= 0 &&
                                     member->template get<std::int64_t>() <= kStoredCounterMax;
      if (inRange) continue;
      if (problem.empty())
        problem =
            "member \"" + field.name + "\" is outside 0.." + std::to_string(kStoredCounterMax);
      stored.erase(member);
    }
  }
};

}  // namespace fizzrun
