/*
 * Lets the user pick a target folder and runs the export into it. PerformExport is the main path:
 * it clears the old result, validates the target, passes the options to FExporter and shows one of
 * two result labels. While the export runs, FExporter calls back into ShowCurrentFile, which
 * repaints the page. The target and index choices live in the controls; ReadOptions and
 * SaveOptions move them from and to the project's database.
 */
#include "ExportToFolderFrameU.h"

#include "ExportUiPartsU.h"
#include "QnDocsDbIntfU.h"
#include "QnLinkLabel.h"
#include "ZuUiUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

TfraExportToFolder::TfraExportToFolder(QWidget* parent, std::unique_ptr<TQnExporter> aIndexExporter)
    : QWidget(parent), FExporter(std::move(aIndexExporter)) {
  setObjectName(QStringLiteral("fraExportToFolder"));
  CreateControls();
  // The callback holds a plain this pointer. FExporter is a member of the frame, so the callback
  // goes away with it.
  FExporter.OnShowProgress = [this](const QString& aText) { ShowCurrentFile(aText); };
  // Needs the labels that CreateControls makes, so it must come after it.
  InitControls();
}

void TfraExportToFolder::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(S(30), S(24), S(30), S(16));
  layout->setSpacing(S(8));

  lblTarget = Named(new QLabel(QStringLiteral("Target Folder"), this), "lblTarget");
  layout->addWidget(lblTarget);
  auto* targetRow = new QHBoxLayout();
  targetRow->setSpacing(S(4));
  edtTarget = Named(new QLineEdit(this), "edtTarget");
  edtTarget->setMinimumHeight(S(30));
  lblTarget->setBuddy(edtTarget);
  btnBrowse = Named(new QToolButton(this), "btnBrowse");
  btnBrowse->setText(QStringLiteral("..."));
  btnBrowse->setToolTip(QStringLiteral("Browse"));
  btnBrowse->setFixedSize(S(36), S(30));
  targetRow->addWidget(edtTarget, 1);
  targetRow->addWidget(btnBrowse);
  layout->addLayout(targetRow);
  layout->addSpacing(S(12));

  chkGenIndex = Named(
      new QCheckBox(QStringLiteral("Generate File Index Document (with links to exported files)"), this),
      "chkGenIndex");
  chkGenIndex->setChecked(true);
  layout->addWidget(chkGenIndex);
  layout->addSpacing(S(28));

  btnExportNow = Named(new QPushButton(QStringLiteral("Export Now!"), this), "btnExportNow");
  btnExportNow->setFixedSize(S(220), S(48));
  btnExportNow->setFont(exportui::BoldFontOf(btnExportNow));
  layout->addWidget(btnExportNow);
  layout->addSpacing(S(16));

  // The result labels take the current file's place.
  auto* status = new QGridLayout();
  lblCurrentFile = Named(new QLabel(this), "lblCurrentFile");
  // With an ignored width hint a long path cannot widen the dialog; it is cut off at the label's
  // edge instead.
  lblCurrentFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblCurrentFile->setTextFormat(Qt::PlainText);
  lblOk = Named(new TQnLinkLabel(QStringLiteral("Successfully exported! Click here to open the folder."), this),
                "lblOk");
  lblOk->setStyleSheet(QStringLiteral("color: #1e7d32; text-decoration: underline;"));
  lblFailed = Named(new TQnLinkLabel(QStringLiteral("Export failed! Make sure the targert folder is writable!"), this),
                    "lblFailed");
  lblFailed->setStyleSheet(QStringLiteral("color: #c62828;"));
  // All three labels go into one grid cell, so the code that shows one must hide the others. The
  // casts give the list a single element type.
  for (QLabel* l : {lblCurrentFile, static_cast<QLabel*>(lblOk), static_cast<QLabel*>(lblFailed)})
    status->addWidget(l, 0, 0);
  layout->addLayout(status);
  layout->addStretch(1);

  connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
}

void TfraExportToFolder::btnBrowseClick() {
  // Qt's folder dialog: it offers to make a new folder.
  QString folder = GetTargetFolder();
  // The box is written only when the dialog returns true, so cancelling keeps the typed text.
  if (ShowOpenFileDialog(folder, this, folder, QString(), true, true)) edtTarget->setText(folder);
}

void TfraExportToFolder::ShowCurrentFile(const QString& aText) {
  // InitControls hid the label before the export began, so each progress call shows it again.
  lblCurrentFile->setText(aText);
  lblCurrentFile->show();
  // Paint the line while the export goes on; clicks wait until it is done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfraExportToFolder::ReadOptions(IDocsDb& aDb) {
  const TExportToFolderOptions o = TExportToFolderOptions::Read(aDb);
  edtTarget->setText(o.Target);
  chkGenIndex->setChecked(o.GenIndex);
}

// Stores the text as typed, not the cleaned folder from GetTargetFolder, so ReadOptions brings
// back what the user entered.
void TfraExportToFolder::SaveOptions(IDocsDb& aDb) {
  TExportToFolderOptions o;
  o.Target = edtTarget->text();
  o.GenIndex = chkGenIndex->isChecked();
  o.Save(aDb);
}

void TfraExportToFolder::InitControls() {
  lblCurrentFile->hide();
  lblOk->hide();
  lblFailed->hide();
}

QString TfraExportToFolder::GetTargetFolder() const {
  return TExportToFolder::TargetFolderFromText(edtTarget->text());
}

// CheckTarget does the work and may involve the user and the disk, so call this once for each
// export, not to test the text while typing. CreateFailed also gives false but leaves the focus
// where it is.
bool TfraExportToFolder::ValidateInput() {
  switch (FExporter.CheckTarget(edtTarget->text())) {
    case TExportTargetCheck::Ok:
      return true;
    case TExportTargetCheck::InvalidPath:
    case TExportTargetCheck::Refused:
      TrySetFocus(edtTarget);
      return false;
    case TExportTargetCheck::CreateFailed:
      break;
  }
  return false;
}

bool TfraExportToFolder::PerformExport(TQnExportOptions& aOptions) {
  // Hides the result of an earlier export first, so a target that is then refused does not leave
  // the old success link on show.
  InitControls();
  if (!ValidateInput()) return false;
  // Set only after validation: a refused target leaves the caller's earlier ExportTarget in place.
  // The dialog's result link relies on this value.
  aOptions.ExportTarget = GetTargetFolder();
  const bool ok = FExporter.PerformExport(aOptions, chkGenIndex->isChecked());
  lblCurrentFile->hide();
  lblOk->setVisible(ok);
  lblFailed->setVisible(!ok);
  return ok;
}
