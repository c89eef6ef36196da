// TfrmFinishExportDlg: shown after a document was exported or saved
// elsewhere; offers to open the file, show it in its folder or mail it.
// ShowFinishExportDialog shows it and carries the choice out.
#pragma once

#include "BaseForm.h"

class QLabel;
class QPushButton;

enum TFinishExportActoin { feaNone, feaOpenFile, feaOpenFolder, feaEmail };

class TfrmFinishExportDlg : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmFinishExportDlg(QWidget* parent = nullptr);

  QString FileName() const { return FFileName; }
  // Shows the path in lblFileName.
  void SetFileName(const QString& aValue);
  // The button pressed; feaNone for Close and for Esc.
  TFinishExportActoin FurtherAction() const { return FFurtherAction; }

  QLabel* lblFileNameCaption;
  QLabel* lblFileName;
  QPushButton* btnOpenFile;
  QPushButton* btnOpenFolder;
  QPushButton* btnEmail;
  QPushButton* btnClose;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Choose(TFinishExportActoin aAction);

  QString FFileName;
  TFinishExportActoin FFurtherAction = feaNone;
};

// Carries out a choice of the dialog on the file with the hour-glass
// cursor: opens it, shows it in its folder, or starts a mail with it
// attached (all through the shell routines, never a shell string). False,
// doing nothing, for feaNone or a file that does not exist.
bool CarryOutFinishExportAction(TFinishExportActoin aAction, const QString& aFileName);

// Shows the dialog for the file over aParentWnd; true when a choice other
// than feaNone was made and carried out on an existing file.
bool ShowFinishExportDialog(const QString& aFileName, QWidget* aParentWnd);
