/*
 * Wraps the options frame in a modal dialog. MyShow keeps the project, loads its options into the
 * frame and waits for the result; OK validates, stores and only then closes, so a refused path
 * leaves the dialog open. ShowBackupOptionsDialog owns the form for one call and reads the path
 * from it before it is destroyed.
 */
#include "BackupOptionsFormU.h"

#include "BackupOptionsFrameU.h"
#include "ExportUiPartsU.h"
#include "ModalResults.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using exportui::Named;
using exportui::S;

TfrmBackupOptions::TfrmBackupOptions(QWidget* parent) : TfrmBase(parent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmBackupOptions"), QStringLiteral("Backup Options"), 651,
                                         246, QStringLiteral("Segoe UI"), 17);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  fraBackupOptions = new TfraBackupOptions(this);
  outer->addWidget(fraBackupOptions, 1);

  QHBoxLayout* buttons = nullptr;
  pnlButtons = exportui::NewButtonBar(this, "pnlButtons", 56, buttons);
  buttons->setContentsMargins(S(20), S(10), S(20), S(10));
  buttons->addStretch(1);
  btnOK = Named(new QPushButton(QStringLiteral("&OK"), pnlButtons), "btnOK");
  btnOK->setFont(exportui::BoldFontOf(btnOK));
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), pnlButtons), "btnCancel");
  for (QPushButton* b : {btnOK, btnCancel}) {
    b->setFixedSize(S(120), S(36));
    buttons->addWidget(b);
  }
  btnOK->setDefault(true);
  outer->addWidget(pnlButtons);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Escape ends a dialog through reject, so it gives the same mrCancel as the Cancel button.
void TfrmBackupOptions::reject() { done(mrCancel); }

QString TfrmBackupOptions::ProposedTarget(const QString& aPrjFile) {
  return ChangeFileExt(aPrjFile, QStringLiteral(" - backup.zip"));
}

bool TfrmBackupOptions::MyShow(QWidget* aParentForm, TQnProject* aPrj) {
  FPrj = aPrj;
  fraBackupOptions->ReadOptions(*aPrj->Db());
  // The proposal only fills the box. It is stored when OK is clicked, so after Cancel the project
  // still has no target and the next showing proposes one again.
  if (fraBackupOptions->edtTarget->text().isEmpty())
    fraBackupOptions->edtTarget->setText(ProposedTarget(aPrj->FileName()));
  return ShowModalEx(this, aParentForm, aParentForm == nullptr) == mrOk;
}

// Relies on FPrj, which MyShow sets before the dialog can be clicked; the order is validate, save,
// close.
void TfrmBackupOptions::btnOKClick() {
  if (!fraBackupOptions->ValidateInput()) return;
  fraBackupOptions->SaveOptions(*FPrj->Db());
  done(mrOk);
}

bool ShowBackupOptionsDialog(QWidget* aParentForm, TQnProject* aPrj, QString& aTargetFile) {
  auto form = std::make_unique<TfrmBackupOptions>();
  // On Cancel aTargetFile keeps the caller's value.
  if (!form->MyShow(aParentForm, aPrj)) return false;
  aTargetFile = form->fraBackupOptions->edtTarget->text();
  return true;
}
