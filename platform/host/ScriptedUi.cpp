/*
 * Stands in for the user by swapping the process's message box presenter, clipboard and launcher
 * for recording ones and by filtering the application's events. A widget's Show event goes to the
 * first taker in eventFilter: a snapshot waiting for it, a toast, a popup marked by a property,
 * then a modal dialog. Dialogs are answered and pictures taken in queued calls, after the event
 * that led to them. FLock guards only the lists of what was shown and started; the answer queue
 * and the snapshots are used without it, so they belong to the GUI thread.
 */
#include "ScriptedUi.h"

#include "Control.h"
#include "Trace.h"
#include "ZuNotificationWindow.h"
#include "shell/Clipboard.h"
#include "shell/Launcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPixmap>
#include <QPointer>

namespace host {

// Boxes go into the list of what was shown (and the lifecycle trace, so a
// test sees them in order with the events).
class ScriptedUi::BoxPresenter : public TScriptedMsgBoxPresenter {
public:
  explicit BoxPresenter(ScriptedUi* owner) : FOwner(owner) {}
  // The box is traced and recorded before the base class answers it, so it keeps its place in the
  // order of what was shown.
  int Present(const TMsgBoxRequest& request) override {
    com::Trace::Add(QStringLiteral("box ") + request.Message);
    FOwner->record(QStringLiteral("box"), request.Message);
    return TScriptedMsgBoxPresenter::Present(request);
  }

private:
  // Not owned. A copy of Presenter() can keep this object alive longer than its ScriptedUi, and
  // must not be asked to present a box then.
  ScriptedUi* FOwner;
};

ScriptedUi::ScriptedUi()
    : FBoxes(std::make_shared<BoxPresenter>(this)), FClipboard(std::make_shared<qn::TRecordingClipboard>()) {
  // Each Set call hands back what was installed before; the destructor needs all three to restore
  // the process.
  FPreviousBoxes = SetMsgBoxPresenter(FBoxes);
  FPreviousClipboard = qn::SetClipboard(FClipboard);
  FPreviousLauncher = qn::SetLauncher(std::make_shared<qn::TDesktopLauncher>(
      [this](const QString& program, const QStringList& args) {
        // The lock lets a program be started from another thread. Returning true reports a
        // successful start although nothing runs.
        std::lock_guard<std::mutex> g(FLock);
        FStarted.push_back({program, args});
        return true;
      },
      QStringList{QStringLiteral("xdg-open")}));
  qApp->installEventFilter(this);
}

ScriptedUi::~ScriptedUi() {
  // The filter goes first, so no event is handled while the rest is put back. Queued calls still
  // pending are dropped with this QObject, their context.
  qApp->removeEventFilter(this);
  qn::SetLauncher(FPreviousLauncher);
  qn::SetClipboard(FPreviousClipboard);
  SetMsgBoxPresenter(FPreviousBoxes);
}

void ScriptedUi::AnswerBox(int answerId) { FBoxes->Answer({answerId}); }
QList<TScriptedMsgBox> ScriptedUi::Boxes() const { return FBoxes->Shown(); }

int ScriptedUi::AnswerFileDialog(const QString& path) {
  // Ids count from 1 and only file answers get one. The other kinds keep 0, so an id returned here
  // does not match them.
  FAnswers.push_back({Answer::File, {}, path, {}, ++FLastAnswerId});
  return FLastAnswerId;
}

bool ScriptedUi::Withdraw(int answerId) {
  for (auto it = FAnswers.begin(); it != FAnswers.end(); ++it)
    if (it->id == answerId) {
      FAnswers.erase(it);
      return true;
    }
  return false;
}
void ScriptedUi::AnswerInput(const QString& text) { FAnswers.push_back({Answer::Input, {}, text, {}}); }

void ScriptedUi::AnswerDialog(const QString& objectName, std::function<void(QDialog*)> answer) {
  FAnswers.push_back({Answer::Named, objectName, {}, std::move(answer)});
}

void ScriptedUi::AnswerDialogButton(const QString& objectName, const QString& buttonText) {
  // The empty function is what makes dialogShown press the button named by the text.
  FAnswers.push_back({Answer::Named, objectName, buttonText, {}});
}

std::vector<ScriptedUi::Shown> ScriptedUi::ShownItems() const {
  // The copy is made under the lock, so a caller can walk it while another thread adds more.
  std::lock_guard<std::mutex> g(FLock);
  return FShown;
}

std::vector<ScriptedUi::Started> ScriptedUi::StartedPrograms() const {
  std::lock_guard<std::mutex> g(FLock);
  return FStarted;
}

QStringList ScriptedUi::ClipboardTexts() const { return FClipboard->Texts(); }

void ScriptedUi::record(const QString& kind, const QString& text) {
  std::lock_guard<std::mutex> g(FLock);
  FShown.push_back({kind, text});
}

// Takes the oldest answer that fits and leaves the others in order. With an input "a" and the
// files "x" and "y" queued, a file dialog gets "x"; "a" and "y" stay.
bool ScriptedUi::takeAnswer(Answer::Kind kind, const QString& objectName, Answer* out) {
  for (auto it = FAnswers.begin(); it != FAnswers.end(); ++it) {
    if (it->kind != kind) continue;
    // A named answer matches its dialog's objectName (an empty name any).
    if (kind == Answer::Named && !it->objectName.isEmpty() && it->objectName != objectName) continue;
    *out = std::move(*it);
    FAnswers.erase(it);
    return true;
  }
  return false;
}

void ScriptedUi::SnapshotNext(const QString& objectName, const QString& path) {
  FSnapshots.push_back({objectName, path, {}, false});
}

// Returns false on every path: the filter only watches, and the widget still gets its event.
bool ScriptedUi::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !FSnapshots.empty() && watched->isWidgetType()) snapshotPainted(watched);
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  // A window to be pictured is not answered as well; otherwise a dialog without an answer would be
  // rejected before its picture is taken.
  if (snapshotShown(static_cast<QWidget*>(watched))) return false;
  if (auto* toast = qobject_cast<TZuNotificationWindow*>(watched)) {
    record(QStringLiteral("toast"), toast->MsgLabel() ? toast->MsgLabel()->text() : QString());
    return false;
  }
  const QVariant popupKind = watched->property("qnPopupKind");
  if (popupKind.isValid()) {
    record(popupKind.toString(), watched->property("qnPopupText").toString());
    return false;
  }
  auto* dialog = qobject_cast<QDialog*>(watched);
  // A dialog that is not modal is neither answered nor counted.
  if (dialog && dialog->isModal()) dialogShown(dialog);
  return false;
}

