// The web build's store: the browser's local storage. Its writes are whole when setItem returns,
// and the browser keeps them across reloads and restarts.
#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"

namespace platform {
namespace {

// clang-format off
// 1 when local storage can be read and written; private modes and blocked cookies may forbid it.
EM_JS(int, browserStoreUsable, (), {
  try {
    const probe = '__fizzrun_probe__';
    localStorage.setItem(probe, probe);
    localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// The text under key, in memory the caller frees; null when there is none.
EM_JS(char*, browserStoreGet, (const char* key), {
  let value = null;
  try {
    value = localStorage.getItem(UTF8ToString(key));
  } catch (e) {
  }
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

// 1 when stored; 0 when the browser refused (its quota is full).
EM_JS(int, browserStoreSet, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// The batch in one pass: no frame or event runs in between, and when the browser refuses one
// item the items already written get their earlier values back. 1 when all were stored.
EM_JS(int, browserStoreSetAll, (const char* const* keys, const char* const* values, int count), {
  const earlier = [];
  try {
    for (let i = 0; i < count; ++i) {
      const key = UTF8ToString(HEAPU32[(keys >> 2) + i]);
      earlier.push({key : key, value : localStorage.getItem(key)});
      localStorage.setItem(key, UTF8ToString(HEAPU32[(values >> 2) + i]));
    }
    return 1;
  } catch (e) {
    // Plain loops: this emscripten's minifier drops destructuring in a for-of.
    for (let i = 0; i < earlier.length; ++i) {
      try {
        if (earlier[i].value === null)
          localStorage.removeItem(earlier[i].key);
        else
          localStorage.setItem(earlier[i].key, earlier[i].value);
      } catch (ignored) {
      }
    }
    return 0;
  }
});
// clang-format on

class BrowserStore : public KeyValueStore {
 public:
  explicit BrowserStore(std::string prefix) : prefix_(std::move(prefix) + "/") {}

  std::string getText(std::string_view key) const override {
    char* text = browserStoreGet(entry(key).c_str());
    if (!text) return {};
    std::string value(text);
    std::free(text);
    return value;
  }

  void setText(std::string_view key, std::string_view value) override {
    if (!browserStoreSet(entry(key).c_str(), std::string(value).c_str()))
      log::error("store: the browser did not keep \"" + std::string(key) +
                 "\" (its storage is full or blocked)");
  }

  void setTexts(std::span<const StoredText> batch) override {
    std::vector<std::string> texts;
    texts.reserve(batch.size() * 2);
    for (const StoredText& item : batch) {
      texts.push_back(entry(item.key));
      texts.emplace_back(item.value);
    }
    std::vector<const char*> keys, values;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
      keys.push_back(texts[i].c_str());
      values.push_back(texts[i + 1].c_str());
    }
    if (!browserStoreSetAll(keys.data(), values.data(), static_cast<int>(keys.size())))
      log::error("store: the browser did not keep a save of " + std::to_string(batch.size()) +
                 " texts (its storage is full or blocked); none of them were kept");
  }

 private:
  std::string entry(std::string_view key) const { return prefix_ + std::string(key); }

  std::string prefix_;
};

}  // namespace

std::unique_ptr<KeyValueStore> openBrowserStore(const std::string& prefix) {
  if (browserStoreUsable()) return std::make_unique<BrowserStore>(prefix);
  log::error(
      "store: this browser keeps no local storage for the page; progress will not be kept "
      "after this visit");
  return makeMemoryStore();
}

}  // namespace platform
