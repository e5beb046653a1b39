#pragma once
// Runs a built adapter program with a chosen PATH, in a chosen folder.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tavrix::test {

struct AdapterResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string err;  // its standard error
};

// Starts build/adapters/<name> with `args` in `folder`, PATH set to `path`; its standard error
// goes to a file in `folder`.
pid_t StartAdapter(const std::string& name, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& path);
// Waits for an adapter StartAdapter started in `folder`.
AdapterResult WaitAdapter(pid_t pid, const std::string& folder);

// Starts and waits.
AdapterResult RunAdapter(const std::string& name, const std::vector<std::string>& args,
                         const std::string& folder, const std::string& path);

}  // namespace tavrix::test
