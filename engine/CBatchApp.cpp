#include "engine/CBatchApp.h"

namespace tavrix {

CBatchApp::CBatchApp(ConversionSteps& steps, WindowPort& window, ToolLauncher& launcher,
                     ShutdownState& shutdown)
    : steps_(steps), window_(window), launcher_(launcher), shutdown_(shutdown) {}

CBatchApp::~CBatchApp() {
  if (workerThread_ && workerThread_->Joinable()) ExitInstance();
}

bool CBatchApp::InitInstance(const std::function<void(CWrkThread& worker)>& runMainWindow) {
  shutdown_.cancelReleased.store(false);
  shutdown_.itunesWaitEnabled.store(1);
  workerThread_ = std::make_unique<CWrkThread>(steps_, window_, shutdown_);
  if (!workerThread_->Start()) {
    workerThread_.reset();
    return false;
  }
  runMainWindow(*workerThread_);
  return true;
}

int CBatchApp::ExitInstance() {
  shutdown_.cancelReleased.store(true);
  if (workerThread_) workerThread_->PostQuit();
  launcher_.BeginShutdown();
  shutdown_.itunesWaitEnabled.store(0);
  if (workerThread_) workerThread_->Join();
  return 0;
}

}  // namespace tavrix
