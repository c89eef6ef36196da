// TfrmCompileOptions: the "Compile (Merge) Options" dialog around the
// options frame, and ShowCompileOptionsDialog, its entry. One dialog is
// made on first use and kept until the UI toolkit stops; each call loads
// the given options again and forgets the branch once the dialog closes.
#pragma once

#include "BaseForm.h"
#include "QnDocTypesU.h"

class QPushButton;
class TfraCompileOptions;
class TzuChromePanel;

class TfrmCompileOptions : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmCompileOptions(QWidget* parent = nullptr);

  TfraCompileOptions* fraCompileOptions;
  TzuChromePanel* pnlButtons;
  QPushButton* btnGo;
  QPushButton* btnCancel;

private:
  void btnGoClick();
};

// Shows the options over aParentForm (stay on top without one). OK reads
// the controls back into aOptions (ParentDoc as it was) and answers true;
// otherwise aOptions stay as they were.
bool ShowCompileOptionsDialog(QWidget* aParentForm, TQnCompileOptions& aOptions);
// The kept dialog; nil before the first ShowCompileOptionsDialog and after
// the UI toolkit stopped.
TfrmCompileOptions* CompileOptionsDialog();
