// Running a long piece of work on a worker thread while a modal wait window
// shows a caption, a progress text, a busy animation and, once the work
// reports steps, a progress bar.
//
//   TWait::Run(parentForm, tr("Splitting"), tr("Reading the document..."), [&](TWait& wait) {
//     wait.SetProgressBarMaxValue(parts.size());
//     for (...) { ...; wait.StepProgressBar(1); }
//   });
//
// Run returns when the work has ended, the window has closed and the worker
// has been joined. Every progress call waits until the main thread has
// applied and repainted it. The work must not touch widgets itself.
//
// The window cannot be closed while the work runs (Esc and the close button
// do nothing): closing it would let the caller go on while the work still
// changes things. An Exception the work raises is shown in an error box on
// the main thread before Run returns (EAbort silently); anything else it
// throws goes to the crash reporter. Nothing reaches the caller.
#pragma once

#include "BaseForm.h"

#include <functional>

class QLabel;
class QProgressBar;
class TZuActivityIndicator;

class TfrmWait : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmWait(QWidget* parent = nullptr);

  QLabel* lblProgressText;
  QProgressBar* ProgressBar;
  TZuActivityIndicator* ActivityIndicator;

  // While the work runs the window refuses to close.
  bool WorkRunning() const { return FWorkRunning; }
  void SetWorkRunning(bool aRunning) { FWorkRunning = aRunning; }
  // The work has ended: the window closes and its modal showing ends.
  void WorkEnded();

public slots:
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool FWorkRunning = false;
};

class TWait {
public:
  using TProc = std::function<void(TWait& aWait)>;

  // Shows the window over aPopupParent and runs aProc on a worker thread.
  // Main thread only (EInvalidOperation elsewhere).
  static void Run(QWidget* aPopupParent, const QString& aFormCaption, const QString& aProgressText,
                  const TProc& aProc);

  // Any thread. Each returns when the main thread has applied the change.
  void SetProgressText(const QString& aContent);
  void SetFormCaption(const QString& aCaption);
  // Shows the bar when hidden and sets its maximum.
  void SetProgressBarMaxValue(int aMaxValue);
  // Shows the bar when hidden and adds aStep to its value.
  void StepProgressBar(int aStep);
  // The progress text now shown.
  QString Content() const;

  // SetProgressText when there is a wait object (for optional ones).
  static void SafeSetProgressText(TWait* aWait, const QString& aContent);

  // The window (main thread only).
  TfrmWait* Form() const { return FForm; }

private:
  explicit TWait(TfrmWait* aForm) : FForm(aForm) {}
  void onForm(const std::function<void(TfrmWait&)>& f) const;

  TfrmWait* FForm;
};
