#pragma once
// The device's store of texts by key. The desktop keeps it in SQLite under the save directory;
// the web build will put the same two calls on the browser's storage.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The text stored under key, or "" when there is none.
  virtual std::string getText(std::string_view key) const = 0;
  // Replaces the text under key; committed when the call returns.
  virtual void setText(std::string_view key, std::string_view value) = 0;
};

// Opens (or creates) the SQLite store at `path`. A file that cannot be opened or is not a
// database is moved aside under a time-stamped name with one error line, and a fresh store is
// started; if even that fails, the store lives in memory for this run.
std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path);
// A store that forgets everything when the app ends (tests, or no writable save directory).
std::unique_ptr<KeyValueStore> makeMemoryStore();

// The store of this run: in memory until the app installs the device's.
KeyValueStore& keyValueStore();
void installKeyValueStore(std::unique_ptr<KeyValueStore> store);

}  // namespace platform
