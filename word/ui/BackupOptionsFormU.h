// TfrmBackupOptions: the "Backup Options" dialog around the options frame,
// made for one showing. OK stores the options in the project file at once.
#pragma once

#include "BaseForm.h"

class QPushButton;
class TfraBackupOptions;
class TQnProject;
class TzuChromePanel;

class TfrmBackupOptions : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBackupOptions(QWidget* parent = nullptr);

  // Reads the project's options; an empty archive box proposes the project
  // file's path with " - backup.zip" in place of its extension. Shows the
  // dialog over aParentForm (on top without one); true on OK.
  bool MyShow(QWidget* aParentForm, TQnProject* aPrj);

  // The archive the project file would propose.
  static QString ProposedTarget(const QString& aPrjFile);

  TfraBackupOptions* fraBackupOptions;
  TzuChromePanel* pnlButtons;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void reject() override;

private:
  void btnOKClick();

  TQnProject* FPrj = nullptr;
};

// Shows the dialog for the project; on OK true with the archive path the
// box names (the options are then stored in the project file).
bool ShowBackupOptionsDialog(QWidget* aParentForm, TQnProject* aPrj, QString& aTargetFile);
