/*
 * Runs a document compile behind a modal progress dialog. CompileDocs passes the job to the
 * driver, and for a visible run ShowModal arms a short timer and enters the modal loop, from which
 * the timer callback executes the run. During the run the driver reports back through the
 * ICompileProgressView methods on this same form. Cancel, Esc and the close button all go to the
 * driver, and while it compiles none of them closes the dialog: the timer callback does that once
 * the run has returned.
 */
#include "NativeDocCompilerFormU.h"

#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "NativeDocCompilerMSWordU.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "ZuOneTimeExec.h"
#include "ZuShellIconServiceU.h"
#include "ZuUiUtils.h"

#include "crash/CrashReporter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

namespace {
// The run starts this long after the dialog is shown, from its modal loop.
constexpr unsigned cRunDelayMs = 50;
}  // namespace

TfrmNativeDocCompilerBase::TfrmNativeDocCompilerBase(std::unique_ptr<TNativeDocCompilerBase> aDriver, QWidget* parent)
    : TfrmBase(parent), FDriver(std::move(aDriver)) {
  // The controls come first, so the view handed to the driver below already has the labels and the
  // bar its callbacks write to.
  CreateControls();
  // The driver lives inside this form and goes first: it may hold the form
  // without owning it.
  FDriver->SetProgressView(std::shared_ptr<ICompileProgressView>(this, [](ICompileProgressView*) {}));
}

// The driver is destroyed while the form is still whole: the child widgets its callbacks use are
// deleted only later, by the QWidget destructor.
TfrmNativeDocCompilerBase::~TfrmNativeDocCompilerBase() { FDriver.reset(); }

