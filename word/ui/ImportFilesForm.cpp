/*
 * Runs an import inside a modal form on the form's own thread. Prepare creates the run, the first
 * showEvent queues StartImport, and Execute then works through the files while calling back
 * ShowProgress and ProcessEvents. Cancel and Esc can arrive only while ProcessEvents handles
 * events, and they merely ask the run to stop. An exception is kept in FRunError until ImportFiles
 * has the modal loop behind it and can raise it again.
 */
#include "ImportFilesForm.h"

#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "QnFileIconsU.h"
#include "ZuUiUtils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportFiles::TfrmImportFiles(QWidget* aOwner) : TfrmBase(aOwner) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmImportFiles"),
                                         QStringLiteral("Importing and Indexing Documents..."), 554, 223,
                                         QStringLiteral("Tahoma"), 18);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
  outer->setContentsMargins(ScaleControlSize(20), ScaleControlSize(16), ScaleControlSize(20), ScaleControlSize(16));
  outer->setSpacing(ScaleControlSize(8));

  lblFileLabel = new QLabel(QStringLiteral("Current Document:"), this);
  lblFileLabel->setObjectName(QStringLiteral("lblFileLabel"));
  outer->addWidget(lblFileLabel);
  auto* fileRow = new QHBoxLayout();
  imgFile = new QLabel(this);
  imgFile->setObjectName(QStringLiteral("imgFile"));
  imgFile->setFixedSize(QnFileKindIconSize(), QnFileKindIconSize());
  fileRow->addWidget(imgFile);
  lblFileName = new QLabel(QStringLiteral("D:\\Dummy.doc"), this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileRow->addWidget(lblFileName, 1);
  outer->addLayout(fileRow);

  lblProgress = new QLabel(QStringLiteral("Total Progress: Not Started"), this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  outer->addWidget(lblProgress);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  // An equal minimum and maximum makes the bar a busy indicator until Prepare sets the number of
  // files.
  ProgressBar->setRange(0, 0);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  outer->addWidget(ProgressBar);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setFixedSize(ScaleControlSize(110), ScaleControlSize(36));
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
}

TfrmImportFiles::~TfrmImportFiles() = default;

void TfrmImportFiles::Prepare(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, const QStringList& aFiles,
                              const TQnImportOptions& aOptions) {
  FRun = std::make_unique<TQnDocImportRun>(aPrj, aParent, aPrevSibling, aFiles, aOptions);
  // The run reports to this form by pointer; the form owns the run.
  FRun->SetProgress(this);
  ProgressBar->setRange(0, int(aFiles.size()));
  ProgressBar->setValue(0);
}

void TfrmImportFiles::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  // The run starts once, after the form has been painted.
  if (FStartPosted || !FRun || FRun->IsImporting()) return;
  // Set before the call is queued, so a second showEvent, for instance after hiding and showing
  // the form, does not queue another start.
  FStartPosted = true;
  QPointer<TfrmImportFiles> self(this);
  // Calling StartImport directly would block inside showEvent before the form is painted. The
  // QPointer covers a form deleted before the queued call is run.
  QMetaObject::invokeMethod(
      this, [self] { if (self) self->StartImport(); }, Qt::QueuedConnection);
}

void TfrmImportFiles::StartImport() {
  // Checks again at the time of the call, as the state may have changed since it was queued. A run
  // that is going or has finished is not started a second time.
  if (!FRun || FRun->IsImporting() || FRun->HasRun()) return;
  bool imported = false;
  try {
    imported = FRun->Execute();
  } catch (...) {
    // Nothing escapes a queued call: the error goes to whoever shows the form.
    FRunError = std::current_exception();
  }
  // Reached after an exception too, so the modal loop always gets its end. A stored error gives
  // mrCancel whatever was imported before it.
  done(imported && !FRunError ? mrOk : mrCancel);
}

void TfrmImportFiles::ShowProgress(const QString& aFile, int aIndex, int aCount) {
  const QIcon icon = QnFileKindIcon(aFile);
  // A file without an icon clears the picture, so that the previous file's icon does not stay
  // beside the new name.
  imgFile->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(imgFile->size()));
  lblFileName->setText(aFile);
  // aIndex counts from 0. For the first of 3 files the bar goes to 1 and the text gets 1 and 3; at
  // the last file, index 2, the bar is full when that file is reported.
  ProgressBar->setValue(aIndex + 1);
  lblProgress->setText(GetLocalizedConstFmt(QStringLiteral("sImportProgress"), {qint64(aIndex + 1), qint64(aCount)}));
}

void TfrmImportFiles::ProcessEvents() {
  // repaint draws at once; processEvents then lets waiting clicks in, which is how Cancel reaches
  // a run that occupies this thread.
  repaint();
  QCoreApplication::processEvents();
}

void TfrmImportFiles::btnCancelClick() {
  if (Importing())
    FRun->RequestCancel();
  else
    done(mrOk);
}

void TfrmImportFiles::reject() {
  // Esc or the close box during a run asks the run to stop, like Cancel.
  if (Importing())
    FRun->RequestCancel();
  else
    TfrmBase::reject();
}

bool TfrmImportFiles::ImportFiles(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, QStringList& aFiles,
                                  const TQnImportOptions& aOptions) {
  auto form = std::make_unique<TfrmImportFiles>();
  form->Prepare(aPrj, aParent, aPrevSibling, aFiles, aOptions);
  const bool ok = ShowModalEx(form.get(), nullptr, true) == mrOk;
  if (const std::exception_ptr error = form->RunError()) {
    // The local copy of the exception pointer keeps the error alive, so the form can be destroyed
    // before the error travels on to the caller.
    form.reset();
    std::rethrow_exception(error);
  }
  return ok;
}
