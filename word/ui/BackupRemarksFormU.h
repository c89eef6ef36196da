// TfrmBackupRemarks: asks for the name and the remarks of a new revision.
// The name becomes part of a folder name in the archive, so characters no
// file name may hold are refused; an empty name lets the backup manager
// derive one.
#pragma once

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmBackupRemarks : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBackupRemarks(QWidget* parent = nullptr);

  // Whether the (trimmed) name holds only characters a file name may hold.
  // Its length does not matter: "v2" is a good name, and so is none.
  static bool IsValidRevName(const QString& aName);

  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblRemarks;
  QPlainTextEdit* memRemarks;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void reject() override;

private:
  void btnOKClick();
};

// Shows the dialog with both texts filled in; on OK true with both read
// back (the name trimmed). Otherwise the texts stay as they were.
bool ShowBackupRemarksDialog(QWidget* aParentForm, QString& aRevName, QString& aRemarks);
