/*
 * Asks what to do with a finished file and then does it. Each button stores its action through
 * Choose and ends the dialog; ShowFinishExportDialog reads the action afterwards and passes it to
 * CarryOutFinishExportAction. The dialog itself never touches the file, so the action runs after
 * the modal loop has ended.
 */
#include "FinishExportDlgU.h"

#include "ExportUiPartsU.h"
#include "ModalResults.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "ZuFileUtils.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

TfrmFinishExportDlg::TfrmFinishExportDlg(QWidget* parent) : TfrmBase(parent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmFinishExportDlg"), QStringLiteral("Export/Save Finished"),
                                         705, 251, QStringLiteral("Segoe UI"), 17);
  // A dialog border: a fixed size, no minimize or maximize button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(S(705), S(251));

  auto* client = new QVBoxLayout();
  client->setContentsMargins(S(30), S(26), S(30), S(10));
  client->setSpacing(S(6));
  lblFileNameCaption = exportui::NewCaption(QStringLiteral("File Name:"), this, "lblFileNameCaption");
  lblFileName = Named(new QLabel(this), "lblFileName");
  lblFileName->setTextFormat(Qt::PlainText);
  lblFileName->setWordWrap(true);
  lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The path wraps within the fixed width, and its own width hint is ignored, so a long one does
  // not press against the fixed form size.
  lblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  client->addWidget(lblFileNameCaption);
  client->addWidget(lblFileName);
  client->addStretch(1);
  outer->addLayout(client, 1);

  QHBoxLayout* buttons = nullptr;
  TzuChromePanel* bar = exportui::NewButtonBar(this, "pnlButtons", 70, buttons);
  buttons->setContentsMargins(S(30), S(14), S(30), S(16));
  buttons->setSpacing(S(12));
  // The outer lambda may capture by reference because it runs only inside this constructor. The
  // click handler outlives the constructor, so it copies aAction. Buttons appear in the row in the
  // order of the calls.
  auto button = [&](const char* aName, const QString& aCaption, TFinishExportActoin aAction) {
    auto* b = Named(new QPushButton(aCaption, bar), aName);
    b->setMinimumSize(S(140), S(38));
    connect(b, &QPushButton::clicked, this, [this, aAction] { Choose(aAction); });
    buttons->addWidget(b);
    return b;
  };
  btnOpenFile = button("btnOpenFile", QStringLiteral("&Open File"), feaOpenFile);
  btnOpenFolder = button("btnOpenFolder", QStringLiteral("Open &Folder"), feaOpenFolder);
  btnEmail = button("btnEmail", QStringLiteral("&Email File"), feaEmail);
  // The stretch sits between the two groups: the three actions stay left and Close goes to the
  // right edge.
  buttons->addStretch(1);
  btnClose = button("btnClose", QStringLiteral("&Close"), feaNone);
  outer->addWidget(bar);
}

void TfrmFinishExportDlg::SetFileName(const QString& aValue) {
  FFileName = aValue;
  lblFileName->setText(aValue);
}

void TfrmFinishExportDlg::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  // Comes after the base class has handled the event, so Open Folder has the focus each time the
  // dialog appears.
  btnOpenFolder->setFocus(Qt::OtherFocusReason);
}

// Close comes here too, with feaNone, so mrOk does not mean that an action was chosen. Callers
// must ask FurtherAction, which keeps its initial feaNone when Esc ends the dialog.
void TfrmFinishExportDlg::Choose(TFinishExportActoin aAction) {
  FFurtherAction = aAction;
  done(mrOk);
}

// True means that the action was handed over, not that it worked: the results of the shell calls
// are not looked at.
bool CarryOutFinishExportAction(TFinishExportActoin aAction, const QString& aFileName) {
  if (aAction == feaNone || !IsExistingFile(aFileName)) return false;
  SetBusyCursor(true);
  const auto restoreCursor = qScopeGuard([] { SetBusyCursor(false); });
  switch (aAction) {
    case feaOpenFile:
      TZuHelper::ShellOpenUrl(aFileName);
      break;
    case feaOpenFolder:
      TZuHelper::SelectFileInExplorer(aFileName);
      break;
    case feaEmail:
      TZuHelper::EmailFileWithMAPI(0, aFileName, true);
      break;
    case feaNone:
      break;
  }
  return true;
}

bool ShowFinishExportDialog(const QString& aFileName, QWidget* aParentWnd) {
  TfrmFinishExportDlg dlg;
  dlg.SetFileName(aFileName);
  ShowModalEx(&dlg, aParentWnd);
  return CarryOutFinishExportAction(dlg.FurtherAction(), aFileName);
}
