#include "ui/MainWindowView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "app/ScanFolder.h"
#include "framework/MainDialogTemplate.h"
#include "panel/PanelTexts.h"
#include "panel/TrayMinimize.h"
#include "panel/TrayResources.h"
#include "platform/Paths.h"
#include "ui/TrayIconPicture.h"

namespace tavrix {
namespace {

// Commands of the window's own menu items; the system menu's commands keep their numbers.
constexpr int kAddFilesCommand = 0x7F01;
constexpr int kAddFolderCommand = 0x7F02;

struct ViewCommand {
  int command;
  const char* text;
  void (MainWindowView::*action)();
};

constexpr ViewCommand kViewCommands[] = {
    {kAddFilesCommand, "Добавить файлы…\tCtrl+O", &MainWindowView::AddFiles},
    {kAddFolderCommand, "Добавить папку…", &MainWindowView::AddFolder},
};

constexpr std::size_t kWindowMenuSize = std::size(kViewCommands) + kSystemMenuItems.size();

// Adding files first; then the items the window would add to its system menu, which this
// platform does not let it touch (led by their separator).
constexpr std::array<MenuItemTemplate, kWindowMenuSize> MakeWindowMenuItems() {
  std::array<MenuItemTemplate, kWindowMenuSize> items{};
  std::size_t i = 0;
  for (const ViewCommand& command : kViewCommands) items[i++] = {command.command, command.text};
  for (const SystemMenuItem& item : kSystemMenuItems)
    items[i++] = {static_cast<int>(item.command), item.text};
  return items;
}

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

// The height of the progress line's strip, in dialog units.
constexpr int kProgressStripUnits = 13;

constexpr const char* kAddFilesTitle = "Добавить файлы";
constexpr const char* kAddFolderTitle = "Добавить папку";

// The types a dropped folder's scan takes, in both cases.
QString SoundFileFilter() {
  QStringList patterns;
  for (std::string_view extension : kScanExtensions) {
    const QString ext = QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    patterns << "*." + ext << "*." + ext.toUpper();
  }
  return "Звуковые файлы (" + patterns.join(' ') + ");;Все файлы (*)";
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
  return rect.translated(0, growth.height() + ProgressStripHeight());
}

int MainWindowView::ProgressStripHeight() const {
  return ToPixels(DialogRect{0, 0, 0, kProgressStripUnits}, baseUnits()).height();
}

QRect MainWindowView::ProgressGeometry() const {
  const DialogRect& log = window_.model().Get(kIdLogList).rect;
  const QSize growth = laidOut_.isEmpty() ? QSize() : size() - laidOut_;
  // Inset as the options are inside their frame.
  const QRect strip =
      ToPixels(DialogRect{3, log.y + log.height + 2, log.width - 6, kProgressStripUnits - 2}, baseUnits());
  return strip.adjusted(0, 0, growth.width(), 0).translated(0, growth.height());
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
  progress_->setGeometry(ProgressGeometry());
}

MainWindowView::MainWindowView(CMainDlg& window, QtPorts& ports)
    : DialogView(window), window_(window), ports_(ports), progress_(new ProgressLine(this)) {
  FitTexts(PanelTexts());
  laidOut_ = LaidOutSize() + QSize(0, ProgressStripHeight());
  setMinimumSize(laidOut_);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Wide enough for the title beside the title bar's icon and buttons.
  const QFontMetrics titleMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  const int titleWidth = titleMetrics.horizontalAdvance(windowTitle()) +
                         kTitleBarButtons * style()->pixelMetric(QStyle::PM_TitleBarHeight);
  opening_ = QSize(std::max(laidOut_.width(), titleWidth), laidOut_.height());
  resize(opening_);
  PlaceControls();
  progress_->setGeometry(ProgressGeometry());
  progress_->Show(ports_.progress.last());
  setAcceptDrops((window.model().Template().styles & kDialogAcceptFiles) != 0);
  if (auto picture = BuiltInTrayPictures().LoadIcon(kAppIconId)) setWindowIcon(ToQIcon(*picture));
  ports_.windowState.Attach(this);
  ports_.placement.Attach(this);
  ports_.timer.SetTickHandler([this](unsigned id) { Act([&] { window_.OnTimer(id); }); });
  ports_.tray.SetMouseHandler([this](int message) { Act([&] { window_.OnTrayMessage(message); }); });
  ports_.wake.SetDrainHandler([this] { Act([this] { window_.DrainWindowMessages(); }); });
  ports_.progress.SetHandler([this](const DropProgressState& state) { progress_->Show(state); });
}

MainWindowView::~MainWindowView() {
  ports_.progress.SetHandler({});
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
  const int command = ports_.menus.TrackPopupMenu(kWindowMenu, kMenuOwnerWindow);
  if (command == 0) return;
  for (const ViewCommand& entry : kViewCommands) {
    if (entry.command != command) continue;
    (this->*entry.action)();
    return;
  }
  window_.OnSysCommand(static_cast<unsigned>(command));
}

void MainWindowView::AddFiles() {
  const QStringList chosen =
      QFileDialog::getOpenFileNames(this, QString::fromUtf8(kAddFilesTitle), addFrom_, SoundFileFilter());
  if (!chosen.isEmpty()) addFrom_ = QFileInfo(chosen.front()).absolutePath();
  std::vector<std::string> paths;
  for (const QString& file : chosen) paths.push_back(MakeAbsolute(QFile::encodeName(file).toStdString()));
  QueueDrop(std::move(paths));
}

void MainWindowView::AddFolder() {
  const QString chosen =
      QFileDialog::getExistingDirectory(this, QString::fromUtf8(kAddFolderTitle), addFrom_);
  if (chosen.isEmpty()) return;
  addFrom_ = QFileInfo(chosen).absolutePath();
  QueueDrop({MakeAbsolute(QFile::encodeName(chosen).toStdString())});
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

void MainWindowView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+O, as a focused control passes it on.
  if (event->matches(QKeySequence::Open)) {
    AddFiles();
    return;
  }
  DialogView::keyPressEvent(event);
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
  QueueDrop(std::move(paths));
}

void MainWindowView::QueueDrop(std::vector<std::string> paths) {
  if (paths.empty()) return;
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
