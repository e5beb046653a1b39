#include "tests/adapters/AdapterRun.h"

#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace tavrix::test {

namespace {

std::string ErrFile(const std::string& folder) {
  return folder + "/adapter.err";
}

}  // namespace

pid_t StartAdapter(const std::string& name, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& path) {
  std::vector<std::string> argv{std::string(TAVRIX_ADAPTERS_DIR) + "/" + name};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildSpec spec;
  spec.argv = argv;
  spec.folder = folder;
  spec.path = path;
  spec.stderrFile = ErrFile(folder);
  return StartChild(spec);
}

AdapterResult WaitAdapter(pid_t pid, const std::string& folder) {
  const ChildEnd end = WaitChild(pid);
  AdapterResult result{end.status, end.signal, ReadFile(ErrFile(folder))};
  unlink(ErrFile(folder).c_str());
  return result;
}

AdapterResult RunAdapter(const std::string& name, const std::vector<std::string>& args,
                         const std::string& folder, const std::string& path) {
  return WaitAdapter(StartAdapter(name, args, folder, path), folder);
}

}  // namespace tavrix::test
