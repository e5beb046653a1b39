#include "app/TavrixApp.h"

#include "engine/CBatchApp.h"
#include "engine/WorkerCount.h"

namespace tavrix {

TavrixApp::TavrixApp(const AppPorts& ports, OptionsFile optionsFile)
    : ports_(ports),
      optionsFile_(std::move(optionsFile)),
      productSteps_(launcher_, settings_.tools(), shutdown_, automation_, windows_, sleeper_) {}

bool TavrixApp::Run(const std::function<void(CMainDlg& window)>& runModal) {
  CBatchApp batchApp(productSteps_, windowPort_, launcher_, shutdown_, resultClaims_);
  const bool started = batchApp.InitInstance([&](CWrkThread&) {
    WorkerPool& workers = *batchApp.workers();
    CMainDlg window(
        MainDlgPorts{ports_.messages, ports_.timer, ports_.folderBrowser, ports_.dialogs, ports_.placement,
                     ports_.windowState, ports_.tray, ports_.menus, windowPort_, ports_.progress},
        MainDlgServices{settings_, optionsFile_, launcher_, systemRegistry_, systemVersions_,
                        shutdown_.itunesConverting, windows_, resultClaims_},
        [this, &workers](std::unique_ptr<JobRecord> job) {
          workers.PostJob(std::move(job), WorkerCount(settings_.Workers));
        });
    runModal(window);
    window.OnDestroy();
  });
  if (!started) return false;
  batchApp.ExitInstance();
  return true;
}

}  // namespace tavrix
