// TfraBackupOptions: which zip archive a project's revisions go to, and
// whether a modified project is saved as a new revision when it closes.
// The options live in the project file ("bak.target", "bak.auto").
#pragma once

#include <QFrame>

class IDocsDb;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfraBackupOptions : public QFrame {
  Q_OBJECT
public:
  explicit TfraBackupOptions(QWidget* parent = nullptr);

  // The box shows "bak.target"; the check box "bak.auto", checked when the
  // project has no such option.
  void ReadOptions(IDocsDb& aDb);
  void SaveOptions(IDocsDb& aDb);
  // The archive path must be usable; otherwise the user is told which
  // characters are not allowed and the focus goes back to the box.
  bool ValidateInput();

  // The archive name the box takes: an extension other than ".zip"
  // (compared in lower case) becomes ".zip", a name without one gets it.
  static QString WithZipExt(const QString& aFileName);

  QGroupBox* gbOptions;
  QLabel* lblTarget;
  QLineEdit* edtTarget;
  QToolButton* btnBrowse;
  QCheckBox* chkAutoBackup;
  QLabel* lblAutoBakHint;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  void btnBrowseClick();
  void chkAutoBackupClick();
  // The box's name after the ".zip" rule; an empty box stays empty.
  void ApplyZipRule();
};
