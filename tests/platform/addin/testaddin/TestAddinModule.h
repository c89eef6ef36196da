// A small add-in on the framework, for tests of the framework and of the
// host: three pane kinds (left, right, a 28 px top one), a ribbon tab, a
// command-bar popup and a shortcut. The right pane holds a small form
// ("frmTest": a button with a drop-down menu, a plain, a hidden and a
// disabled button, a two-level virtual tree and an action bound to
// Ctrl+Alt+T), the others nothing. It writes every event with its
// arguments to the lifecycle trace ("ta:..."). Values under HKCU
// "Software\Quillnest\TestAddin" switch its behaviour:
//   ThrowIn (string)   the handler named there throws once (the value is
//                      consumed): OnConnection, Click, Shortcut, Timer,
//                      Message, PaneCreate, CloseButton, or a Word event name
//   CancelClose, CancelSave, VetoClose (DWORD 1)
//   CloseLater (DWORD 1)    a close is refused and carried out by the add-in
//                           from a message it posted, as a project's working
//                           document closes with its project
//   CloseToStrip (DWORD 1)  a pane's close button hides its region to the
//                           restore strip, the pane staying visible
#pragma once

#include "AddinModule.h"
#include "TaskPane.h"
#include "WindowMessages.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

namespace testaddin {

inline constexpr int kLeft = 0, kRight = 1, kTop = 2;
inline constexpr uint32_t kMsgTrace = addin::WM_USER + 1;  // traces its arguments

// The switch key and the one-shot throw it drives.
QString SwitchKey();
void ThrowIfAsked(const QString& handler);
bool SwitchOn(const QString& name);
// What tests set: a DWORD switch, and the handler to throw in once.
void SetSwitch(const QString& name, int value);
void ThrowOnceIn(const QString& handler);
// The add-in's own lines of the lifecycle trace, "ta:" dropped.
QStringList TraceLines();

class TestAddinModule : public addin::AddinModule {
  Q_OBJECT
public:
  TestAddinModule();

  // A 250 ms window timer, created at initialisation, off until enabled.
  QPointer<addin::WindowTimer> Poll;

private:
  void closeLater(const word::DocumentPtr& d);
  QSet<const void*> FClosingLater;

protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnAddInInitialize() override;
  void OnAddInStartupComplete() override;
  void OnAddInBeginShutdown() override;
  void OnAddInFinalize() override;
};

class TestPane : public addin::TaskPane {
  Q_OBJECT
public:
  explicit TestPane(QString className);

protected:
  void OnCreate() override;
  void OnShow() override;
  void OnADXAfterShow() override;
  void OnActivate() override;
  void OnEnter() override;
  void OnExit() override;
  void OnADXCloseButtonClick(bool& closeForm) override;
  void OnClose() override;
  void OnDestroy() override;
  bool WindowMessage(uint32_t msg, intptr_t wParam, const addin::MessageArg& lParam) override;

private:
  void trace(const QString& what) const;
  void buildForm();
  QString FClass;
};

// The three pane classes "TTestLeft", "TTestRight", "TTestTop".
void RegisterPaneClasses(const void* libraryTag);

}  // namespace testaddin
