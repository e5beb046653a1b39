#pragma once
// Running a program as one of the application's tools (ended at shutdown, reached by a priority
// change), for stand-ins below the launcher; the application hands one over at start-up.
#include <optional>
#include <string>

namespace tavrix {

// The exit code of a tool ended at shutdown.
inline constexpr int kToolEndedAtShutdown = 1001;

class ToolPort {
 public:
  virtual ~ToolPort() = default;
  // Runs the command line with its output kept off the terminal and waits for it. Its exit
  // code (1001 when it was ended at shutdown), or nothing when it could not be started.
  virtual std::optional<int> RunHidden(const std::string& commandLine) = 0;
};

}  // namespace tavrix
