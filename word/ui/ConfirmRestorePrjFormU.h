// TfrmConfirmRestorePrj: the last word before a project is reverted to a
// revision, with the choice to save the current state as a revision first.
#pragma once

#include "BaseForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmConfirmRestorePrj : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmConfirmRestorePrj(QWidget* parent = nullptr);

  // Names the revision in the red line.
  void SetRevNo(int aRevNo);

  QLabel* lblAreYouSure;
  QLabel* imgWarning;
  QLabel* lblWarning;
  QCheckBox* chkMakeABakFirst;
  QPushButton* btnConfirm;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  // Without a copy first the user is asked once more.
  void btnConfirmClick();
};
