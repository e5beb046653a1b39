#pragma once
// The main window on the screen: the dialog view of CMainDlg, with dropped files, the window menu
// (right click outside the controls: adding files or a folder, the advanced options and About; F1,
// F2 and Ctrl+O), the log's menu, the progress line below the log, the close box, minimising, and
// the ticks, tray clicks and worker messages of the ports it attaches itself to.
#include <QDragEnterEvent>
#include <QDropEvent>

#include "app/CMainDlg.h"
#include "ui/DialogView.h"
#include "ui/ProgressLine.h"
#include "ui/QtPorts.h"

namespace tavrix {

class MainWindowView final : public DialogView {
 public:
  MainWindowView(CMainDlg& window, QtPorts& ports);
  ~MainWindowView() override;

  CMainDlg& mainDialog() { return window_; }

  // The log list grows with the window; the option area below it keeps its layout and moves
  // down with the bottom edge.
  QRect ControlGeometry(const Control& control) const override;
  // The size the window was laid out in: the smallest it can be made.
  QSize laidOutSize() const { return laidOut_; }
  // The size it opens with before a stored one is restored: the laid-out size, widened for the
  // title.
  QSize openingSize() const { return opening_; }
  // Resizes to a stored size, kept within the laid-out size and the screen.
  void RestoreSize(QSize stored);

  // The local files of a drop in drop order; empty when it holds none.
  static std::vector<std::string> DroppedFiles(const QMimeData& data);
  // Hands absolute paths to the drop handler as one drop, once the events now waiting are
  // handled (as the system posts a drop).
  void QueueDrop(std::vector<std::string> paths);
  // The desktop's file dialogs of the window menu; what is chosen is queued as a drop.
  void AddFiles();
  void AddFolder();
  const ProgressLine& progressLine() const { return *progress_; }

 protected:
  void OnCloseBox() override;
  void OnWindowMenu() override;
  void OnRightButtonDown(int id) override;
  bool OnKey(int key) override;

  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where the progress line sits: between the log and the options, which move down to make room.
  QRect ProgressGeometry() const;
  int ProgressStripHeight() const;

  CMainDlg& window_;
  QtPorts& ports_;
  ProgressLine* progress_;  // owned by the window
  QString addFrom_;  // where the file dialogs open: the folder of the last choice, at first the current one
  QSize laidOut_;
  QSize opening_;
};

}  // namespace tavrix
