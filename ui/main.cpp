// tavrix: the TAVRIX window. Runs in the current folder, where its settings file lives.
#include <QApplication>
#include <cstdio>

#include "ui/RunTavrixWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int status = tavrix::RunTavrix();
  if (status != 0 && status != tavrix::kRunLockedStatus)
    std::fputs("tavrix: the worker thread could not be started\n", stderr);
  return status;
}
