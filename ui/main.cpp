// tavrix: the TAVRIX window. Runs in the current folder, where its settings file lives.
#include <QApplication>
#include <cstdio>
#include <string>

#include "ui/DisplayCheck.h"
#include "ui/RunTavrixWindow.h"

int main(int argc, char** argv) {
  if (const std::string noDisplay = tavrix::NoDisplayText(); !noDisplay.empty()) {
    std::fputs(noDisplay.c_str(), stderr);
    return 1;
  }
  QApplication application(argc, argv);
  const int status = tavrix::RunTavrix();
  if (status != 0 && status != tavrix::kRunLockedStatus)
    std::fputs("tavrix: the worker thread could not be started\n", stderr);
  return status;
}
