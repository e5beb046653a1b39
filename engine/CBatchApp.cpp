#include "engine/CBatchApp.h"

namespace tavrix {

CBatchApp::CBatchApp(ConversionSteps& steps, WindowPort& window, ToolLauncher& launcher,
                     ShutdownState& shutdown, ResultPathClaims& claims)
    : steps_(steps), window_(window), launcher_(launcher), shutdown_(shutdown), claims_(claims) {}

CBatchApp::~CBatchApp() {
  if (workers_ && workers_->first() && workers_->first()->Joinable()) ExitInstance();
}

bool CBatchApp::InitInstance(const std::function<void(CWrkThread& worker)>& runMainWindow) {
  shutdown_.cancelReleased.store(false);
  shutdown_.itunesWaitEnabled.store(1);
  workers_ = std::make_unique<WorkerPool>(steps_, window_, shutdown_, launcher_, claims_);
  if (!workers_->Start()) {
    workers_.reset();
    return false;
  }
  runMainWindow(*workers_->first());
  return true;
}

int CBatchApp::ExitInstance() {
  shutdown_.cancelReleased.store(true);
  if (workers_) workers_->PostQuit();
  launcher_.BeginShutdown();
  shutdown_.itunesWaitEnabled.store(0);
  if (workers_) workers_->Join();
  return 0;
}

}  // namespace tavrix
