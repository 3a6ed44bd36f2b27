#pragma once
// Each persisted block is one JSON text in the device's store, under the name of its type.
#include <string>

#include "data/block_fields.h"
#include "platform/core/log.h"
#include "platform/storage/field_json.h"
#include "platform/storage/key_value_store.h"

namespace fizzrun {

struct SavePersistence {
  // Stores the block's fields under its type name, replacing any earlier value.
  template <class Block>
  static void SaveDataObject(const Block& dataObject) {
    platform::keyValueStore().setText(kBlockName<Block>, platform::fieldsToJson(dataObject));
  }

  // Applies the stored text to the block in place; nothing stored changes nothing. A text that
  // cannot be read leaves what it cannot give as it was, says so once, and stays stored as it is
  // until the block is next saved.
  template <class Block>
  static void LoadDataObject(Block& dataObject) {
    const std::string text = platform::keyValueStore().getText(kBlockName<Block>);
    std::string problem;
    if (!platform::fieldsFromJson(text, dataObject, problem))
      platform::log::error("stored " + std::string(kBlockName<Block>) + " could not be read (" +
                           problem + "); keeping the values it could not give");
  }
};

}  // namespace fizzrun
