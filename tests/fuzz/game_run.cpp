#include "game_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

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
  return "?";
}

bool isFailure(Verdict verdict) {
  return verdict == Verdict::Unexplained || verdict == Verdict::Crash ||
         verdict == Verdict::Sanitizer || verdict == Verdict::Hang;
}

namespace {

bool sanitizerSpoke(const std::string& text) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"})
    if (text.find(mark) != std::string::npos) return true;
  return false;
}

int errorLines(const std::string& text, Program program) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (program == Program::Author && line.starts_with("usage:")) break;
    if (program == Program::Author ? !line.empty() : line.starts_with("error: ")) ++count;
  }
  return count;
}

}  // namespace

GameRunResult runGame(const std::vector<std::string>& argv, const std::string& stderrFile,
                      double timeoutSeconds, Program program) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GameRunResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a threaded process.
    const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = program == Program::Author ? err : ::open("/dev/null", O_WRONLY);
    if (out < 0 || err < 0) ::_exit(127);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  if (pid < 0) return result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  bool hung = false;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(stderrFile, std::ios::binary);
  result.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int errors = errorLines(result.stderrText, program);
  if (hung)
    result.verdict = Verdict::Hang;
  else if (sanitizerSpoke(result.stderrText))
    result.verdict = Verdict::Sanitizer;
  else if (!WIFEXITED(status) || WEXITSTATUS(status) > 2)
    result.verdict = Verdict::Crash;
  else if (program == Program::Author && WEXITSTATUS(status) == 0)
    result.verdict = Verdict::Clean;
  else if (errors == 1)
    result.verdict = Verdict::OneLineError;
  else if (errors > 1)
    result.verdict = Verdict::SeveralErrorLines;
  else
    result.verdict = WEXITSTATUS(status) == 0 ? Verdict::Clean : Verdict::Unexplained;
  return result;
}

}  // namespace fizzrun_fuzz