void TfrmNativeDocCompilerBase::CreateControls() {
  QVBoxLayout* outer =
      SetUpDesignedForm(QStringLiteral("frmNativeDocCompilerBase"), QStringLiteral("Compiling Project..."), 583, 238,
                        QStringLiteral("Tahoma"), 15);
  // This replaces the whole flag set. CustomizeWindowHint turns off the default decorations, so
  // just the title, system menu and close button remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  auto* body = new QVBoxLayout();
  body->setContentsMargins(S(24), S(20), S(24), S(16));
  body->setSpacing(S(10));

  auto* fileRow = new QHBoxLayout();
  fileRow->setSpacing(S(8));
  lblFileLabel = Named(new QLabel(QStringLiteral("Current Document:"), this), "lblFileLabel");
  lblFileIcon = Named(new QLabel(this), "lblFileIcon");
  lblFileIcon->setFixedSize(S(20), S(20));
  lblFileName = Named(new TQnLinkLabel(this), "lblFileName");
  // A title containing markup characters, such as "<b>", is shown literally instead of being read
  // as rich text.
  lblFileName->setTextFormat(Qt::PlainText);
  lblFileName->setFont(exportui::BoldFontOf(lblFileName));
  fileRow->addWidget(lblFileLabel);
  fileRow->addWidget(lblFileIcon);
  fileRow->addWidget(lblFileName, 1);
  body->addLayout(fileRow);

  lblProgress = Named(new QLabel(this), "lblProgress");
  body->addWidget(lblProgress);
  ProgressBar = Named(new QProgressBar(this), "ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedHeight(S(22));
  body->addWidget(ProgressBar);
  body->addStretch(1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
  btnCancel->setFixedSize(S(120), S(34));
  buttons->addWidget(btnCancel);
  body->addLayout(buttons);
  outer->addLayout(body, 1);

  ResetProgress();
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Called by the constructor and again before each modal run, since the form is reused and would
// otherwise open with the last document of the run before.
void TfrmNativeDocCompilerBase::ResetProgress() {
  lblFileName->clear();
  lblFileIcon->clear();
  FFileImageIndex = -1;
  lblProgress->setText(QStringLiteral("Total Progress: Not Started"));
  // A range of 0 to 1 with value 0 draws an empty bar; 0 to 0 would turn it into Qt's busy
  // indicator.
  ProgressBar->setRange(0, 1);
  ProgressBar->setValue(0);
}

bool TfrmNativeDocCompilerBase::CompileDocs(QWidget* aParentForm, TQnDoc* aTargetDoc, TQnProject* aPrj,
                                            const TQnDocList& aSrcDocList, TQnDoc* aSrcParentDoc,
                                            TQnCompileOptions& aOptions, bool aVisibleMode) {
  return FDriver->CompileDocs(aParentForm, aTargetDoc, aPrj, aSrcDocList, aSrcParentDoc, aOptions, aVisibleMode);
}

// The timer must be armed before ShowModalEx, which returns only when the dialog has closed.
int TfrmNativeDocCompilerBase::ShowModal(QWidget* aParentForm, const std::function<void()>& aRun) {
  ResetProgress();
  // The run can process events, so the form might be deleted before or during it; the callback
  // checks this pointer both times.
  const QPointer<TfrmNativeDocCompilerBase> self(this);
  const quint64 pending = RunOnce(
      [self, aRun] {
        if (!self) return;
        // Nothing leaves a timer callback: a failed run goes to the crash
        // reporter, and the dialog still closes.
        qn::RunGuarded(aRun, QStringLiteral("TfrmNativeDocCompilerBase.RunCompile"));
        if (self && self->isVisible()) {
          const int result = self->FDriver->ModalResult();
          // A run that set no result closes the dialog as cancelled.
          self->done(result == mrNone ? mrCancel : result);
        }
      },
      cRunDelayMs);
  // The form is kept: an earlier run may have shown it on top.
  setWindowFlag(Qt::WindowStaysOnTopHint, aParentForm == nullptr);
  if (!aParentForm) SetPopupParent(this, nullptr);
  const int result = ShowModalEx(this, aParentForm, aParentForm == nullptr);
  // Closed before the run began (Esc at once): it must not start unseen.
  RunOnceCancel(pending);
  return result;
}

// Just the caption changes; a press takes the same path through the driver in both states.
void TfrmNativeDocCompilerBase::CompilingChanged(bool aCompiling) {
  btnCancel->setText(GetLocalizedConst(aCompiling ? QStringLiteral("Cancel") : QStringLiteral("Close")));
}

// aIndex counts from 0: with aIndex 2 and aCount 5 the bar stands at 3 of 5 and the text receives
// 3 and 5.
void TfrmNativeDocCompilerBase::ShowProgress(const TQnDoc& aDoc, int aIndex, int aCount) {
  lblFileName->setText(aDoc.TitleAndExt());
  TZuShellIconService& icons = TZuShellIconService::GetInst();
  FFileImageIndex = icons.GetShellSmallIconIndexByExt(aDoc.Ext());
  lblFileIcon->setPixmap(icons.ShellSmallIconList()->Pixmap(FFileImageIndex));
  ProgressBar->setRange(0, aCount);
  ProgressBar->setValue(aIndex + 1);
  lblProgress->setText(GetLocalizedConstFmt(QStringLiteral("sCompileProgress"), {aIndex + 1, aCount}));
  // Paints now, because the run keeps the event loop busy and an ordinary update would wait for
  // the next ProcessEvents.
  repaint();
  emit ProgressShown(aIndex, aCount);
}

// Lets waiting events, such as a Cancel click, through in the middle of a run, so btnCancelClick
// can be entered before the run has returned.
void TfrmNativeDocCompilerBase::ProcessEvents() { QCoreApplication::processEvents(); }

void TfrmNativeDocCompilerBase::ModalResultSet(int aModalResult) {
  // As with a modal loop that looks at the result only between events: a
  // second Cancel press during the run closes nothing until the run ends.
  if (FDriver->Compiling()) return;
  // Reached outside a run; during one, the result waits in the driver for ShowModal's callback to
  // read.
  if (isVisible()) done(aModalResult);
}

void TfrmNativeDocCompilerBase::btnCancelClick() { FDriver->CancelClick(); }

// The QDialog version is not called, as it would hide the dialog at once, even under a running
// compile.
void TfrmNativeDocCompilerBase::reject() { btnCancelClick(); }

TfrmNativeDocCompilerMSWord::TfrmNativeDocCompilerMSWord(IWorkingWordDocLookupPtr aLookup, QWidget* parent)
    : TfrmNativeDocCompilerBase(std::make_unique<TNativeDocCompilerMSWord>(std::move(aLookup)), parent) {
  // Replaces the object name that the base constructor has set.
  setObjectName(QStringLiteral("frmNativeDocCompilerMSWord"));
}
