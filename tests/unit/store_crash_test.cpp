// A process killed in the middle of saving must leave the store readable, holding the last save
// it completed or the one in flight, never a mix and never anything older.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/block_fields.h"
#include "data/blocks.h"
#include "data/save_persistence.h"
#include "platform/core/log.h"
#include "platform/storage/field_json.h"
#include "platform/storage/key_value_store.h"
#include "store_crash_upgrades.h"
#include "store_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The writer process, its stdout on a pipe. Killed when it goes out of scope.
class Child {
 public:
  // `mode`: the child's second argument, none to save the coin block alone.
  Child(const std::string& storePath, const char* mode) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return;
    }
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
      ::dup2(fds[1], STDOUT_FILENO);
      ::execl(FIZZRUN_STORE_CRASH_CHILD, FIZZRUN_STORE_CRASH_CHILD, storePath.c_str(),
              mode, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    kill();
    if (out_ >= 0) ::close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // Reads what the child printed until `until`; false once the child has closed its end.
  bool readUntil(Clock::time_point until) {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return true;
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) return true;
      if (!readSome()) return false;
    }
  }
  void readUntilFirstReport(Clock::time_point giveUp) {
    while (!lastReported() && Clock::now() < giveUp &&
           readUntil(Clock::now() + std::chrono::milliseconds(2))) {
    }
  }

  // SIGKILL, then everything still in the pipe. Returns how the child ended.
  int kill() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    while (readSome()) {
    }
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return status_;
  }

  // The last whole line the child printed: a counter whose save had returned.
  std::optional<std::int32_t> lastReported() const {
    const std::size_t end = printed_.rfind('\n');
    if (end == std::string::npos || end == 0) return std::nullopt;
    const std::size_t before = printed_.rfind('\n', end - 1);
    const std::size_t begin = before == std::string::npos ? 0 : before + 1;
    return std::stoi(printed_.substr(begin, end - begin));
  }

 private:
  bool readSome() {
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    printed_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  std::string printed_;
};

// The counter of a record the child wrote; fails the test if the record is not all of one save.
std::int32_t counterOf(const std::string& text) {
  if (text.empty()) return 0;
  fizzrun::CoinData coins;
  std::string problem;
  EXPECT_TRUE(platform::fieldsFromJson(text, coins, problem)) << problem << ": " << text;
  const std::int32_t counter = coins.DiamondCost;
  EXPECT_EQ(coins.MintCost, fizzrun::kStoredCounterMax - counter) << text;
  EXPECT_EQ(coins.current_diamonds, static_cast<float>(counter)) << text;
  for (std::size_t i = 0; i < coins.unlockedMints.size(); ++i)
    EXPECT_EQ(coins.unlockedMints[i], ((counter >> i) & 1) != 0) << text;
  return counter;
}

// The counter of the four blocks SaveAllData wrote; counts the store as mixed when they did not
// all come from the same save.
std::int32_t counterOfAllBlocks(int& mixed) {
  const std::int32_t counter = counterOf(platform::keyValueStore().getText("CoinData"));
  fizzrun::SettingsData settings;
  fizzrun::LevelData level;
  fizzrun::ScoreData score;
  std::string problem;
  EXPECT_TRUE(
      platform::fieldsFromJson(platform::keyValueStore().getText("SettingsData"), settings,
                               problem) &&
      platform::fieldsFromJson(platform::keyValueStore().getText("LevelData"), level, problem) &&
      platform::fieldsFromJson(platform::keyValueStore().getText("ScoreData"), score, problem))
      << problem;
  const bool sameSave = level.continousLevel == counter && score.score == counter &&
                        settings.isSound == ((counter & 1) != 0) &&
                        settings.isVibration == ((counter & 2) != 0);
  if (!sameSave) ++mixed;
  EXPECT_TRUE(sameSave) << "coins from save " << counter << ", level from " << level.continousLevel
                        << ", score from " << score.score;
  return counter;
}

// FIZZRUN_STORE_KILLS sets how many times the writer is killed (scripts/kill_saves.sh runs a
// thousand); the test command kills it a few dozen times.
int killRounds() {
  const char* kills = std::getenv("FIZZRUN_STORE_KILLS");
  return kills && std::atoi(kills) > 0 ? std::atoi(kills) : 24;
}

