// The desktop's store: SQLite under the save directory.
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"

namespace platform {
namespace {

// SQLite folds the log into the file by itself once it holds this many pages, in whichever write
// crosses the mark, and that write then takes milliseconds. The game folds it at every scene load
// instead (checkpoint()); the mark stays only as a backstop against a log that would otherwise
// grow without end in a run that never loads a scene: a save writes about one page.
constexpr int kBackstopCheckpointPages = 10000;

// One table of texts by key (and one that counts the log's folds), in WAL mode: every write, or
// batch of writes, is one transaction, and a process killed at any moment leaves the last
// committed values readable.
class SqliteStore : public KeyValueStore {
 public:
  ~SqliteStore() override {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_close(db_);
  }

  // Null with `error` set when the file cannot serve as a store.
  static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& error) {
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore());
    if (sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
      return nullptr;
    }
    sqlite3_busy_timeout(store->db_, 1000);
    // quick_check reads every page: a file that is not a database, or a damaged one, fails here.
    const std::string setUp =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA wal_autocheckpoint=" +
        std::to_string(kBackstopCheckpointPages) +
        ";"
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS folds (count INTEGER NOT NULL);";
    if (!store->exec(setUp.c_str(), error) || !store->quickCheck(error)) return nullptr;
    if (sqlite3_prepare_v2(store->db_, "SELECT value FROM entries WHERE key = ?1", -1, &store->get_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(store->db_,
                           "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &store->set_, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(store->db_);
      return nullptr;
    }
    return store;
  }

  std::string getText(std::string_view key) const override {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string value;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
      value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
    } else if (rc != SQLITE_DONE) {
      log::error("store: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    return value;
  }

  void setText(std::string_view key, std::string_view value) override {
    std::string error;
    if (!write(key, value, error))
      log::error("store: cannot write \"" + std::string(key) + "\": " + error);
  }

  void setTexts(std::span<const StoredText> batch) override {
    std::string error;
    if (!exec("BEGIN IMMEDIATE", error)) {
      log::error("store: cannot begin a save of " + std::to_string(batch.size()) +
                 " texts: " + error);
      return;
    }
    for (const StoredText& entry : batch) {
      if (write(entry.key, entry.value, error)) continue;
      log::error("store: cannot write \"" + std::string(entry.key) + "\": " + error +
                 "; none of this save's texts were kept");
      exec("ROLLBACK", error);
      return;
    }
    if (!exec("COMMIT", error)) {
      log::error("store: cannot commit a save of " + std::to_string(batch.size()) +
                 " texts: " + error);
      exec("ROLLBACK", error);
    }
  }

  // The first write after a fold starts the log over and waits for the disk to take the log's
  // new header. Counting the folds is that write, so this call pays it rather than the next save
  // (rewriting an entry as it is would not do: SQLite leaves unchanged rows unwritten).
  void checkpoint() override {
    std::string error;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
            SQLITE_OK ||
        !exec("INSERT INTO folds (rowid, count) VALUES (1, 1) "
              "ON CONFLICT(rowid) DO UPDATE SET count = count + 1",
              error))
      log::error("store: cannot fold the log into the file: " +
                 (error.empty() ? std::string(sqlite3_errmsg(db_)) : error));
  }

 private:
  SqliteStore() = default;

  bool write(std::string_view key, std::string_view value, std::string& error) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const bool written = sqlite3_step(set_) == SQLITE_DONE;
    if (!written) error = sqlite3_errmsg(db_);
    sqlite3_reset(set_);
    return written;
  }

  bool exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }

  bool quickCheck(std::string& error) {
    sqlite3_stmt* check = nullptr;
    bool ok =
        sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok && sqlite3_step(check) != SQLITE_DONE) ok = false;  // more than one line: problems
    if (!ok && error == "not an error") error = "damaged database";
    sqlite3_finalize(check);
    return ok;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
};

std::string timeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Keeps a broken store (with its journal files) beside the new one: nothing is thrown away.
bool moveAside(const std::string& path, std::string& movedTo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  movedTo = path + ".broken-" + timeStamp();
  for (int n = 2; fs::exists(movedTo, ec); ++n)
    movedTo = path + ".broken-" + timeStamp() + "-" + std::to_string(n);
  fs::rename(path, movedTo, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-shm"})
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, movedTo + suffix, ec);
  return true;
}

}  // namespace

std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path) {
  std::string error;
  if (auto store = SqliteStore::open(path, error)) return store;
  std::string movedTo;
  if (std::filesystem::exists(path) && moveAside(path, movedTo)) {
    log::error("store: " + path + " could not be used (" + error + "); kept as " + movedTo +
               ", starting a fresh store");
    if (auto store = SqliteStore::open(path, error)) return store;
  }
  log::error("store: cannot open " + path + " (" + error +
             "); progress will not be kept after this run");
  return makeMemoryStore();
}

}  // namespace platform
