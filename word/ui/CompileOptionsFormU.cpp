/*
 * Shows the compile options modally and reports whether the user went ahead.
 * ShowCompileOptionsDialog loads the caller's options into the frame, runs the dialog, and on mrOk
 * copies the controls back before the scope guard makes the frame drop its branch. The dialog is
 * shared between calls through gDialog, so everything that depends on the caller is set again each
 * time.
 */
#include "CompileOptionsFormU.h"

#include "CompileOptionsFrameU.h"
#include "ExportUiPartsU.h"
#include "FoundationUiU.h"
#include "ModalResults.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

namespace {
// Owned here, as the dialog has no parent widget to delete it.
TfrmCompileOptions* gDialog = nullptr;
}  // namespace

TfrmCompileOptions::TfrmCompileOptions(QWidget* parent) : TfrmBase(parent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmCompileOptions"), QStringLiteral("Compile (Merge) Options"),
                                         640, 470, QStringLiteral("Segoe UI"), 17);
  fraCompileOptions = new TfraCompileOptions(this);
  // The dialog says where the visible documents are.
  fraCompileOptions->gbFilterItems[2]->setText(QStringLiteral("All visible documents in the project outline"));
  outer->addWidget(fraCompileOptions, 1);

  QHBoxLayout* buttons = nullptr;
  pnlButtons = exportui::NewButtonBar(this, "pnlButtons", 60, buttons);
  buttons->setContentsMargins(S(24), S(12), S(24), S(12));
  buttons->addStretch(1);
  btnGo = Named(new QPushButton(QStringLiteral("Compile!"), pnlButtons), "btnGo");
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), pnlButtons), "btnCancel");
  for (QPushButton* b : {btnGo, btnCancel}) {
    b->setFixedSize(S(140), S(36));
    buttons->addWidget(b);
  }
  btnGo->setDefault(true);
  outer->addWidget(pnlButtons);

  connect(btnGo, &QPushButton::clicked, this, [this] { btnGoClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmCompileOptions::btnGoClick() {
  // A refused choice leaves the dialog open; the frame has told the user why.
  if (fraCompileOptions->ValidateOptions(true)) done(mrOk);
}

TfrmCompileOptions* CompileOptionsDialog() { return gDialog; }

bool ShowCompileOptionsDialog(QWidget* aParentForm, TQnCompileOptions& aOptions) {
  if (!gDialog) {
    gDialog = new TfrmCompileOptions();
    // Registered once for each dialog made. Clearing the pointer after the delete keeps
    // CompileOptionsDialog from handing out a dead object.
    FoundationUi::AddShutdownStep([] {
      delete gDialog;
      gDialog = nullptr;
    });
  }
  TfraCompileOptions* frame = gDialog->fraCompileOptions;
  // Reloading also wipes out what an earlier, cancelled showing left in the controls.
  frame->SetCompileOptions(aOptions);
  // The branch belongs to its project, which may close while the dialog is
  // kept: hold it no longer than the dialog is shown.
  const auto forget = qScopeGuard([frame] { frame->ForgetBranch(); });
  // The kept dialog may have stayed on top for an earlier call.
  gDialog->setWindowFlag(Qt::WindowStaysOnTopHint, aParentForm == nullptr);
  // An earlier call may have tied the kept dialog to a form, so that tie is dropped when there is
  // none now.
  if (!aParentForm) SetPopupParent(gDialog, nullptr);
  if (ShowModalEx(gDialog, aParentForm, aParentForm == nullptr) != mrOk) return false;
  frame->GetCompileOptionsFromUI(aOptions);
  return true;
}
