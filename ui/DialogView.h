#pragma once
// A dialog on the screen: one widget per control of its model at the template's place, redrawn
// through the model's observer, and the keys, close box and right clicks of the window handed to
// the dialog's logic.
#include <QEventLoop>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "framework/CDialog.h"
#include "framework/DialogObserver.h"
#include "ui/ControlView.h"
#include "ui/DialogUnits.h"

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
  QRect ControlGeometry(const Control& control) const override;

  // The base units the dialog is laid out in: its font's, widened until every text fits.
  const DialogBaseUnits& baseUnits() const { return units_; }
  // The client size of the dialog in those units.
  QSize LaidOutSize() const;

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

  // Widens the base units until each control's texts (and `more` of them, by id) fit, then
  // places every control again and gives the window its laid-out size.
  void FitTexts(const std::map<int, QStringList>& more = {});
  // Places every control where ControlGeometry says.
  void PlaceControls();

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CheckEnded();

  CDialog& dialog_;
  std::vector<std::unique_ptr<ControlView>> controls_;
  QEventLoop* loop_ = nullptr;
  DialogBaseUnits units_;
};

}  // namespace tavrix
