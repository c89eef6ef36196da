/*
 * Asks for confirmation before a project is reverted. Nothing here reverts or copies anything: the
 * dialog ends with mrOk or mrCancel, and the check box holds the user's wish for a copy. SetRevNo
 * fills the warning line, and each showing checks the box again. Going on without a copy takes a
 * second confirmation.
 */
#include "ConfirmRestorePrjFormU.h"

#include "BackupIconsU.h"
#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "SysUtilsU.h"
#include "ZuUiUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

namespace {

const QString cWarningFormat = QStringLiteral("You are going to revert current project to revision %d");

}  // namespace

TfrmConfirmRestorePrj::TfrmConfirmRestorePrj(QWidget* parent) : TfrmBase(parent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmConfirmRestorePrj"), QStringLiteral("Revert Project"),
                                         504, 268, QStringLiteral("Segoe UI"), 17);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  outer->setContentsMargins(S(24), S(18), S(24), S(18));
  outer->setSpacing(S(10));

  lblAreYouSure = Named(new QLabel(QStringLiteral("Are you sure? "), this), "lblAreYouSure");
  QFont large(QStringLiteral("Tahoma"));
  large.setPixelSize(S(27));
  lblAreYouSure->setFont(large);
  outer->addWidget(lblAreYouSure);

  auto* warningRow = new QHBoxLayout();
  warningRow->setSpacing(S(8));
  imgWarning = Named(new QLabel(this), "imgWarning");
  // The picture is painted once, at the scale in force when the form is made.
  imgWarning->setPixmap(backupui::WarningGlyph());
  lblWarning = Named(new QLabel(this), "lblWarning");
  lblWarning->setStyleSheet(QStringLiteral("color: #E00000;"));
  // Held at the top, so the sign stays beside the first line if the warning takes more height.
  warningRow->addWidget(imgWarning, 0, Qt::AlignTop);
  warningRow->addWidget(lblWarning, 1);
  outer->addLayout(warningRow);

  chkMakeABakFirst = Named(new QCheckBox(QStringLiteral("Save a copy of the current project before restoring"), this),
                           "chkMakeABakFirst");
  chkMakeABakFirst->setChecked(true);
  outer->addWidget(chkMakeABakFirst);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnConfirm = Named(new QPushButton(QStringLiteral("&Confirm"), this), "btnConfirm");
  btnConfirm->setFont(exportui::BoldFontOf(btnConfirm));
  btnConfirm->setStyleSheet(QStringLiteral("QPushButton { color: #D00000; }"));
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
  for (QPushButton* b : {btnConfirm, btnCancel}) {
    b->setFixedSize(S(130), S(38));
    buttons->addWidget(b);
  }
  // Enter confirms, but with the copy still checked unless the user has cleared it.
  btnConfirm->setDefault(true);
  outer->addLayout(buttons);

  connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The warning label is made without text, so this has to be called before the dialog is shown;
// SetRevNo(7) makes the line end in "revision 7". A later call replaces the whole line.
void TfrmConfirmRestorePrj::SetRevNo(int aRevNo) { lblWarning->setText(Format(cWarningFormat, {qint64(aRevNo)})); }

void TfrmConfirmRestorePrj::showEvent(QShowEvent* event) {
  // A copy first is the safe choice, offered anew at every showing.
  chkMakeABakFirst->setChecked(true);
  TfrmBase::showEvent(event);
}

// Escape leaves with mrCancel, as the Cancel button does.
void TfrmConfirmRestorePrj::reject() { done(mrCancel); }

void TfrmConfirmRestorePrj::btnConfirmClick() {
  // The question is asked only when the box is cleared, because the test stops at the first part
  // otherwise. Answering no returns to the open dialog, where the box can still be checked or the
  // revert cancelled.
  if (!chkMakeABakFirst->isChecked() && !ConfirmYesNo(GetLocalizedConst(QStringLiteral("sRevertPrj")))) return;
  done(mrOk);
}
