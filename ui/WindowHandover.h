#pragma once
// Files opened with tavrix while its window already runs in that folder (a file manager's "open
// with" starts the program again): the second start hands its paths to the running window, which
// queues them as one drop, instead of refusing to share the folder.
#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrix {

// The window's end: listens for paths handed over by later starts in the same folder.
class HandoverServer {
 public:
  using Receive = std::function<void(std::vector<std::string> paths)>;

  // `receive` runs on the window thread for each start that handed its paths over.
  explicit HandoverServer(Receive receive);
  ~HandoverServer();
  HandoverServer(const HandoverServer&) = delete;
  HandoverServer& operator=(const HandoverServer&) = delete;

  // Listens for `folder` (absolute). Call only while holding the folder's run lock: a socket
  // left by a run that is gone is replaced. False when it cannot listen.
  bool Listen(const std::string& folder);

 private:
  Receive receive_;
  std::unique_ptr<QLocalServer> server_;
};

// A later start's end: hands `paths` (absolute; none just brings the window up) to the window
// running in `folder`. False when no window there takes them.
bool HandOverToWindow(const std::string& folder, const std::vector<std::string>& paths);

}  // namespace tavrix
