/*
 * Lets the user edit a revision's name and remarks in a modal dialog. ShowBackupRemarksDialog
 * fills both boxes, waits, and copies them back to the caller only on mrOk. That result comes from
 * btnOKClick alone, after it has trimmed the name and found no forbidden character in it; the
 * remarks are taken as typed.
 */
#include "BackupRemarksFormU.h"

#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "ZuFileUtils.h"
#include "ZuUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using exportui::Named;
using exportui::S;

TfrmBackupRemarks::TfrmBackupRemarks(QWidget* parent) : TfrmBase(parent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmBackupRemarks"),
                                         QStringLiteral("Backup Name and Remarks"), 521, 438,
                                         QStringLiteral("Segoe UI"), 17);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  outer->setContentsMargins(S(20), S(16), S(20), S(16));
  outer->setSpacing(S(6));

  lblName = Named(new QLabel(QStringLiteral("Revision Name"), this), "lblName");
  edtName = Named(new QLineEdit(this), "edtName");
  edtName->setMinimumHeight(S(30));
  lblName->setBuddy(edtName);
  lblRemarks = Named(new QLabel(QStringLiteral("Revision Remarks"), this), "lblRemarks");
  memRemarks = Named(new QPlainTextEdit(this), "memRemarks");
  // Otherwise Tab would be typed into the remarks and the keyboard could not move on to the
  // buttons.
  memRemarks->setTabChangesFocus(true);
  lblRemarks->setBuddy(memRemarks);
  outer->addWidget(lblName);
  outer->addWidget(edtName);
  outer->addSpacing(S(10));
  outer->addWidget(lblRemarks);
  outer->addWidget(memRemarks, 1);
  outer->addSpacing(S(10));

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = Named(new QPushButton(QStringLiteral("&OK"), this), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
  for (QPushButton* b : {btnOK, btnCancel}) {
    b->setFixedSize(S(120), S(36));
    buttons->addWidget(b);
  }
  // Enter in the name box presses OK, while in the remarks it starts a new line.
  btnOK->setDefault(true);
  outer->addLayout(buttons);
  setTabOrder(edtName, memRemarks);
  edtName->setFocus();

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Escape counts as Cancel, so the caller sees a result other than mrOk and keeps its texts.
void TfrmBackupRemarks::reject() { done(mrCancel); }

bool TfrmBackupRemarks::IsValidRevName(const QString& aName) {
  // With no characters to test, none_of answers true, which is how an empty name passes.
  return std::none_of(aName.begin(), aName.end(), IsForbiddenInFileName);
}

void TfrmBackupRemarks::btnOKClick() {
  const QString name = edtName->text().trimmed();
  // The trimmed name goes back into the box because ShowBackupRemarksDialog reads it from there: "
  // v2 " is returned as "v2". A name of blanks only becomes empty and is accepted.
  edtName->setText(name);
  if (!IsValidRevName(name)) {
    MsgBoxErr(GetLocalizedConstFmt(QStringLiteral("sInvalidRevName"), {FileNameForbiddenChars()}));
    TrySetFocus(edtName);
    // Leaves the dialog open with both texts in place, so the user can correct the name.
    return;
  }
  done(mrOk);
}

bool ShowBackupRemarksDialog(QWidget* aParentForm, QString& aRevName, QString& aRemarks) {
  auto form = std::make_unique<TfrmBackupRemarks>();
  form->edtName->setText(aRevName);
  form->memRemarks->setPlainText(aRemarks);
  if (ShowModalEx(form.get(), aParentForm, aParentForm == nullptr) != mrOk) return false;
  aRevName = form->edtName->text();
  aRemarks = form->memRemarks->toPlainText();
  return true;
}