namespace {

// Both texts go through StripMnemonic before they are compared. Hidden and disabled buttons are
// passed over, as a user could not press them.
bool PressButton(QDialog* dialog, const QString& text) {
  const QString wanted = addin::StripMnemonic(text);
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && addin::StripMnemonic(b->text()) == wanted) {
      b->click();
      // The search ends here because the click may have closed or even destroyed the dialog.
      return true;
    }
  return false;
}

}  // namespace

// The answer is given from the dialog's own loop, once it runs.
void ScriptedUi::dialogShown(QDialog* dialog) {
  ++FDialogsShown;
  Answer answer;
  bool found = false;
  // The answer is taken now, not in the queued call, so dialogs get their answers in the order
  // they show. File and input dialogs are told by class before the name is tried, as they are
  // QDialogs too.
  if (qobject_cast<QFileDialog*>(dialog)) found = takeAnswer(Answer::File, {}, &answer);
  else if (qobject_cast<QInputDialog*>(dialog)) found = takeAnswer(Answer::Input, {}, &answer);
  else found = takeAnswer(Answer::Named, dialog->objectName(), &answer);
  const QString title = dialog->windowTitle().isEmpty() ? dialog->objectName() : dialog->windowTitle();
  QPointer<QDialog> d(dialog);
  QMetaObject::invokeMethod(
      this,
      [this, d, found, answer = std::move(answer), title] {
        // The dialog may be destroyed before this call runs; the pointer is null then, and the
        // answer taken for it stays used.
        if (!d) return;
        if (!found) {
          FUnanswered << title;
          // Called while the dialog is still open, before it is rejected.
          if (OnUnanswered) OnUnanswered(title);
          d->reject();
          return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(d.data())) {
          if (answer.text.isEmpty()) return files->reject();
          files->selectFile(answer.text);
          // Typed in whole, as a user types a path: selectFile alone makes a
          // path in a missing folder relative to the dialog's folder.
          if (auto* typed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) typed->setText(answer.text);
          // QFileDialog's accept is protected; it can be called through QDialog and, being
          // virtual, still checks the path.
          static_cast<QDialog*>(files)->accept();  // the dialog's own accept, as its button
          // A dialog that refused the path stays open and would wait for a
          // user: it is rejected and counts as unanswered.
          if (d && d->isVisible()) {
            FUnanswered << QStringLiteral("%1 (refused %2)").arg(title, answer.text);
            if (OnUnanswered) OnUnanswered(title);
            d->reject();
          }
          return;
        }
        if (auto* input = qobject_cast<QInputDialog*>(d.data())) {
          input->setTextValue(answer.text);
          return input->accept();
        }
        // A queued function has to end the dialog itself, since nothing closes it afterwards.
        if (answer.function) return answer.function(d.data());
        if (!PressButton(d.data(), answer.text)) {
          FUnanswered << QStringLiteral("%1 (no button \"%2\")").arg(title, answer.text);
          if (OnUnanswered) OnUnanswered(title);
          d->reject();
        }
      },
      Qt::QueuedConnection);
}

