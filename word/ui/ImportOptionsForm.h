// TfrmImportOptions: lists the files about to be imported, each with the
// icon of its kind, and asks whether to go on.
#pragma once

#include "BaseForm.h"
#include "QnDocImporterBaseU.h"

#include <QHash>
#include <QStringList>

class QLabel;
class QPushButton;
class TQnFlipPanel;
class TQnStringTree;
class TVTImageList;

class TfrmImportOptions : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmImportOptions(QWidget* aOwner = nullptr);
  ~TfrmImportOptions() override;

  // Shows the form modally (on top, without parent) for the files; true
  // when the user pressed Go. The options are not changed.
  static bool GetImportOptions(QStringList& aFiles, const TQnImportOptions& aOptions);

  // The list the form shows (not copied: it must outlive the form).
  void SetFiles(const QStringList* aFiles);

  QLabel* hdrOptions;
  TQnFlipPanel* pnlFiles;
  TQnStringTree* treeFiles;
  QPushButton* btnGo;
  QPushButton* btnCancel;

private:
  void pnlFilesChange();
  // The index in the tree's image list of the system icon of the file's kind.
  int ImageIndexOf(const QString& aFile);

  const QStringList* FFiles = nullptr;
  TVTImageList* FImages;
  // A file's extension (lower case) -> its icon's index in FImages.
  QHash<QString, int> FImageOfKind;
};
