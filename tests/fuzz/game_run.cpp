/*
 * Runs one child process and sorts its end into a verdict. runGame keeps the error text, counts
 * its error lines and tests the outcomes in order: hang, sanitizer report, crash, and only then
 * exit status and error lines. The order matters because one run can meet several of the tests.
 */
#include "game_run.h"

#include <fstream>
#include <sstream>

#include "child_process.h"

namespace fizzrun_fuzz {

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Clean:
      return "clean exit";
    case Verdict::OneLineError:
      return "one-line error";
    case Verdict::SeveralErrorLines:
      return "several error lines";
    case Verdict::Unexplained:
      return "failed without an error line";
    case Verdict::Crash:
      return "crash";
    case Verdict::Sanitizer:
      return "sanitizer report";
    case Verdict::Hang:
      return "hang";
  }
  // The switch has no default, so a compiler can warn about a verdict without a name.
  return "?";
}

bool isFailure(Verdict verdict) {
  return verdict == Verdict::Unexplained || verdict == Verdict::Crash ||
         verdict == Verdict::Sanitizer || verdict == Verdict::Hang;
}

namespace {

bool sanitizerSpoke(const std::string& text) {
  // Searched anywhere in the text, since sanitizers put a process number or a source position
  // before these words.
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"})
    if (text.find(mark) != std::string::npos) return true;
  return false;
}

int errorLines(const std::string& text, Program program) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    // A complaint followed by ten lines of usage thus counts as one error line.
    if (program == Program::Author && line.starts_with("usage:")) break;
    if (program == Program::Author ? !line.empty() : line.starts_with("error: ")) ++count;
  }
  return count;
}

}  // namespace

GameRunResult runGame(const std::vector<std::string>& argv, const std::string& stderrFile,
                      double timeoutSeconds, Program program) {
  fizzrun_test::ChildOptions options;
  options.timeoutSeconds = timeoutSeconds;
  // The game's standard output is its dumps; the authoring commands say what they did on it.
  options.output = program == Program::Author ? fizzrun_test::ChildOutput::IntoErrors
                                              : fizzrun_test::ChildOutput::Dropped;
  const fizzrun_test::ChildRun run =
      fizzrun_test::runChild(argv[0], {argv.begin() + 1, argv.end()}, options);
  GameRunResult result;
  result.stderrText = run.err;
  // Written for every verdict; the caller decides whether the folder stays.
  std::ofstream(stderrFile, std::ios::binary) << run.err;
  const int errors = errorLines(result.stderrText, program);
  // An authoring command that exits 0 is clean however much it printed, because its reports would
  // count as error lines. The game exiting 0 with one "error: " line is a OneLineError, and either
  // program exiting 2 with none is Unexplained.
  if (run.hung)
    result.verdict = Verdict::Hang;
  else if (sanitizerSpoke(result.stderrText))
    result.verdict = Verdict::Sanitizer;
  else if (!run.exited() || run.status > 2)
    result.verdict = Verdict::Crash;
  else if (program == Program::Author && run.status == 0)
    result.verdict = Verdict::Clean;
  else if (errors == 1)
    result.verdict = Verdict::OneLineError;
  else if (errors > 1)
    result.verdict = Verdict::SeveralErrorLines;
  else
    result.verdict = run.status == 0 ? Verdict::Clean : Verdict::Unexplained;
  return result;
}

}  // namespace fizzrun_fuzz
