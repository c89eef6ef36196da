/*
 * Runs a callback on a worker thread while a modal window keeps the user informed. Run starts the
 * thread and enters the window's modal loop; the worker's progress calls go through onForm to the
 * main thread and return once it has finished with the widgets. When the callback ends, the worker
 * sets an event and queues WorkEnded, which closes the window. Run then joins the thread and only
 * after that deals with what the callback threw. FWorkRunning decides whether the window may
 * close.
 */
#include "ZuWaitFormU.h"

#include "MainThreadSyncU.h"
#include "SyncObjsU.h"
#include "SysUtilsU.h"
#include "ZuActivityIndicatorU.h"
#include "ZuMainThreadCallU.h"
#include "ZuMsgBoxU.h"
#include "ZuUiUtils.h"
#include "crash/CrashReporter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <memory>
#include <thread>

namespace {

// Design sizes at 130 pixels per inch.
constexpr int kClientWidth = 757;
constexpr int kClientHeight = 194;
const QRect kLabel(118, 43, 618, 108);
const QRect kIndicator(25, 35, 64, 64);
constexpr int kBarHeight = 31;

QFont segoe(int aPixelHeight, QFont::Weight aWeight) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(TfrmBase::ScaleFontSize(aPixelHeight));
  f.setWeight(aWeight);
  return f;
}

int scaled(int v) { return TfrmBase::ScaleControlSize(v); }

}  // namespace

TfrmWait::TfrmWait(QWidget* parent)
    : TfrmBase(parent),
      lblProgressText(new QLabel(QStringLiteral("Progress Text..."), this)),
      ProgressBar(new QProgressBar(this)),
      ActivityIndicator(new TZuActivityIndicator(this)) {
  setObjectName(QStringLiteral("frmWait"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString());
  setFont(segoe(18, QFont::Normal));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  SetFormPosition(this, poMainFormCenter);

  lblProgressText->setObjectName(QStringLiteral("lblProgressText"));
  lblProgressText->setFont(segoe(23, QFont::DemiBold));
  lblProgressText->setWordWrap(true);
  lblProgressText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblProgressText->setForegroundRole(QPalette::WindowText);

  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();

  ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  // Only the indicator has a fixed place; the label and the bar get theirs in resizeEvent.
  ActivityIndicator->setGeometry(scaled(kIndicator.x()), scaled(kIndicator.y()), scaled(kIndicator.width()),
                                 scaled(kIndicator.height()));
  resize(scaled(kClientWidth), scaled(kClientHeight));
}

void TfrmWait::resizeEvent(QResizeEvent* event) {
  TfrmBase::resizeEvent(event);
  // The label keeps its distance to every edge; the bar sits at the bottom.
  const int right = scaled(kClientWidth - kLabel.right() - 1);
  // By the design sizes the label ends at y 150, so 194 - 150 - 1 leaves 43 below it. That is more
  // than the bar's 31, so the bar does not reach the text.
  const int bottom = scaled(kClientHeight - kLabel.bottom() - 1);
  lblProgressText->setGeometry(QRect(QPoint(scaled(kLabel.x()), scaled(kLabel.y())),
                                     QPoint(width() - right - 1, height() - bottom - 1)));
  const int bar = scaled(kBarHeight);
  ProgressBar->setGeometry(0, height() - bar, width(), bar);
}

void TfrmWait::WorkEnded() {
  // Cleared first, so the window no longer refuses to close when done() ends the modal loop.
  FWorkRunning = false;
  ActivityIndicator->SetActive(false);
  done(QDialog::Accepted);
}

void TfrmWait::reject() {
  if (FWorkRunning) return;
  TfrmBase::reject();
}

void TfrmWait::closeEvent(QCloseEvent* event) {
  if (FWorkRunning) {
    event->ignore();
    return;
  }
  TfrmBase::closeEvent(event);
}

void TWait::onForm(const std::function<void(TfrmWait&)>& f) const {
  TfrmWait* form = FForm;
  // Capturing by reference holds because this call blocks until the main thread has run f. Content
  // relies on the same to have its text filled in.
  qn::SyncWithMainThread([&] { f(*form); });
}

void TWait::SetProgressText(const QString& aContent) {
  onForm([&](TfrmWait& w) {
    w.lblProgressText->setText(aContent);
    w.lblProgressText->repaint();
  });
}

void TWait::SetFormCaption(const QString& aCaption) {
  onForm([&](TfrmWait& w) {
    w.setWindowTitle(aCaption);
    w.repaint();
  });
}

void TWait::SetProgressBarMaxValue(int aMaxValue) {
  onForm([&](TfrmWait& w) {
    w.ProgressBar->setVisible(true);
    w.ProgressBar->setMaximum(aMaxValue);
    w.ProgressBar->repaint();
  });
}

void TWait::StepProgressBar(int aStep) {
  onForm([&](TfrmWait& w) {
    w.ProgressBar->setVisible(true);
    // QProgressBar ignores a value above its maximum, so an overshooting last step would be lost
    // without the limit: 95 plus 10 with a maximum of 100 gives 100.
    w.ProgressBar->setValue(qMin(w.ProgressBar->value() + aStep, w.ProgressBar->maximum()));
    w.ProgressBar->repaint();
  });
}

QString TWait::Content() const {
  QString text;
  onForm([&](TfrmWait& w) { text = w.lblProgressText->text(); });
  return text;
}

void TWait::SafeSetProgressText(TWait* aWait, const QString& aContent) {
  if (aWait) aWait->SetProgressText(aContent);
}

void TWait::Run(QWidget* aPopupParent, const QString& aFormCaption, const QString& aProgressText,
                const TProc& aProc) {
  // The window and its modal loop belong to the main thread.
  if (!qn::IsMainThread()) throw EInvalidOperation(QStringLiteral("TWait.Run must be called on the main thread"));
  TfrmWait form;
  SetPopupParent(&form, aPopupParent);
  form.setWindowTitle(aFormCaption);
  form.lblProgressText->setText(aProgressText);
  form.ProgressBar->setValue(form.ProgressBar->minimum());
  TWait wait(&form);

  std::unique_ptr<Exception> error;
  std::exception_ptr failure;
  TEvent finished(true, false);
  // Set before the thread starts and the window shows, so there is no moment in which the user
  // could close it early.
  form.SetWorkRunning(true);
  std::thread worker([&] {
    try {
      aProc(wait);
    } catch (const Exception& e) {
      // The caught object ends with this handler, so a clone carries it to the main thread.
      error.reset(e.Clone());
    } catch (...) {
      failure = std::current_exception();
    }
    // Reached after a normal return and after either catch, so the wait in Run ends however the
    // work went.
    finished.SetEvent();
    // Dropped when the window is gone (its modal showing ended otherwise).
    TMainThreadSync::Queue([f = &form] { f->WorkEnded(); }, &form);
  });

  form.ActivityIndicator->SetActive(true);
  if (form.WorkRunning()) form.exec();
  // Serving main-thread calls meanwhile: a worker still in a progress call
  // must be able to finish it.
  TMainThreadSync::WaitForServing(finished);
  // The thread uses wait, error, failure and finished on this stack; after the join they can be
  // read without a lock and may go out of scope.
  worker.join();
  form.SetWorkRunning(false);
  form.hide();

  if (error) {
    if (!dynamic_cast<const EAbort*>(error.get())) MsgBoxErr(error->Message());
  } else if (failure) {
    try {
      // Thrown again so that the reporter runs with a current exception; the catch keeps it from
      // the caller.
      std::rethrow_exception(failure);
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("TWait worker"));
    }
  }
}
