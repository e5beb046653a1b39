#include "ui/MainWindowView.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "panel/TrayMinimize.h"
#include "panel/TrayResources.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

constexpr std::array<MenuItemTemplate, kSystemMenuItems.size()> MakeWindowMenuItems() {
  std::array<MenuItemTemplate, kSystemMenuItems.size()> items{};
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i] = {static_cast<int>(kSystemMenuItems[i].command), kSystemMenuItems[i].text};
  return items;
}

// The items the window would add to its system menu, which this platform does not let it touch.
constexpr auto kWindowMenuItems = MakeWindowMenuItems();
constexpr PopupMenuTemplate kWindowMenu{0, kWindowMenuItems};

struct CommandKey {
  int key;
  unsigned command;
};

constexpr CommandKey kCommandKeys[] = {
    {Qt::Key_F1, kAboutCommand},
    {Qt::Key_F2, kAdvancedCommand},
};

// Asked on every move of a drag: stops at the first local file instead of converting them all.
bool HasLocalFile(const QMimeData& data) {
  if (!data.hasUrls()) return false;
  const QList<QUrl> urls = data.urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}  // namespace

MainWindowView::MainWindowView(CMainDlg& window, QtPorts& ports)
    : DialogView(window), window_(window), ports_(ports) {
  setAcceptDrops((window.model().Template().styles & kDialogAcceptFiles) != 0);
  if (auto picture = BuiltInTrayPictures().LoadIcon(kAppIconId)) setWindowIcon(ToQIcon(*picture));
  ports_.windowState.Attach(this);
  ports_.placement.Attach(this);
  ports_.timer.SetTickHandler([this](unsigned id) { Act([&] { window_.OnTimer(id); }); });
  ports_.tray.SetMouseHandler([this](int message) { Act([&] { window_.OnTrayMessage(message); }); });
  ports_.wake.SetDrainHandler([this] { Act([this] { window_.DrainWindowMessages(); }); });
}

MainWindowView::~MainWindowView() {
  ports_.wake.SetDrainHandler({});
  ports_.tray.SetMouseHandler({});
  ports_.timer.SetTickHandler({});
  ports_.placement.Attach(nullptr);
  ports_.windowState.Attach(nullptr);
}

void MainWindowView::OnCloseBox() {
  window_.OnClose();
}

void MainWindowView::OnWindowMenu() {
  if (const int command = ports_.menus.TrackPopupMenu(kWindowMenu, kMenuOwnerWindow); command != 0)
    window_.OnSysCommand(static_cast<unsigned>(command));
}

void MainWindowView::OnRightButtonDown(int id) {
  if (id == kIdLogList) window_.OnLogRButtonDown();
}

bool MainWindowView::OnKey(int key) {
  for (const CommandKey& entry : kCommandKeys) {
    if (entry.key != key) continue;
    window_.OnSysCommand(entry.command);
    return true;
  }
  return DialogView::OnKey(key);
}

std::vector<std::string> MainWindowView::DroppedFiles(const QMimeData& data) {
  std::vector<std::string> paths;
  if (!data.hasUrls()) return paths;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

void MainWindowView::dragEnterEvent(QDragEnterEvent* event) {
  if (HasLocalFile(*event->mimeData())) event->acceptProposedAction();
}

void MainWindowView::dragMoveEvent(QDragMoveEvent* event) {
  if (HasLocalFile(*event->mimeData())) event->acceptProposedAction();
}

void MainWindowView::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = DroppedFiles(*event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  // Handled once the drag is over, as WM_DROPFILES is posted: the source must not wait for a
  // folder scan or a validation prompt.
  QMetaObject::invokeMethod(
      this, [this, paths = std::move(paths)] { Act([&] { window_.OnDropFiles(paths); }); },
      Qt::QueuedConnection);
}

void MainWindowView::changeEvent(QEvent* event) {
  DialogView::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // The window manager has minimised the window already; the rest (hiding it into the tray) must
  // not run inside its state change.
  QMetaObject::invokeMethod(
      this, [this] { Act([this] { window_.OnSysCommand(kScMinimize); }); }, Qt::QueuedConnection);
}

}  // namespace tavrix