// A window waited for: once shown it is taken on its first paint.
bool ScriptedUi::snapshotShown(QWidget* widget) {
  for (Snapshot& snap : FSnapshots)
    if (!snap.window && widget->isWindow() && widget->objectName() == snap.objectName) {
      snap.window = widget;
      return true;
    }
  return false;
}

// After the paint that made the picture: saved, then closed as Esc closes
// it (a dialog rejected, a menu hidden).
void ScriptedUi::snapshotPainted(QObject* watched) {
  for (auto it = FSnapshots.begin(); it != FSnapshots.end(); ++it) {
    if (!it->window || it->window.data() != watched || it->taking) continue;
    // A window can paint again before the queued call runs; the mark keeps a second picture from
    // being queued.
    it->taking = true;
    QMetaObject::invokeMethod(
        this,
        [this, window = it->window] {
          // The entry is looked up anew, as the list may have changed since the call was queued.
          for (auto s = FSnapshots.begin(); s != FSnapshots.end(); ++s) {
            if (s->window != window) continue;
            const Snapshot snap = *s;
            // Copied and removed before the picture is taken, because grab and the closing below
            // cause further events that come back to this filter.
            FSnapshots.erase(s);
            if (!window) return;
            const QImage image = window->grab().toImage();
            const bool saved = !image.isNull() && image.save(snap.path);
            // The size is in device pixels: at a scale of 2, a window of 400 by 300 is recorded as
            // 800x600. A failed save is recorded too, and the window closes all the same.
            record(QStringLiteral("snapshot"), saved ? QStringLiteral("%1 %2 %3x%4")
                                                           .arg(snap.objectName, snap.path)
                                                           .arg(image.width())
                                                           .arg(image.height())
                                                     : QStringLiteral("%1 not written to %2").arg(snap.objectName, snap.path));
            if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
            else window->close();
            return;
          }
        },
        Qt::QueuedConnection);
    return;
  }
}

}  // namespace host
