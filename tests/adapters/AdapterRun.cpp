#include "tests/adapters/AdapterRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace tavrix::test {

namespace {

std::string ErrFile(const std::string& folder) {
  return folder + "/adapter.err";
}

}  // namespace

pid_t StartAdapter(const std::string& name, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& path) {
  const std::string program = std::string(TAVRIX_ADAPTERS_DIR) + "/" + name;
  const std::string errFile = ErrFile(folder);
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    if (err < 0 || null < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(null, 1);
    dup2(err, 2);
    setenv("PATH", path.c_str(), 1);
    execv(raw[0], raw.data());
    _exit(126);
  }
  return pid;
}

AdapterResult WaitAdapter(pid_t pid, const std::string& folder) {
  AdapterResult result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.err = ReadFile(ErrFile(folder));
  unlink(ErrFile(folder).c_str());
  return result;
}

AdapterResult RunAdapter(const std::string& name, const std::vector<std::string>& args,
                         const std::string& folder, const std::string& path) {
  return WaitAdapter(StartAdapter(name, args, folder, path), folder);
}

}  // namespace tavrix::test
