#pragma once
// One run of the game on a fuzzed case, and what became of it.
#include <string>
#include <vector>

namespace fizzrun_fuzz {

enum class Verdict {
  Clean,              // exit 0 (the game: with no error line)
  OneLineError,       // exit 0, 1 or 2 with exactly one error line
  SeveralErrorLines,  // several error lines (several stored texts can each be bad)
  Unexplained,        // exit 1 or 2 without saying why
  Crash,              // a signal, or an exit status the game never gives
  Sanitizer,          // AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer spoke
  Hang,               // still running at the time limit
};
inline constexpr int kVerdictCount = 7;

const char* verdictName(Verdict verdict);
// The verdicts a campaign must never see.
bool isFailure(Verdict verdict);

struct GameRunResult {
  Verdict verdict = Verdict::Crash;
  std::string stderrText;
};

// Who is run, and so what counts as an error line: the game's start with "error: "; an authoring
// command's are every line it prints (standard output too, where `layout --check` reports a
// stale count) up to the usage text that may follow a bad command line.
enum class Program { Game, Author };

// Runs `argv` (argv[0] the program) with standard output thrown away (the game's) or kept with
// standard error (an authoring command's) in `stderrFile`, killing it after `timeoutSeconds`.
GameRunResult runGame(const std::vector<std::string>& argv, const std::string& stderrFile,
                      double timeoutSeconds, Program program = Program::Game);

}  // namespace fizzrun_fuzz
