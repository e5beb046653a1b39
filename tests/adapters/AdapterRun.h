#pragma once
// Runs a built adapter program with a chosen PATH, in a chosen folder.
#include <string>
#include <vector>

namespace tavrix::test {

struct AdapterResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string err;  // its standard error
};

// Runs build/adapters/<name> with `args` in `folder`, PATH set to `path`.
AdapterResult RunAdapter(const std::string& name, const std::vector<std::string>& args,
                         const std::string& folder, const std::string& path);

}  // namespace tavrix::test
