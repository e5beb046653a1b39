#pragma once
// The dialog class: a model built from a template, its data exchange, and the standard OK and
// Cancel behaviour. Window logic derives from it and overrides what it handles.
#include "framework/DataExchange.h"
#include "framework/DialogModel.h"
#include "framework/MessageBoxPort.h"
#include "framework/ModalDialogRunner.h"

namespace tavrix {

class CDialog {
 public:
  CDialog(const DialogTemplate& tmpl, MessageBoxPort& messages);
  virtual ~CDialog() = default;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  DialogModel& model() { return model_; }
  const DialogModel& model() const { return model_; }
  MessageBoxPort& messages() { return messages_; }

  // Runs OnInitDialog; when it returns true, the focus goes to the first visible, enabled
  // control that takes it.
  void InitDialog();
  // Exchanges all values through DoDataExchange; false when validation failed.
  bool UpdateData(bool saveAndValidate = true);
  // Ends a modal run with `result`.
  void EndDialog(int result);
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // Runs the dialog modally through `runner` and returns its result.
  int DoModal(ModalDialogRunner& runner);

 protected:
  // The default loads the members into the controls and returns true.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange&) {}
  // Notifications of the controls; the default sends kIdOk to OnOK and kIdCancel to OnCancel.
  virtual void OnCommand(int id, int code);
  // The default saves with validation and ends with kIdOk when that succeeds.
  virtual void OnOK();
  // The default ends with kIdCancel.
  virtual void OnCancel();

 private:
  DialogModel model_;
  MessageBoxPort& messages_;
  bool ended_ = false;
  int result_ = kIdCancel;
};

}  // namespace tavrix
