#include "ui/WindowArguments.h"

#include "platform/Paths.h"

namespace tavrix {
namespace {

struct Flag {
  const char* name;
  bool WindowArguments::*field;
};

constexpr Flag kFlags[] = {
    {"--help", &WindowArguments::help},
    {"-h", &WindowArguments::help},
    {"--version", &WindowArguments::version},
};

WindowParseResult Error(std::string message) {
  return WindowParseResult{std::nullopt, std::move(message)};
}

}  // namespace

WindowParseResult ParseWindowArguments(const std::vector<std::string>& args) {
  WindowArguments parsed;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (arg.empty()) return Error("an empty PATH");
    if (optionsEnded || arg[0] != '-' || arg == "-") {
      parsed.paths.push_back(MakeAbsolute(arg));
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    bool known = false;
    for (const Flag& flag : kFlags) {
      if (arg != flag.name) continue;
      parsed.*flag.field = true;
      known = true;
    }
    if (!known) return Error("unknown option '" + arg + "'");
  }
  return WindowParseResult{std::move(parsed), {}};
}

std::string WindowUsageLine() {
  return "usage: tavrix [--help] [--version] [FILE|FOLDER]...";
}

std::string WindowHelpText() {
  return WindowUsageLine() +
         "\n\n"
         "Opens the TAVRIX window in the current folder, with the settings of ./tavrix.ini. Drop audio\n"
         "files or folders on it, or add them from its menu (a right click outside the controls, or\n"
         "Ctrl+O): each file becomes one conversion to the format chosen in the window. FILEs and\n"
         "FOLDERs given here are queued as one drop once the window is up; when a TAVRIX window already\n"
         "runs in the current folder, they are handed to it instead.\n\n"
         "  --help            print this text and end\n"
         "  --version         print the version and end\n"
         "  --                the arguments that follow are paths\n\n"
         "F1 opens \"О программе\", F2 the advanced options. Without a display the window does not\n"
         "open; convert headless with tavrix-cli (see tavrix-cli --help).\n\n"
         "Exit status: 0 closed, 1 no display or the worker could not start, 2 usage error or another\n"
         "run working in the current folder.\n";
}

}  // namespace tavrix
