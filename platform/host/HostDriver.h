// The host in process, driven as a user would drive it: every user-level
// call goes the way of the menu command, the key or the mouse click (the
// frame's actions, real key events to the active frame, clicks on the drawn
// widgets), so the add-in sees what it would see under Word. Tests and the
// scripted mode stand on it.
//
// One QApplication per program: the first driver makes one when there is
// none, and it stays. Each driver has its own host (and so its own Word
// application) and its own platform root (a fresh temporary folder unless
// one is given). What a driver makes process-wide it puts back when it goes:
// the platform root, the timer service and clock, the Word process
// instance, the document route of the shell, and the scripted user's
// presenter, clipboard and launcher; the temporary root is removed. A host
// still running then is shut down without prompts.
#pragma once

#include "PaneTypes.h"
#include "WordFwd.h"
#include "shell/Launcher.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;
namespace addin {
class Control;
class TaskPane;
}  // namespace addin
namespace qn { class TScopedManualTimers; }

namespace host {

class FrameWindow;
class HostApp;
class ScriptedUi;

struct ControlState {
  bool exists = false;
  bool drawn = false;  // shown in the active frame's ribbon or menu
  bool enabled = false;
  bool visible = false;
  bool offered = false;  // the add-in handles its click
};

// How far a user could reach a control or widget named by a path.
enum class Reach {
  Done,      // reached (and clicked, where clicking was asked)
  Missing,   // no such control or widget
  Hidden,    // it exists but is not shown
  Disabled,  // shown, but not enabled
};

struct PaneState {
  bool exists = false;
  // Its region is shown with the pane's own widget drawn in it (a pane
  // minimized to its bar, hidden to its restore strip or closed is not).
  bool visible = false;
  bool active = false;
  addin::RegionState region = addin::RegionState::Normal;
  QString caption;
  QRect geometry;  // the region in the frame
  int highlights = 0;
};

class HostDriver {
public:
  struct Options {
    QString wordVersion = QStringLiteral("16.0");
    bool startupDocument = true;
    bool manualClock = true;
    bool scriptedUi = true;
    QString root;  // QN_PLATFORM_ROOT for the driver's life; empty: a fresh temporary folder
    QStringList files;  // opened at start, as on the command line
    QString regsvrProgram;  // empty: qn-regsvr32 beside this program, else on PATH
  };

  HostDriver();
  explicit HostDriver(Options options);
  ~HostDriver();
  HostDriver(const HostDriver&) = delete;
  HostDriver& operator=(const HostDriver&) = delete;

  // ---- set-up and life
  // The real qn-regsvr32 as a child process on lib; its exit code. With
  // perUserIni the INI beside the library first asks for the current
  // user's registration.
  int RunRegsvr(const QString& lib, bool unregister = false, bool perUserIni = false);
  bool Start();
  // False when a document refused to close (the host runs on).
  bool Quit();
  bool Running() const;
  word::ApplicationPtr App() const;
  HostApp& Host() const;
  QString Root() const { return FRoot; }

  // ---- documents (the active one where a call takes none)
  word::DocumentPtr ActiveDocument() const;
  word::DocumentPtr FindDocument(const QString& name) const;
  word::DocumentPtr NewDocument();
  word::DocumentPtr Open(const QString& path);  // File > Open, the dialog answered with path
  // The shell's "open" verb on path; true when the shell took it (the
  // document follows on a later loop pass).
  bool ShellOpen(const QString& path);
  bool Activate(const word::DocumentPtr& doc);
  bool UserSave(const word::DocumentPtr& doc);
  bool UserSaveAs(const word::DocumentPtr& doc, const QString& path);
  // True when the close itself closed the document; what it started (a
  // message an add-in posted that closes it later) runs after that answer.
  bool UserClose(const word::DocumentPtr& doc);

  // ---- editing
  void TypeText(const word::DocumentPtr& doc, const QString& text);  // "\n" is Enter
  void Select(const word::DocumentPtr& doc, int start, int end);
  bool SetStyle(const word::DocumentPtr& doc, const QString& styleName);
  void ToggleBold(const word::DocumentPtr& doc);
  QString EditorText(const word::DocumentPtr& doc) const;

