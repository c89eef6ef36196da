/*
 * Edits two project options in plain controls. ReadOptions fills the controls from the database
 * and SaveOptions writes them back; neither checks the path, so a caller runs ValidateInput
 * between them. The target box is tidied by ApplyZipRule when it loses the focus and after a file
 * is picked with the browse button. The hint label follows the check box.
 */
#include "BackupOptionsFrameU.h"

#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "QnDocsDbIntfU.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "ZuUiUtils.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

namespace {

const QString cTargetKey = QStringLiteral("bak.target");
const QString cAutoKey = QStringLiteral("bak.auto");
// Kept in lower case, because WithZipExt lowers the name's extension before comparing the two.
const QString cZipExt = QStringLiteral(".zip");
// The characters the error names; the path check itself is IsValidFilePath.
const QString cInvalidPathChars = QStringLiteral("/*?<>|\"");

}  // namespace

TfraBackupOptions::TfraBackupOptions(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("fraBackupOptions"));
  QFont frameFont(QStringLiteral("Segoe UI"));
  frameFont.setPixelSize(S(16));
  setFont(frameFont);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(S(14), S(16), S(14), S(8));
  gbOptions = Named(new QGroupBox(QStringLiteral("Backup Options"), this), "gbOptions");
  outer->addWidget(gbOptions);

  auto* layout = new QVBoxLayout(gbOptions);
  layout->setContentsMargins(S(16), S(12), S(16), S(12));
  layout->setSpacing(S(6));
  lblTarget = Named(new QLabel(QStringLiteral("Target File"), gbOptions), "lblTarget");
  layout->addWidget(lblTarget);
  auto* targetRow = new QHBoxLayout();
  targetRow->setSpacing(S(4));
  edtTarget = Named(new QLineEdit(gbOptions), "edtTarget");
  edtTarget->setMinimumHeight(S(30));
  lblTarget->setBuddy(edtTarget);
  btnBrowse = Named(new QToolButton(gbOptions), "btnBrowse");
  btnBrowse->setText(QStringLiteral("..."));
  btnBrowse->setFixedSize(S(36), S(30));
  targetRow->addWidget(edtTarget, 1);
  targetRow->addWidget(btnBrowse);
  layout->addLayout(targetRow);
  layout->addSpacing(S(10));

  chkAutoBackup = Named(
      new QCheckBox(QStringLiteral("Auto save a new revision upon closing the modified project"), gbOptions),
      "chkAutoBackup");
  layout->addWidget(chkAutoBackup);
  lblAutoBakHint = Named(
      new QLabel(QStringLiteral("When is option is turned on, the closing of a project will be slightly slower."),
                 gbOptions),
      "lblAutoBakHint");
  lblAutoBakHint->setStyleSheet(QStringLiteral("color: #808080;"));
  lblAutoBakHint->setContentsMargins(S(22), 0, 0, 0);
  // Hidden to match the check box, which starts unchecked; from then on chkAutoBackupClick
  // decides.
  lblAutoBakHint->hide();
  layout->addWidget(lblAutoBakHint);
  layout->addStretch(1);

  // The frame watches the box's events itself, which lets it see the focus leave without a line
  // edit subclass.
  edtTarget->installEventFilter(this);
  connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
  connect(chkAutoBackup, &QCheckBox::toggled, this, [this] { chkAutoBackupClick(); });
}

// For example, "book.ZIP" comes back unchanged with its capitals, "book.rar" becomes "book.zip"
// and "book" becomes "book.zip".
QString TfraBackupOptions::WithZipExt(const QString& aFileName) {
  const QString ext = TZuHelper::MyWideExtractFileExt(aFileName);
  if (ext.toLower() == cZipExt) return aFileName;
  // A name of dots only, or one that starts with its only dot, has no
  // extension to replace.
  return ext.isEmpty() ? aFileName + cZipExt : ChangeFileExt(aFileName, cZipExt);
}

void TfraBackupOptions::ApplyZipRule() {
  const QString name = edtTarget->text().trimmed();
  // Without this check an empty box would turn into the bare name ".zip".
  if (name.isEmpty()) return;
  const QString zip = WithZipExt(name);
  // Compared with the untrimmed text, so " book.zip " is also rewritten, without its blanks. When
  // nothing differs the text is not set again, which would move the cursor and clear the undo
  // history.
  if (zip != edtTarget->text()) edtTarget->setText(zip);
}

bool TfraBackupOptions::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The rule waits until the focus leaves, so it does not change a name while it is being typed.
  // The event is then passed on, because the line edit needs it too.
  if (aWatched == edtTarget && aEvent->type() == QEvent::FocusOut) ApplyZipRule();
  return QFrame::eventFilter(aWatched, aEvent);
}

void TfraBackupOptions::btnBrowseClick() {
  QFileDialog dialog(this, QStringLiteral("Specify backup target file"));
  dialog.setObjectName(QStringLiteral("dlgSaveTarget"));
  // Qt's own dialog: it asks before an existing file is chosen, and it
  // offers no read-only box.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  // The filter text holds pairs of a name and a pattern separated by bars; just the name of each
  // pair goes to the dialog, and those names carry the pattern in brackets as Qt expects.
  for (const TFileDialogType& type :
       SplitFileDialogFilter(QStringLiteral("Zip archives (*.zip)|*.zip|All files (*.*)|*.*"), false))
    filters << type.Name;
  dialog.setNameFilters(filters);
  const QString current = edtTarget->text().trimmed();
  if (!current.isEmpty()) {
    const QString folder = ExtractFileDir(current);
    // A bare file name has no folder part; the dialog then keeps its own starting folder and still
    // gets the name.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    dialog.selectFile(ExtractFileName(current));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  edtTarget->setText(dialog.selectedFiles().first());
  // The "All files" filter lets the user pick another extension, and setting text from code causes
  // no focus change, so the rule is applied here directly.
  ApplyZipRule();
}

void TfraBackupOptions::chkAutoBackupClick() { lblAutoBakHint->setVisible(chkAutoBackup->isChecked()); }

void TfraBackupOptions::ReadOptions(IDocsDb& aDb) {
  edtTarget->setText(aDb.ReadProjectStrOption(cTargetKey));
  // A stored value wins, even a stored false; a project without the key counts as checked.
  chkAutoBackup->setChecked(aDb.ProjectOptionExists(cAutoKey) ? aDb.ReadProjectBoolOption(cAutoKey, true) : true);
  // The toggled signal is sent only when the state changes, so the hint is set directly to be
  // right in both cases.
  chkAutoBackupClick();
}

void TfraBackupOptions::SaveOptions(IDocsDb& aDb) {
  aDb.SaveProjectStrOption(cTargetKey, edtTarget->text());
  aDb.SaveProjectBoolOption(cAutoKey, chkAutoBackup->isChecked());
}

// Tests the text just as it stands in the box, the same text that SaveOptions stores, and changes
// nothing in it.
bool TfraBackupOptions::ValidateInput() {
  if (TZuHelper::IsValidFilePath(edtTarget->text())) return true;
  MsgBoxErr(GetLocalizedConstFmt(QStringLiteral("sInvalidFilePath"), {cInvalidPathChars}));
  TrySetFocus(edtTarget);
  return false;
}
