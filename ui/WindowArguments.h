#pragma once
// The command line of the window: tavrix [--help] [--version] [FILE|FOLDER]..., the paths queued as
// one drop once the window is up (as the desktop entry and file managers pass them).
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

struct WindowArguments {
  bool help = false;
  bool version = false;
  std::vector<std::string> paths;  // made absolute, in the order given
};

struct WindowParseResult {
  std::optional<WindowArguments> arguments;  // nothing: a usage error
  std::string error;
};

// Parses the arguments after the program name (Qt's own options already taken out). "--" ends
// the options.
WindowParseResult ParseWindowArguments(const std::vector<std::string>& args);

// The usage line and what the window does with its arguments.
std::string WindowHelpText();
std::string WindowUsageLine();

}  // namespace tavrix
