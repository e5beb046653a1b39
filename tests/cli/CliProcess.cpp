#include "tests/cli/CliProcess.h"

#include <signal.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

CliProcess::CliProcess(const std::string& folder, const std::vector<std::string>& args, bool ownGroup)
    : outFile_(folder + "/cli.out"), errFile_(folder + "/cli.err") {
  ChildSpec spec;
  spec.argv = {TAVRIX_CLI};
  spec.argv.insert(spec.argv.end(), args.begin(), args.end());
  spec.folder = folder;
  spec.stdoutFile = outFile_;
  spec.stderrFile = errFile_;
  spec.ownGroup = ownGroup;
  pid_ = StartChild(spec);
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
  result.status = WaitChild(pid_).status;
  pid_ = -1;
  result.out = ReadFile(outFile_);
  result.err = ReadFile(errFile_);
  return result;
}

CliResult RunTavrixCli(const std::string& folder, const std::vector<std::string>& args) {
  CliProcess process(folder, args);
  return process.Wait();
}

}  // namespace tavrix::test
