#include "tests/cli/CliProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/TestSupport.h"

namespace tavrix::test {

CliProcess::CliProcess(const std::string& folder, const std::vector<std::string>& args, bool ownGroup)
    : outFile_(folder + "/cli.out"), errFile_(folder + "/cli.err") {
  std::vector<std::string> argv{TAVRIX_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_ = fork();
  if (pid_ > 0 && ownGroup) setpgid(pid_, pid_);
  if (pid_ == 0) {
    if (ownGroup) setpgid(0, 0);
    const int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    execv(raw[0], raw.data());
    _exit(127);
  }
}

CliProcess::~CliProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

CliResult CliProcess::Wait() {
  CliResult result;
  if (pid_ <= 0) return result;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadFile(outFile_);
  result.err = ReadFile(errFile_);
  return result;
}

CliResult RunTavrixCli(const std::string& folder, const std::vector<std::string>& args) {
  CliProcess process(folder, args);
  return process.Wait();
}

}  // namespace tavrix::test
