#pragma once
// A dialog on the screen: one widget per control of its model at the template's place, redrawn
// through the model's observer, and the keys, close box and right clicks of the window handed to
// the dialog's logic.
#include <QEventLoop>
#include <QWidget>
#include <memory>
#include <vector>

#include "framework/CDialog.h"
#include "framework/DialogObserver.h"
#include "ui/ControlView.h"

namespace tavrix {

class DialogView : public QWidget, public DialogObserver, public ControlHost {
 public:
  explicit DialogView(CDialog& dialog, QWidget* parent = nullptr);
  ~DialogView() override;

  CDialog& dialog() { return dialog_; }
  // The widget of the control `id`; null when there is none.
  QWidget* ControlWidget(int id) const;
  const std::vector<std::unique_ptr<ControlView>>& controls() const { return controls_; }

  void DialogChanged(int id, DialogChange change, int index) override;
  void Act(const std::function<void()>& action) override;
  void ControlRightButtonDown(int id) override;

  // Shows the window and handles events until the dialog has ended, then hides it. Returns the
  // dialog's result.
  int Exec();

 protected:
  // The close box. The default is Esc.
  virtual void OnCloseBox();
  // A right click on the window outside its controls. The default does nothing.
  virtual void OnWindowMenu() {}
  // The right button went down on a control that takes it. The default does nothing.
  virtual void OnRightButtonDown(int) {}
  // A key the focused control did not take. Enter is the OK command and Esc the Cancel command;
  // true when the key was the dialog's.
  virtual bool OnKey(int key);

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CheckEnded();

  CDialog& dialog_;
  std::vector<std::unique_ptr<ControlView>> controls_;
  QEventLoop* loop_ = nullptr;
};

}  // namespace tavrix
