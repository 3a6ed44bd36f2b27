/*
 * Starts a program with fork and execve, collects what it prints and waits for it to end. The
 * argument and environment arrays are built before the fork, so the child only has to redirect its
 * streams, change folder and exec. The parent reads the pipes in one poll loop until they end or
 * the time limit passes, then reaps the child and sorts its wait status into exit code or signal.
 * When a pipe or the fork fails, the result keeps its defaults, so exited() is false.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace fizzrun_test {
namespace {

// The child's environment: the test's own, less what is unset or set anew, then what is set.
std::vector<std::string> childEnvironment(const ChildOptions& options) {
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = nameOf(entry);
    const bool replaced = std::find(options.unsetEnv.begin(), options.unsetEnv.end(), name) !=
                              options.unsetEnv.end() ||
                          std::any_of(options.setEnv.begin(), options.setEnv.end(),
                                      [&](const std::string& s) { return nameOf(s) == name; });
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), options.setEnv.begin(), options.setEnv.end());
  return env;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged meanwhile; execve
// needs the closing null to find the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// Reads what is there on `fd` into `text`; false once the stream has ended.
bool drain(int fd, std::string& text) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

ChildRun runChild(const std::string& program, const std::vector<std::string>& args,
                  const ChildOptions& options) {
  ChildRun run;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = childEnvironment(options);
  std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);

  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  // Close-on-exec keeps these descriptors out of the program; the copies that dup2 makes on 1 and
  // 2 lose the flag and stay open.
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return run;
  bool outOpen = true;
  switch (options.output) {
    case ChildOutput::Kept:
      outOpen = ::pipe2(outPipe, O_CLOEXEC) == 0;
      break;
    case ChildOutput::Dropped:
      outOpen = (outPipe[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC)) >= 0;
      break;
    case ChildOutput::IntoErrors:
      // One pipe carries both streams here, so outPipe[0] stays -1 and the read loop below watches
      // a single descriptor.
      outOpen = (outPipe[1] = ::fcntl(errPipe[1], F_DUPFD_CLOEXEC, 0)) >= 0;
      break;
  }
  if (!outOpen) {
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a threaded process.
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    // A folder that cannot be entered and a failed execve both show up as exit status 127.
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) ::_exit(127);
    ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (pid < 0) {
    if (outPipe[0] >= 0) ::close(outPipe[0]);
    ::close(errPipe[0]);
    return run;
  }

  // Both streams are read as they come, so a child that writes much never blocks on a full pipe.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.timeoutSeconds));
  pollfd fds[2] = {{errPipe[0], POLLIN, 0}, {outPipe[0], POLLIN, 0}};
  std::string* texts[2] = {&run.err, &run.out};
  int open = outPipe[0] >= 0 ? 2 : 1;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      run.hung = true;
      break;
    }
    // Waits at most a second at a time, which also keeps the value within int for long limits.
    if (::poll(fds, open, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 &&
        errno != EINTR)
      break;
    for (int i = 0; i < open; ++i) {
      if (fds[i].revents == 0) continue;
      if (!drain(fds[i].fd, *texts[i])) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
    // Closed streams move to the end so poll looks only at the open ones.
    for (int i = open - 1; i >= 0; --i) {
      // If the error stream closes first, open drops from 2 to 1 and the output stream swaps into
      // slot 0, its text along with it.
      if (fds[i].fd >= 0) continue;
      --open;
      std::swap(fds[i], fds[open]);
      std::swap(texts[i], texts[open]);
    }
  }
  for (int i = 0; i < open; ++i) ::close(fds[i].fd);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that exits just as the limit passes still counts as hung, so its status stays -1.
  if (WIFEXITED(status) && !run.hung) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace fizzrun_test
