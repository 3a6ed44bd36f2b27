#pragma once
// Runs a program as a child process, the way the tests and the fuzz harness run the game: its
// arguments passed as they are (no shell), its two output streams kept, and a time limit after
// which it is killed.
#include <string>
#include <vector>

namespace fizzrun_test {

enum class ChildOutput {
  Kept,        // standard output read into ChildRun::out
  Dropped,     // it goes nowhere
  IntoErrors,  // it joins standard error, in the order the two were written
};

struct ChildOptions {
  std::vector<std::string> setEnv;    // NAME=value, added to or replacing the test's own
  std::vector<std::string> unsetEnv;  // names taken out of the child's environment
  std::string workingFolder;          // empty: the test's own
  double timeoutSeconds = 120;        // then it is killed, and counts as hung
  ChildOutput output = ChildOutput::Kept;
};

struct ChildRun {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  int signal = 0;   // the signal that ended it, if one did
  bool hung = false;
  std::string out, err;

  bool exited() const { return status >= 0; }
};

// `program` is a path; `args` follow it as argv[1...].
ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options = {});

}  // namespace fizzrun_test
