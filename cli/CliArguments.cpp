#include "cli/CliArguments.h"

#include "app/SettingsTable.h"
#include "cli/CliJobs.h"
#include "cli/CliSetChecks.h"

namespace tavrix {
namespace {

CliParseResult Error(std::string message) {
  return CliParseResult{std::nullopt, std::move(message)};
}

}  // namespace

CliParseResult ParseCliArguments(const std::vector<std::string>& args) {
  CliArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty()) {
      // Made absolute, an empty path would be the current folder: not what anyone dropped.
      return Error("an empty PATH");
    } else if (optionsEnded || arg[0] != '-' || arg == "-") {
      parsed.paths.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "--delete-source") {
      parsed.deleteSource = true;
    } else if (arg == "--save") {
      parsed.save = true;
    } else if (arg == "--verbose") {
      parsed.verbose = true;
    } else if (arg == kJobsOption) {
      const std::optional<std::string> workers =
          i + 1 < args.size() ? WorkersForJobs(args[++i]) : std::nullopt;
      if (!workers) return Error("--jobs needs a number from 0 to 64");
      parsed.sets.emplace_back("Workers", *workers);
    } else if (arg == "--set") {
      if (i + 1 == args.size()) return Error("--set needs KEY=VALUE");
      const std::string& setting = args[++i];
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos || equals == 0)
        return Error("--set needs KEY=VALUE, not '" + setting + "'");
      const std::string key = setting.substr(0, equals);
      const std::string value = setting.substr(equals + 1);
      if (FindSettingKey(key) == nullptr) return Error("unknown key '" + key + "' (see --help)");
      if (value.find_first_of("\r\n") != std::string::npos)
        return Error("the value of " + key + " holds a line break");
      parsed.sets.emplace_back(key, value);
    } else {
      return Error("unknown option '" + arg + "'");
    }
  }
  if (!parsed.help && !parsed.version && parsed.paths.empty()) return Error("no PATH given");
  return CliParseResult{std::move(parsed), {}};
}

std::string CliUsageLine() {
  return "usage: tavrix-cli [--set KEY=VALUE]... [--jobs N] [--delete-source] [--save] [--verbose] PATH...";
}

std::string CliHelpText() {
  std::string text = CliUsageLine() + "\n\n";
  text +=
      "Converts the files and folders given as one drop onto the TAVRIX window, with the settings\n"
      "of ./tavrix.ini, and prints every line of the log.\n\n"
      "  --set KEY=VALUE   use VALUE for KEY as if ./tavrix.ini held it\n" +
      std::string(kJobsHelp) +
      "  --delete-source   check \"Удалять исходник\": delete each source after its success\n"
      "  --save            write the settings to ./tavrix.ini at the end\n"
      "  --verbose         pass the tools' own output to standard error\n"
      "  --version         print the version and end\n"
      "  --                the arguments that follow are paths\n\n"
      "Exit status: 0 every file converted, 1 some file failed, 2 usage error or refused drop,\n"
      "130 interrupted.\n\n"
      "Keys (default in brackets):\n";
  for (const SettingKey& key : SettingsReadOrder()) {
    std::string name = key.key;
    if (name.size() < 12) name.resize(12, ' ');
    text += "  " + name + " " + key.meaning + " [" + SettingDefaultText(key) + "]\n";
  }
  return text + "\n" + ListChoicesHelpText();
}

}  // namespace tavrix
