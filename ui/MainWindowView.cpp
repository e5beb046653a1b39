#include "ui/MainWindowView.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "framework/MainDialogTemplate.h"
#include "panel/PanelTexts.h"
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

// An icon and three buttons, each about as wide as the title bar is high.
constexpr int kTitleBarButtons = 4;

// The texts the option panel can give each control, measured before any is shown.
std::map<int, QStringList> PanelTexts() {
  static const std::map<int, QStringList> texts = [] {
    std::map<int, QStringList> byId;
    for (const auto& [id, list] : EveryPanelText())
      for (const std::string& text : list) byId[id] << QString::fromStdString(text);
    return byId;
  }();
  return texts;
}

}  // namespace

QRect MainWindowView::ControlGeometry(const Control& control) const {
  QRect rect = DialogView::ControlGeometry(control);
  if (laidOut_.isEmpty()) return rect;
  const QSize growth = size() - laidOut_;
  if (control.id == kIdLogList) return rect.adjusted(0, 0, growth.width(), growth.height());
  // The frame of the option area spans the window as the log does.
  if (control.kind == ControlKind::GroupBox) rect.adjust(0, 0, growth.width(), 0);
  return rect.translated(0, growth.height());
}

void MainWindowView::RestoreSize(QSize stored) {
  QSize size = stored.expandedTo(laidOut_);
  if (const QScreen* shown = screen())
    size = size.boundedTo(shown->availableGeometry().size()).expandedTo(laidOut_);
  resize(size);
}

void MainWindowView::resizeEvent(QResizeEvent* event) {
  DialogView::resizeEvent(event);
  PlaceControls();
}

MainWindowView::MainWindowView(CMainDlg& window, QtPorts& ports)
    : DialogView(window), window_(window), ports_(ports) {
  FitTexts(PanelTexts());
  laidOut_ = LaidOutSize();
  setMinimumSize(laidOut_);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Wide enough for the title beside the title bar's icon and buttons.
  const QFontMetrics titleMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  const int titleWidth = titleMetrics.horizontalAdvance(windowTitle()) +
                         kTitleBarButtons * style()->pixelMetric(QStyle::PM_TitleBarHeight);
  opening_ = QSize(std::max(laidOut_.width(), titleWidth), laidOut_.height());
  resize(opening_);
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
