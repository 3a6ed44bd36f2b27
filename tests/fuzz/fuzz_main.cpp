// Runs the game on fuzzed input and counts what became of each run.
//
//   fizzrun_fuzz --kind content|stored|script|authoring --cases N [--seed S] [--jobs J]
//                [--timeout SECONDS] --game GAME [--author AUTHOR] --content DIR --work DIR
//
// The authoring kind runs AUTHOR (fizzrun-author) instead of the game.
//
// Case i is made from seed S + i alone, so `--seed S+i --cases 1` makes it again. The folder of
// every case that crashed, hung, tripped a sanitizer or failed without an error line is kept
// under DIR (its input and the game's standard error); the others are removed. Exit status 1
// when there was any such case.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game_run.h"
#include "mutators.h"
#include "platform/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using fizzrun_fuzz::Verdict;

struct Settings {
  std::string kind;
  long cases = 0;
  std::uint64_t seed = 1;
  int jobs = 1;
  double timeout = 60.0;
  std::string game, author, content, work;
};

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--kind")
      s.kind = value;
    else if (option == "--cases")
      s.cases = std::atol(value);
    else if (option == "--seed")
      s.seed = std::strtoull(value, nullptr, 10);
    else if (option == "--jobs")
      s.jobs = std::max(1, std::atoi(value));
    else if (option == "--timeout")
      s.timeout = std::atof(value);
    else if (option == "--game")
      s.game = value;
    else if (option == "--author")
      s.author = value;
    else if (option == "--content")
      s.content = value;
    else if (option == "--work")
      s.work = value;
    else
      return false;
  }
  return argc % 2 == 1 &&
         (s.kind == "content" || s.kind == "stored" || s.kind == "script" ||
          (s.kind == "authoring" && !s.author.empty())) &&
         s.cases > 0 && !s.game.empty() && !s.content.empty() && !s.work.empty();
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A short play that loads the stored blocks, spends on skins, wins a level, saves them all and
// loads them again.
constexpr const char* kStoredScript =
    "frames 3\ncall GameStateManager GameStateManager.UnlockMintSkin\n"
    "call GameStateManager GameStateManager.UnlockColaProgressSkin\n"
    "call Player PlayerBehavior.NextLevel\ncall DataManager DataManager.SaveAllData\n"
    "reload\nframes 2\ndump\n";

// Makes case `seed` in `folder` and plays it.
fizzrun_fuzz::GameRunResult runCase(const Settings& s, std::uint64_t seed, const fs::path& folder) {
  fizzrun_fuzz::Random random(seed);
  fs::create_directories(folder / "save");
  std::vector<std::string> argv = {s.game, "--headless", "--save-dir", (folder / "save").string()};
  std::string content = s.content;
  if (s.kind == "authoring") {
    fs::copy(s.content, folder / "content", fs::copy_options::recursive);
    const fizzrun_fuzz::AuthoringCase made =
        fizzrun_fuzz::mutateAuthoringFolder(folder / "content", random);
    writeText(folder / "mutated.txt", made.what + "\n");
    std::vector<std::string> command = {s.author};
    command.insert(command.end(), made.arguments.begin(), made.arguments.end());
    return fizzrun_fuzz::runGame(command, (folder / "stderr.txt").string(), s.timeout,
                                 fizzrun_fuzz::Program::Author);
  }
  if (s.kind == "content") {
    fs::copy(s.content, folder / "content", fs::copy_options::recursive);
    content = (folder / "content").string();
    writeText(folder / "mutated.txt", fizzrun_fuzz::mutateContentFolder(content, random) + "\n");
    argv.insert(argv.end(), {"--frames", "3"});
  } else {
    std::string script = kStoredScript;
    if (s.kind == "stored") {
      const std::string store = (folder / "save" / "progress.db").string();
      {
        const auto db = platform::openSqliteStore(store);
        for (const auto& [key, text] : fizzrun_fuzz::mutateStoredTexts(random))
          db->setText(key, text);
      }
      // Now and then the file itself is damaged.
      if (std::bernoulli_distribution(0.05)(random)) {
        std::ifstream in(store, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        writeText(store, fizzrun_fuzz::mutateBytes(bytes, random));
      }
    } else {
      script = fizzrun_fuzz::mutateScript(random);
      // Some runs print their dumps as the readable summary lines.
      if (std::bernoulli_distribution(0.2)(random)) argv.push_back("--summary");
    }
    writeText(folder / "script.fzs", script);
    argv.insert(argv.end(), {"--script", (folder / "script.fzs").string()});
  }
  argv.insert(argv.end(), {"--content", content});
  return fizzrun_fuzz::runGame(argv, (folder / "stderr.txt").string(), s.timeout);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr,
                 "usage: fizzrun_fuzz --kind content|stored|script|authoring --cases N "
                 "[--seed S] [--jobs J] [--timeout SECONDS] --game GAME [--author AUTHOR] "
                 "--content DIR --work DIR\n");
    return 2;
  }
  fs::create_directories(s.work);
  const auto started = std::chrono::steady_clock::now();
  std::array<std::atomic<long>, fizzrun_fuzz::kVerdictCount> counts{};
  std::atomic<long> next{0};
  std::mutex printing;
  std::vector<std::thread> jobs;
  for (int j = 0; j < s.jobs; ++j)
    jobs.emplace_back([&] {
      for (long i; (i = next++) < s.cases;) {
        const std::uint64_t seed = s.seed + static_cast<std::uint64_t>(i);
        const fs::path folder = fs::path(s.work) / (s.kind + "-" + std::to_string(seed));
        std::error_code ec;
        fs::remove_all(folder, ec);
        const fizzrun_fuzz::GameRunResult result = runCase(s, seed, folder);
        ++counts[static_cast<std::size_t>(result.verdict)];
        if (!fizzrun_fuzz::isFailure(result.verdict)) {
          fs::remove_all(folder, ec);
          continue;
        }
        const std::lock_guard<std::mutex> lock(printing);
        std::printf("%s: seed %llu, kept in %s\n%s\n", fizzrun_fuzz::verdictName(result.verdict),
                    static_cast<unsigned long long>(seed), folder.c_str(),
                    result.stderrText.substr(0, 2000).c_str());
      }
    });
  for (std::thread& job : jobs) job.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf("fuzz %s: %ld cases from seed %llu in %.1f s (%d jobs)\n", s.kind.c_str(), s.cases,
              static_cast<unsigned long long>(s.seed), seconds, s.jobs);
  long failures = 0;
  for (int v = 0; v < fizzrun_fuzz::kVerdictCount; ++v) {
    std::printf("  %-30s %ld\n", fizzrun_fuzz::verdictName(static_cast<Verdict>(v)),
                counts[static_cast<std::size_t>(v)].load());
    if (fizzrun_fuzz::isFailure(static_cast<Verdict>(v)))
      failures += counts[static_cast<std::size_t>(v)];
  }
  return failures == 0 ? 0 : 1;
}