// Kills the writer again and again at random moments and checks the store after each kill.
void killWhileSaving(bool allBlocks) {
  platform::log::setEcho(false);
  platform::log::takeRecent();
  const fizzrun_test::TempFolder dir("store", "crash");
  const std::string path = dir.file("progress.db");
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> runMs(5, 50);
  std::uniform_int_distribution<int> earlyMs(0, 8);

  const int rounds = killRounds();
  int lost = 0, mixed = 0;
  std::int32_t held = 0;  // what the store held after the previous kill
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::optional<std::int32_t> reported;
    {
      Child child(path, allBlocks ? "all" : nullptr);
      ASSERT_TRUE(child.started());
      if (round % 4 == 3) {
        // Killed while it may still be opening or creating the store.
        child.readUntil(Clock::now() + std::chrono::milliseconds(earlyMs(random)));
      } else {
        child.readUntilFirstReport(Clock::now() + std::chrono::seconds(10));
        ASSERT_TRUE(child.lastReported()) << "the writer never reported a save";
        child.readUntil(Clock::now() + std::chrono::milliseconds(runMs(random)));
      }
      const int status = child.kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer ended on its own, status " << status;
      reported = child.lastReported();
    }
    const std::int32_t last = reported.value_or(held);

    platform::installKeyValueStore(platform::openSqliteStore(path));
    EXPECT_EQ(fizzrun_test::takeErrorLines(), std::vector<std::string>{});
    const std::int32_t now = allBlocks ? counterOfAllBlocks(mixed)
                                       : counterOf(platform::keyValueStore().getText("CoinData"));
    platform::installKeyValueStore(platform::makeMemoryStore());
    if (!(now == last || now == last + 1)) ++lost;
    EXPECT_TRUE(now == last || now == last + 1) << "stored " << now << ", last reported " << last;
    held = now;
  }
  std::printf("store kills: %d, lost saves: %d, mixed saves: %d\n", rounds, lost, mixed);
  EXPECT_GT(held, 0) << "no save ever completed";
  for (const std::string& name : dir.names())
    EXPECT_EQ(name.find("broken"), std::string::npos) << name;
  platform::log::setEcho(true);
}

TEST(StoreCrash, AKilledWriterLeavesItsLastSaveOrTheOneInFlight) { killWhileSaving(false); }

// An upgrade's payment and its new level are one save: killed at any moment, the stored balance
// is always what the stored level cost, and the level is the last one bought or the one in flight.
TEST(StoreCrash, AKilledUpgradeKeepsThePaymentAndTheLevelTogether) {
  platform::log::setEcho(false);
  platform::log::takeRecent();
  const fizzrun_test::TempFolder dir("store", "upgrade");
  const std::string path = dir.file("progress.db");
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> runMs(2, 30);
  std::int32_t held = 0;
  for (int round = 0; round < killRounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::optional<std::int32_t> reported;
    {
      Child child(path, "upgrade");
      ASSERT_TRUE(child.started());
      child.readUntilFirstReport(Clock::now() + std::chrono::seconds(10));
      ASSERT_TRUE(child.lastReported()) << "the writer never bought an upgrade";
      child.readUntil(Clock::now() + std::chrono::milliseconds(runMs(random)));
      const int status = child.kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
      reported = child.lastReported();
    }
    platform::installKeyValueStore(platform::openSqliteStore(path));
    fizzrun::CoinData coins;
    std::string problem;
    EXPECT_TRUE(platform::fieldsFromJson(platform::keyValueStore().getText("CoinData"), coins,
                                         problem))
        << problem;
    platform::installKeyValueStore(platform::makeMemoryStore());
    const std::int32_t last = reported.value_or(held);
    EXPECT_TRUE(coins.DiamondLvl == last || coins.DiamondLvl == last + 1)
        << "stored level " << coins.DiamondLvl << ", last bought " << last;
    EXPECT_EQ(static_cast<double>(coins.current_diamonds),
              fizzrun_test::balanceAfterUpgrades(coins.DiamondLvl))
        << "level " << coins.DiamondLvl;
    held = coins.DiamondLvl;
  }
  EXPECT_GT(held, 0);
  platform::log::setEcho(true);
}

// SaveAllData writes four blocks: after a kill they are all from the last save, or all from the
// one in flight.
TEST(StoreCrash, AKilledSaveOfAllBlocksLeavesThemFromOneSave) { killWhileSaving(true); }

}  // namespace
