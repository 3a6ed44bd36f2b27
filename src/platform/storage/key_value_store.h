#pragma once
// The device's store of texts by key. The desktop keeps it in SQLite under the save directory
// (sqlite_store.cpp); the web build keeps it in the browser's local storage (web_store.cpp).
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct StoredText {
  std::string_view key;
  std::string_view value;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The text stored under key, or "" when there is none.
  virtual std::string getText(std::string_view key) const = 0;
  // Replaces the text under key; committed when the call returns.
  virtual void setText(std::string_view key, std::string_view value) = 0;
  // Replaces the text under every key of the batch at once: a crash or a failure leaves all of
  // them or none, so a save of several blocks never mixes two saves.
  virtual void setTexts(std::span<const StoredText> batch) = 0;
  // Folds what was written since the last call into the store's main file, so that the saves
  // after it stay short. Called at scene load, behind the loading cover; stores that have
  // nothing to fold do nothing.
  virtual void checkpoint() {}
};

// Opens (or creates) the SQLite store at `path`. A file that cannot be opened or is not a
// database is moved aside under a time-stamped name with one error line, and a fresh store is
// started; if even that fails, the store lives in memory for this run.
// Desktop builds only.
std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path);
// The web build only: the page's local storage, every key under `prefix` + "/", which outlives
// reloads and browser restarts. Without local storage (blocked by the browser) it says so in one
// error line and the store lives in memory for this visit.
std::unique_ptr<KeyValueStore> openBrowserStore(const std::string& prefix);
// A store that forgets everything when the app ends (tests, or no writable save directory).
std::unique_ptr<KeyValueStore> makeMemoryStore();

// The store of this run: in memory until the app installs the device's.
KeyValueStore& keyValueStore();
void installKeyValueStore(std::unique_ptr<KeyValueStore> store);

}  // namespace platform
