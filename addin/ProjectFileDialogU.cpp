/*
 * Asks the user for a project file and lets the dialog close only on a path that passes its
 * checks. The two Show functions at the end each run a dialog made for one question and turn a
 * cancel into an empty string. While it runs, accept() settles the final path, takes RefusalOf's
 * verdict, asks about overwriting, and stores the name before the base class closes the dialog.
 */
#include "ProjectFileDialogU.h"

#include "LocalizedConstU.h"
#include "QnProjectFileNamesU.h"
#include "ZuUiUtils.h"

#include <QFileInfo>

TQnProjectFileDialog::TQnProjectFileDialog(TMode aMode, QWidget* aParent) : QFileDialog(aParent), FMode(aMode) {
  setObjectName(aMode == TMode::Open ? QStringLiteral("dlgOpenPrj") : QStringLiteral("dlgSavePrj"));
  // Qt's own dialog, and our own overwrite question (a message box that
  // the scripted presenter answers).
  setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  setAcceptMode(aMode == TMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(aMode == TMode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setDefaultSuffix(cDefaultExt);
  if (aMode == TMode::Save) setWindowTitle(GetLocalizedConst(QStringLiteral("sChoosePrjFileName")));
  QStringList filters;
  // The names already show their masks, which is where Qt reads them.
  for (const TFileDialogType& t : SplitFileDialogFilter(cFilter, false)) filters << t.Name;
  setNameFilters(filters);
}

// The folder is tested first, in both modes: opening "b.qnprj" in a folder that does not exist
// reports the folder, not the file. Saving needs no more than the folder, since a new file is not
// there yet.
QString TQnProjectFileDialog::RefusalOf(TMode aMode, const QString& aPath) {
  const QFileInfo info(aPath);
  if (aPath.trimmed().isEmpty() || !info.absoluteDir().exists())
    return GetLocalizedConstFmt(QStringLiteral("sPathMustExist"), {info.absolutePath()});
  if (aMode == TMode::Open && !info.isFile())
    return GetLocalizedConstFmt(QStringLiteral("sFileMustExist"), {info.absoluteFilePath()});
  return {};
}

int TQnProjectFileDialog::exec() {
  FFileName.clear();
  return QFileDialog::exec();
}

void TQnProjectFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty()) return;
  QString path = chosen.first();
  // A name typed without an extension gets the project's.
  if (FMode == TMode::Save && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + cDefaultExt;
  // A chosen folder is entered instead of taken as the answer, so the dialog stays open and no
  // message is shown.
  if (QFileInfo(path).isDir()) {
    setDirectory(path);
    return;
  }
  const QString refusal = RefusalOf(FMode, path);
  if (!refusal.isEmpty()) {
    MsgBox(refusal, windowTitle(), true, MB_OK | MB_ICONWARNING);
    return;
  }
  if (FMode == TMode::Save && QFileInfo::exists(path) &&
      !ConfirmYesNo(GetLocalizedConstFmt(QStringLiteral("sConfirmOverwritePrjX"), {QFileInfo(path).absoluteFilePath()}),
                    windowTitle()))
    return;
  // Reached only after every check, so FileName() stays empty after refused tries followed by a
  // cancel; exec() has cleared any earlier choice.
  FFileName = QFileInfo(path).absoluteFilePath();
  QFileDialog::accept();
}

QString ShowOpenProjectDialog(QWidget* aParent) {
  TQnProjectFileDialog dlg(TQnProjectFileDialog::TMode::Open, aParent);
  return dlg.exec() == QDialog::Accepted ? dlg.FileName() : QString();
}

QString ShowCreateNewProjectDialog(QWidget* aParent) {
  TQnProjectFileDialog dlg(TQnProjectFileDialog::TMode::Save, aParent);
  return dlg.exec() == QDialog::Accepted ? EnsureProjectFileNameExt(dlg.FileName()) : QString();
}
