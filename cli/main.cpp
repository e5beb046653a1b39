// tavrix-cli: converts the paths it is given as one drop onto the TAVRIX window logic.
#include <string>
#include <vector>

#include "cli/CliRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tavrix::RunCli(args);
}
