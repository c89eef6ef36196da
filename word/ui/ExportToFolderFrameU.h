// TfraExportToFolder: the page of the Export dialog that exports a branch
// to a folder: the target folder with a browse button, whether an index
// document is made, "Export Now!" (handled by the dialog) and the line that
// shows the file being written and then the result. The export itself is
// TExportToFolder's; the frame validates its input and shows its progress.
#pragma once

#include "ExportToFolderU.h"

#include <QWidget>

#include <memory>

class IDocsDb;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQnLinkLabel;

class TfraExportToFolder : public QWidget {
  Q_OBJECT
public:
  // aIndexExporter: the index document's exporter (see TExportToFolder).
  explicit TfraExportToFolder(QWidget* parent = nullptr, std::unique_ptr<TQnExporter> aIndexExporter = nullptr);

  // "TfraExportToFolder.Target" and "TfraExportToFolder.GenIndex" (true
  // when the project has none).
  void ReadOptions(IDocsDb& aDb);
  void SaveOptions(IDocsDb& aDb);
  // Hides the current file and both result labels.
  void InitControls();
  // The folder the target box names (trimmed, unquoted, cleaned).
  QString GetTargetFolder() const;
  // The target must be a usable path, the folder is made, and a folder that
  // is not empty needs the user's confirmation; on an invalid path or a
  // refusal the focus goes back to the target box.
  bool ValidateInput();
  // Validates, exports into the target folder and, when checked, makes the
  // index; then shows lblOk or lblFailed where the current file was.
  // Exceptions of the export pass (the dialog hands them on).
  bool PerformExport(TQnExportOptions& aOptions);

  TExportToFolder& Exporter() { return FExporter; }

  QLabel* lblTarget;
  QLineEdit* edtTarget;
  QToolButton* btnBrowse;
  QCheckBox* chkGenIndex;
  QPushButton* btnExportNow;
  QLabel* lblCurrentFile;
  TQnLinkLabel* lblOk;
  TQnLinkLabel* lblFailed;

private:
  void CreateControls();
  void btnBrowseClick();
  void ShowCurrentFile(const QString& aText);

  TExportToFolder FExporter;
};
