// tavrix: the TAVRIX window. Runs in the current folder, where its settings file lives.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/DisplayCheck.h"
#include "ui/RunTavrixWindow.h"
#include "ui/WindowArguments.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display (and before Qt could refuse to start without one).
  if (const auto early = tavrix::ParseWindowArguments(Arguments(argc, argv)).arguments) {
    if (early->help) {
      std::fputs(tavrix::WindowHelpText().c_str(), stdout);
      return 0;
    }
    if (early->version) {
      std::printf("tavrix %s\n", TAVRIX_VERSION);
      return 0;
    }
  }
  if (const std::string noDisplay = tavrix::NoDisplayText(); !noDisplay.empty()) {
    std::fputs(noDisplay.c_str(), stderr);
    return 1;
  }
  // Takes Qt's own options out of argv; the rest are ours.
  QApplication application(argc, argv);
  const tavrix::WindowParseResult parsed = tavrix::ParseWindowArguments(Arguments(argc, argv));
  if (!parsed.arguments) {
    std::fprintf(stderr, "tavrix: %s\n%s\n", parsed.error.c_str(), tavrix::WindowUsageLine().c_str());
    return tavrix::kUsageErrorStatus;
  }
  const int status = tavrix::RunTavrix(parsed.arguments->paths);
  if (status != 0 && status != tavrix::kRunLockedStatus)
    std::fputs("tavrix: the worker thread could not be started\n", stderr);
  return status;
}
