#pragma once
// The command line of tavrix-cli: [--set KEY=VALUE]... [--delete-source] [--save] [--verbose] PATH...
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrix {

struct CliArguments {
  std::vector<std::pair<std::string, std::string>> sets;  // in the order given
  bool deleteSource = false;
  bool save = false;
  bool help = false;
  bool version = false;            // print the version and end
  bool verbose = false;            // shown tools' own output to standard error
  std::vector<std::string> paths;  // as given
};

struct CliParseResult {
  std::optional<CliArguments> arguments;  // nothing: a usage error
  std::string error;                      // what was wrong
};

// Parses the arguments after the program name. Keys must name a setting; "--" ends the options.
CliParseResult ParseCliArguments(const std::vector<std::string>& args);

// The usage line and every key --set takes, with its meaning and default.
std::string CliHelpText();
std::string CliUsageLine();

}  // namespace tavrix
