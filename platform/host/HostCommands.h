// The host's File commands, each raising Word's events in Word's order:
// New and Open add a document (its frame, then WindowActivate,
// DocumentChange, NewDocument or DocumentOpen); Save and Save As go
// through DocumentBeforeSave before any dialog; Close asks
// DocumentBeforeClose before the save prompt. Dialogs are Qt's own
// (not native) and the prompt a message box through the presenter, so
// tests and the scripted mode can answer them. A refusal by Word shows in
// the status bar; nothing throws out of a command.
#pragma once

#include "WordApi.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace host {

class HostCommands {
public:
  explicit HostCommands(word::ApplicationPtr app);

  std::function<void(const QString&)> OnMessage;
  // File > Exit: the application's quit.
  std::function<void()> OnExit;
  // The parent of dialogs (the active frame).
  std::function<QWidget*()> DialogParent;

  word::DocumentPtr New();
  // The open dialog; nullptr when cancelled or refused.
  word::DocumentPtr Open();
  // A file given by path (command line, shell route); an open one is only
  // activated.
  word::DocumentPtr OpenFile(const QString& path);
  bool Save(const word::DocumentPtr& doc);
  bool SaveAs(const word::DocumentPtr& doc);
  bool Close(const word::DocumentPtr& doc);
  // Close, and what a refused close set going: an add-in may refuse a
  // close and close the document itself from a message it posted (a
  // project's working document closes with its project). True when the
  // document is closed, at once or by the events posted meanwhile; false
  // when it stays open (its close was cancelled). Quit closes every
  // document this way.
  bool CloseAndFollow(const word::DocumentPtr& doc);
  // The second half of that, after a close that returned false (the
  // scripted mode's close runs the user's close first).
  static bool ClosedByFollowUp(const word::DocumentPtr& doc);
  void Exit();

  // What Save As and the close prompt ask the user.
  std::optional<QString> AskSaveTarget(const word::DocumentPtr& doc);
  word::SavePrompt AskSaveChanges(const word::DocumentPtr& doc);

  static QString SavePromptText(const QString& name);

private:
  // Runs a command; WordError and other faults become a status message.
  template <class F>
  auto run(const char* what, F&& f) -> decltype(f());

  word::ApplicationPtr FApp;
};

}  // namespace host
