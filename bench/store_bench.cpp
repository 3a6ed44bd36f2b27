// Costs of the progress store on disk. Saves happen on the main loop right after a purchase or a
// cleared level, so one save must fit in a frame with room to spare (the goal: none over 1 ms);
// the four loads and the fold of the store's log run at every scene load. Counters give the
// median, 99th percentile and worst of single calls in µs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/blocks.h"
#include "data/save_persistence.h"
#include "platform/storage/key_value_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// A store file of its own in a fresh directory, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fizzrun-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    platform::installKeyValueStore(platform::openSqliteStore(dir_ + "/progress.db"));
  }
  ~BenchStore() {
    platform::installKeyValueStore(platform::makeMemoryStore());
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

 private:
  std::string dir_;
};

// A balance as late in the game as it gets: every skin owned, every counter in use.
fizzrun::CoinData fullCoins() {
  fizzrun::CoinData coins;
  coins.current_diamonds = 123456.75f;
  coins.diamondsToAdd = 312.5f;
  coins.currentSkinMintIndex = 8;
  coins.currentColaIndex = 8;
  coins.diamondCollectedPerLevel = 41.25f;
  coins.progress_diamond = 0.1f;
  coins.fillPrev = 0.33333334f;
  coins.fillCurrent = 0.6666667f;
  coins.DiamondCost = 12000;
  coins.DiamondLvl = 57;
  coins.MintCost = 9000;
  coins.MintLvl = 43;
  coins.goalMultiplier = 5;
  coins.unlockedMints.assign(coins.unlockedMints.size(), true);
  coins.unlockedColas.assign(coins.unlockedColas.size(), true);
  coins.enabledCola = fizzrun::GameDataTypes::ColaVariants::Tangerine;
  coins.enabledMint = fizzrun::GameDataTypes::MintVariants::Lemon;
  return coins;
}

void reportMicros(benchmark::State& state, std::vector<double>& samples, const char* name) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters[std::string(name) + "_median_us"] = samples[samples.size() / 2];
  state.counters[std::string(name) + "_p99_us"] = samples[samples.size() * 99 / 100];
  state.counters[std::string(name) + "_worst_us"] = samples.back();
}

double microsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// More saves than a level makes (a purchase spree in the store, a cleared level, the settings):
// the store's log is folded into its file at every scene load, between two levels' saves.
constexpr int kSavesPerLevel = 100;

// Saves during play, with a scene load (untimed) after every level's worth.
void BM_StoreSaveCoinData(benchmark::State& state) {
  const BenchStore store;
  fizzrun::CoinData coins = fullCoins();
  std::vector<double> samples;
  samples.reserve(1 << 16);
  int saves = 0;
  for (auto _ : state) {
    ++coins.DiamondCost;  // each save writes a new text, as in play
    const auto start = Clock::now();
    fizzrun::SavePersistence::SaveDataObject(coins);
    samples.push_back(microsSince(start));
    if (++saves % kSavesPerLevel == 0) {
      state.PauseTiming();
      platform::keyValueStore().checkpoint();
      state.ResumeTiming();
    }
  }
  reportMicros(state, samples, "save");
}
BENCHMARK(BM_StoreSaveCoinData)->Unit(benchmark::kMicrosecond);

// The fold at a scene load, behind the loading cover, after a level's worth of saves.
void BM_StoreCheckpointAtSceneLoad(benchmark::State& state) {
  const BenchStore store;
  fizzrun::CoinData coins = fullCoins();
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kSavesPerLevel; ++i) {
      ++coins.DiamondCost;
      fizzrun::SavePersistence::SaveDataObject(coins);
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    platform::keyValueStore().checkpoint();
    samples.push_back(microsSince(start));
  }
  reportMicros(state, samples, "checkpoint");
}
BENCHMARK(BM_StoreCheckpointAtSceneLoad)->Unit(benchmark::kMicrosecond);

void BM_StoreLoadFourBlocks(benchmark::State& state) {
  const BenchStore store;
  fizzrun::SavePersistence::SaveDataObject(fizzrun::SettingsData{true, true});
  fizzrun::SavePersistence::SaveDataObject(fullCoins());
  fizzrun::SavePersistence::SaveDataObject(fizzrun::LevelData{57, 250, 31});
  fizzrun::SavePersistence::SaveDataObject(fizzrun::ScoreData{4200, 9100});
  fizzrun::SettingsData settings;
  fizzrun::CoinData coins;
  fizzrun::LevelData level;
  fizzrun::ScoreData score;
  std::vector<double> samples;
  samples.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = Clock::now();
    fizzrun::SavePersistence::LoadDataObject(settings);
    fizzrun::SavePersistence::LoadDataObject(coins);
    fizzrun::SavePersistence::LoadDataObject(level);
    fizzrun::SavePersistence::LoadDataObject(score);
    samples.push_back(microsSince(start));
    benchmark::DoNotOptimize(coins);
  }
  reportMicros(state, samples, "load4");
}
BENCHMARK(BM_StoreLoadFourBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
