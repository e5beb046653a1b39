#pragma once
// Runs the built tavrix-cli in a folder and collects its exit status and output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tavrix::test {

struct CliResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

class CliProcess {
 public:
  // Starts tavrix-cli with `args` in `folder`; its output goes to files in that folder. With
  // `ownGroup` it leads a process group of its own, as a shell's foreground job does.
  CliProcess(const std::string& folder, const std::vector<std::string>& args, bool ownGroup = false);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for it to end.
  CliResult Wait();

 private:
  std::string outFile_;
  std::string errFile_;
  pid_t pid_ = -1;
};

// Starts and waits.
CliResult RunTavrixCli(const std::string& folder, const std::vector<std::string>& args);

}  // namespace tavrix::test