  // ---- the add-ins' controls: an id or a caption path ("Quillnest/Panes/Toggle &Left Pane");
  // an item of a menu on the ribbon is clicked through its menu's button
  ControlState Control(const QString& idOrCaptionPath) const;
  bool Click(const QString& idOrCaptionPath);  // false when there is nothing drawn to click
  // What a user can click, by path: an add-in's control (an id or caption
  // path, through its drawing), else a widget by its objectName path in the
  // active window (its task panes: "frmPrjMgr/btnMenu") or in a dialog that
  // shows (its objectName first). A menu the click drops down is read
  // (LastMenu()) and closed again, as a user looking at it would.
  Reach ClickPath(const QString& path);
  // The widget a path names (as ClickPath finds it) and how far it can be
  // reached; out may be null.
  Reach Locate(const QString& objectNamePath, QWidget** out = nullptr) const;
  // The items ("&" dropped) of the menu the last click dropped down; empty
  // when it dropped none.
  QStringList LastMenu() const { return FLastMenu; }
  bool PressShortcut(const QString& keys);       // "Ctrl+Alt+F12", Office names accepted
  // True when an add-in binds the keys: its declared shortcuts, or an
  // action or shortcut of a task pane (or of a form in it) shown in the
  // active window.
  bool ShortcutOffered(const QString& keys) const;

  // ---- panes: kind by index ("0") or by pane class name
  PaneState Pane(const word::DocumentPtr& doc, const QString& kind) const;
  addin::TaskPane* PaneWidget(const word::DocumentPtr& doc, const QString& kind) const;
  bool ClickPaneClose(const word::DocumentPtr& doc, const QString& kind);
  bool ClickPaneRestore(const word::DocumentPtr& doc, const QString& kind);

  // ---- widgets: a path of objectNames inside the document's frame ("PrjMgr/treeOutline")
  QWidget* FindWidget(const word::DocumentPtr& doc, const QString& objectNamePath) const;
  // Clicks the item reached by the path of texts (one per tree level, the
  // levels above opened on the way) in a QAbstractItemView, the project
  // outline's virtual tree included; false when the view or an item is
  // missing.
  bool SelectItem(const word::DocumentPtr& doc, const QString& viewPath, const QStringList& texts);
  // A left click in the middle of the widget; false when it is missing, not
  // shown or not enabled.
  bool ClickWidget(const word::DocumentPtr& doc, const QString& objectNamePath);
  // Gives the widget the focus and types the text into it ("\n" is Enter).
  bool TypeInto(const word::DocumentPtr& doc, const QString& objectNamePath, const QString& text);
  // Clicks the button that drops down a menu and chooses the item reached
  // by the captions (one per submenu level, "&" optional) from the menu as
  // it shows. False when the menu did not show or an item was missing or
  // disabled (the menu is then closed).
  bool ChooseMenuItem(const word::DocumentPtr& doc, const QString& buttonPath, const QStringList& captions);

  // ---- time and events
  void Advance(qint64 ms);
  // Processes events and moves the manual clock in 10 ms steps (1 ms of
  // real time each, for worker threads) until pred holds; at most
  // maxVirtualMs of clock time and 30 s of real time.
  bool WaitUntil(const std::function<bool()>& pred, qint64 maxVirtualMs = 5000);
  void ProcessEvents();

  // ---- observation
  ScriptedUi& Ui() const;  // only with Options::scriptedUi
  bool HasUi() const { return FUi != nullptr; }
  QStringList Trace() const;
  QImage Screenshot(const word::DocumentPtr& doc) const;
  FrameWindow* Frame(const word::DocumentPtr& doc) const;

  // The application made for drivers when the program had none.
  static void EnsureApplication();

private:
  addin::Control* findControl(const QString& idOrCaptionPath) const;
  Reach clickControl(addin::Control* control);
  Reach clickWidget(QWidget* widget);
  // Clicks the button and chooses the item reached by the captions from the
  // menu it drops down; false when an item was missing or disabled.
  bool chooseFromMenu(QWidget* button, const QStringList& captions);
  QWidget* drawnControl(addin::Control* control, FrameWindow* frame) const;
  FrameWindow* activeFrame() const;
  bool focusFrame(FrameWindow* frame);
  // justAfter runs right after the action, before the events it queued.
  bool trigger(const word::DocumentPtr& doc, const QString& hostAction,
               const std::function<void()>& justAfter = {});
  void typeKeys(QWidget* target, const QString& text);

  Options FOptions;
  QString FRoot;
  QByteArray FPreviousRoot;
  bool FHadRoot = false;
  bool FTraceWasOn = false;
  std::unique_ptr<QTemporaryDir> FTempRoot;
  std::unique_ptr<qn::TScopedManualTimers> FTimers;
  std::unique_ptr<ScriptedUi> FUi;
  std::unique_ptr<HostApp> FHost;
  word::ApplicationPtr FPreviousInstance;
  qn::TDocumentOpenRoute FPreviousRoute;
  QStringList FLastMenu;
};

}  // namespace host
