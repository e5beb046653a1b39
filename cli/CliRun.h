#pragma once
// tavrix-cli: the window logic without a screen. Its paths are one drop; every log line goes to
// standard output as it is added; it ends when no job is pending.
#include <string>
#include <vector>

namespace tavrix {

inline constexpr int kCliAllOk = 0;
inline constexpr int kCliSomeFailed = 1;
inline constexpr int kCliUsageError = 2;
inline constexpr int kCliInterrupted = 130;

// Runs with the arguments after the program name; returns the exit status.
int RunCli(const std::vector<std::string>& args);

}  // namespace tavrix
