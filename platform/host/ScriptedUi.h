// The user a test or a script stands in for: what the host and its add-ins
// show is answered from queues and recorded, never waited on.
//   - message boxes: a scripted presenter (queued answers; every box kept);
//   - the clipboard: a recording one;
//   - the shell: a desktop launcher whose program starter records instead of
//     starting (documents still take the word processor's route);
//   - toasts and desktop alerts: recorded when they show;
//   - modal dialogs: answered when they show: a file dialog with the next
//     queued path (an empty one cancels it), an input dialog with the next
//     queued text, any other dialog by its objectName with a queued function
//     or the text of the button to press. A modal dialog nobody answered is
//     recorded with its title and rejected, so nothing ever hangs on it; so
//     is a file dialog that refused its queued path and stayed open;
//   - snapshots: the next window (a dialog, a popup menu) of an objectName
//     is pictured once painted, then closed as Esc closes it.
// Installing makes these the process's; the destructor puts back what was
// there before.
#pragma once

#include "ZuScriptedMsgBoxPresenterU.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QDialog;
class QWidget;
namespace qn {
class IClipboard;
class ILauncher;
class TRecordingClipboard;
}  // namespace qn

namespace host {

class ScriptedUi : public QObject {
  Q_OBJECT
public:
  // What the user saw, in order: "box", "toast" or an alert's kind
  // ("alert-info", ...), with its text.
  struct Shown {
    QString kind;
    QString text;
  };
  struct Started {
    QString program;
    QStringList args;
  };

  ScriptedUi();
  ~ScriptedUi() override;

  // Message boxes.
  void AnswerBox(int answerId);
  QList<TScriptedMsgBox> Boxes() const;
  const std::shared_ptr<TScriptedMsgBoxPresenter>& Presenter() const { return FBoxes; }

  // Dialogs.
  // Queues the path for the next file dialog (empty: cancel); the answer's
  // id, for Withdraw.
  int AnswerFileDialog(const QString& path);
  // Takes back an answer no dialog used (a command that showed no dialog
  // must not leave its answer to the next one); false when it was used.
  bool Withdraw(int answerId);
  void AnswerInput(const QString& text);
  void AnswerDialog(const QString& objectName, std::function<void(QDialog*)> answer);
  void AnswerDialogButton(const QString& objectName, const QString& buttonText);
  // Titles of modal dialogs nobody answered (each was rejected).
  QStringList Unanswered() const { return FUnanswered; }
  // Told at once when a modal dialog shows that nobody answers.
  std::function<void(const QString& title)> OnUnanswered;
  int DialogsShown() const { return FDialogsShown; }
  // The next window of that objectName to show is saved to path as a PNG
  // once painted (recorded as "snapshot", "NAME PATH WxH") and closed.
  void SnapshotNext(const QString& objectName, const QString& path);

  // Everything shown, and what the shell was asked to start.
  std::vector<Shown> ShownItems() const;
  std::vector<Started> StartedPrograms() const;
  QStringList ClipboardTexts() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class BoxPresenter;
  struct Answer {
    enum Kind { File, Input, Named } kind;
    QString objectName;
    QString text;
    std::function<void(QDialog*)> function;
    int id = 0;
  };
  struct Snapshot {
    QString objectName;
    QString path;
    QPointer<QWidget> window;
    bool taking = false;
  };
  void record(const QString& kind, const QString& text);
  void dialogShown(QDialog* dialog);
  bool snapshotShown(QWidget* widget);
  void snapshotPainted(QObject* watched);
  bool takeAnswer(Answer::Kind kind, const QString& objectName, Answer* out);

  std::shared_ptr<TScriptedMsgBoxPresenter> FBoxes;
  std::shared_ptr<qn::TRecordingClipboard> FClipboard;
  std::shared_ptr<IMsgBoxPresenter> FPreviousBoxes;
  std::shared_ptr<qn::IClipboard> FPreviousClipboard;
  std::shared_ptr<qn::ILauncher> FPreviousLauncher;

  mutable std::mutex FLock;  // what other threads may add to
  std::vector<Shown> FShown;
  std::vector<Started> FStarted;

  std::deque<Answer> FAnswers;
  int FLastAnswerId = 0;
  QStringList FUnanswered;
  int FDialogsShown = 0;
  std::vector<Snapshot> FSnapshots;
};

}  // namespace host
