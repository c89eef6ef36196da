/*
 * Drives a complete host inside the current process through the same actions, keys and clicks a
 * user would produce, and reports what that user would see. The constructor saves the process-wide
 * state and sets up the root, clock and scripted user; Start then builds the HostApp, and the
 * destructor undoes it all. Most user calls find a frame, bring it to the front, act on it and
 * then run ProcessEvents, so results are read after the queued work has settled. Dialog answers
 * must be queued before the action that opens the dialog, since the dialog runs inside that
 * action. Controls are looked up in the add-ins' own trees first and then matched to what the
 * active frame draws.
 */
#include "HostDriver.h"

#include "AddinModule.h"
#include "Control.h"
#include "DocumentView.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "FrameWindow.h"
#include "HostApp.h"
#include "HostCommands.h"
#include "HostSiteImpl.h"
#include "KeyboardShortcut.h"
#include "RegionWidget.h"
#include "RibbonPage.h"
#include "ScriptedUi.h"
#include "TaskPane.h"
#include "Trace.h"
#include "WordApi.h"
#include "clock/TimerService.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest/QTest>

namespace host {

namespace {
// One turn of WaitUntil: the manual clock moves by this much, or the thread sleeps this long when
// real timers run.
constexpr qint64 kStepMs = 10;
constexpr int kRealBoundMs = 30000;
}  // namespace

void HostDriver::EnsureApplication() {
  // A program that already has an application keeps it, and the foundation set-up below is then
  // skipped as well.
  if (QCoreApplication::instance()) return;
  // QApplication keeps a reference to argc and uses argv for its whole life, so both must be
  // static like the application itself.
  static int argc = 1;
  static char name[] = "qn-host-driver";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // kept for the program's life
  Q_UNUSED(app);
  if (!Foundation::IsInitialized()) Foundation::Init();
  FoundationUi::Init();
}

HostDriver::HostDriver() : HostDriver(Options()) {}

HostDriver::HostDriver(Options options) : FOptions(std::move(options)) {
  EnsureApplication();
  // qgetenv gives an empty value both for an unset variable and for an empty one; the flag lets
  // the destructor tell them apart.
  FHadRoot = qEnvironmentVariableIsSet("QN_PLATFORM_ROOT");
  FPreviousRoot = qgetenv("QN_PLATFORM_ROOT");
  FRoot = FOptions.root;
  if (FRoot.isEmpty()) {
    FTempRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qn-host-XXXXXX"));
    FRoot = FTempRoot->path();
  }
  // A root given in the options may not exist yet.
  QDir().mkpath(FRoot);
  // Set before Start creates the host, so the host runs with this driver's root.
  qputenv("QN_PLATFORM_ROOT", FRoot.toUtf8());
  FTraceWasOn = com::Trace::Enabled();
  com::Trace::Enable(true);
  if (FOptions.manualClock) FTimers = std::make_unique<qn::TScopedManualTimers>();
  if (FOptions.scriptedUi) FUi = std::make_unique<ScriptedUi>();
  // Taken here because starting a host replaces the process instance; the destructor puts both
  // values back.
  FPreviousInstance = word::Application::ProcessInstance();
  FPreviousRoute = qn::DocumentOpenRoute();
}

HostDriver::~HostDriver() {
  // The host goes first, while its clock, scripted user and root folder still exist, and the
  // events its shutdown queued are run before any of them is taken away. The temporary folder goes
  // last.
  FHost.reset();  // forced when still running
  ProcessEvents();
  word::Application::SetProcessInstance(FPreviousInstance);
  qn::SetDocumentOpenRoute(FPreviousRoute);
  FUi.reset();
  FTimers.reset();
  com::Trace::Enable(FTraceWasOn);
  if (FHadRoot) qputenv("QN_PLATFORM_ROOT", FPreviousRoot);
  else qunsetenv("QN_PLATFORM_ROOT");
  FTempRoot.reset();  // removes the folder
}

// ---------------------------------------------------------------- set-up and life

int HostDriver::RunRegsvr(const QString& lib, bool unregister, bool perUserIni) {
  if (perUserIni) {
    const QFileInfo fi(lib);
    // The INI takes the library's name with the last suffix replaced: "lib/My.Addin.dll" gives
    // "lib/My.Addin.ini". An existing file of that name is overwritten.
    QFile ini(fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    ini.write("[CONFIG]\nPRIVILEGES=USER\n");
  }
  QString program = FOptions.regsvrProgram;
  // The program named in the options wins, then the one beside this executable, then one found on
  // PATH. When none is found the result is -1, as it is for a time-out or a crash.
  if (program.isEmpty()) {
    program = QCoreApplication::applicationDirPath() + QStringLiteral("/qn-regsvr32");
    if (!QFileInfo(program).isExecutable()) program = QStandardPaths::findExecutable(QStringLiteral("qn-regsvr32"));
  }
  if (program.isEmpty()) return -1;
  QStringList args{QStringLiteral("/s")};
  if (unregister) args << QStringLiteral("/u");
  args << lib;
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  // After a minute, or when the program did not start, the child is killed and waited for, so that
  // no process outlives the call.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool HostDriver::Start() {
  // A second call while the host runs changes nothing. After a quit, a new HostApp replaces the
  // old one.
  if (FHost && FHost->Running()) return true;
  HostOptions o;
  o.wordVersion = FOptions.wordVersion;
  // Files to open take the place of the blank start-up document, even when the options ask for
  // both.
  o.startupDocument = FOptions.startupDocument && FOptions.files.isEmpty();
  o.files = FOptions.files;
  // Closing the last window leaves the host to the driver's Quit.
  o.quitWhenLastWindowCloses = false;
  FHost = std::make_unique<HostApp>(o);
  FHost->Start();
  // Work that start-up posted runs before the caller sees the host.
  ProcessEvents();
  return FHost->Running();
}

bool HostDriver::Quit() {
  // Having nothing to quit counts as success.
  if (!FHost || !FHost->Running()) return true;
  const bool done = FHost->Quit();
  ProcessEvents();
  return done;
}

bool HostDriver::Running() const { return FHost && FHost->Running(); }
word::ApplicationPtr HostDriver::App() const { return FHost ? FHost->App() : nullptr; }

HostApp& HostDriver::Host() const {
  Q_ASSERT(FHost);
  return *FHost;
}

// ---------------------------------------------------------------- documents

word::DocumentPtr HostDriver::ActiveDocument() const {
  if (!Running()) return nullptr;
  try {
    // The count is asked first, so having no document gives null without relying on an exception.
    return App()->Documents()->Count() > 0 ? App()->ActiveDocument() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

word::DocumentPtr HostDriver::FindDocument(const QString& name) const {
  if (!Running()) return nullptr;
  auto docs = App()->Documents();
  // Word's collections count from 1. The short name matches in any case, the full name only
  // exactly, and the first match wins.
  for (int i = 1; i <= docs->Count(); ++i) {
    auto d = docs->Item(i);
    if (d->Name().compare(name, Qt::CaseInsensitive) == 0 || d->FullName() == name) return d;
  }
  return nullptr;
}

FrameWindow* HostDriver::Frame(const word::DocumentPtr& doc) const {
  return doc && FHost && Running() ? FHost->Site().FrameFor(doc) : nullptr;
}

FrameWindow* HostDriver::activeFrame() const {
  if (!Running()) return nullptr;
  if (FrameWindow* f = FHost->Site().ActiveFrame()) return f;
  // When the site has no active frame, the frame of Word's active document stands in.
  return Frame(ActiveDocument());
}

bool HostDriver::focusFrame(FrameWindow* frame) {
  if (!frame) return false;
  frame->BringToFront();
  QApplication::setActiveWindow(frame);
  // The activation has to reach its handlers before a key or click follows.
  ProcessEvents();
  return true;
}

// A host command as the user gives it: the frame's own action (the one the
// ribbon, the menu and the key run).
bool HostDriver::trigger(const word::DocumentPtr& doc, const QString& hostAction,
                         const std::function<void()>& justAfter) {
  // No document means the active frame. A document that has no frame makes the call fail; it does
  // not fall back to another window.
  FrameWindow* f = doc ? Frame(doc) : activeFrame();
  if (!f && !doc && Running()) {
    // No window left: Word's own window still offers New and Open.
    if (hostAction == QLatin1String("New")) FHost->Commands().New();
    else if (hostAction == QLatin1String("Open")) FHost->Commands().Open();
    else return false;
    ProcessEvents();
    return true;
  }
  if (!f || !f->HostAction(hostAction)) return false;
  focusFrame(f);
  f->HostAction(hostAction)->trigger();
  // Runs before the queued events, so the caller can tell what the action did by itself from what
  // it set going.
  if (justAfter) justAfter();
  ProcessEvents();
  return true;
}

word::DocumentPtr HostDriver::NewDocument() {
  const int before = Running() ? App()->Documents()->Count() : 0;
  if (!trigger(nullptr, QStringLiteral("New"))) return nullptr;
  // A refused New leaves the count as it was, and the document that was already active must not be
  // returned as the new one.
  return App()->Documents()->Count() > before ? App()->ActiveDocument() : nullptr;
}

word::DocumentPtr HostDriver::Open(const QString& path) {
  // Without the scripted user nobody would answer the dialog, and its modal loop would block the
  // call.
  if (!FUi) return nullptr;
  // Queued first because the dialog opens and closes inside trigger. Withdraw then takes back an
  // answer no dialog used, which would otherwise meet a later one.
  const int answer = FUi->AnswerFileDialog(QFileInfo(path).absoluteFilePath());
  const bool triggered = trigger(nullptr, QStringLiteral("Open"));
  FUi->Withdraw(answer);
  // The lookup goes by full path, so another document that happens to be active is not mistaken
  // for this one.
  return triggered ? FindDocument(QFileInfo(path).absoluteFilePath()) : nullptr;
}

// The launcher's result follows the ShellExecute convention, in which values above 32 mean
// success.
bool HostDriver::ShellOpen(const QString& path) { return qn::Launcher()->Open(path) > 32; }

bool HostDriver::Activate(const word::DocumentPtr& doc) {
  FrameWindow* f = Frame(doc);
  if (!f) return false;
  focusFrame(f);
  return ActiveDocument() == doc;
}

bool HostDriver::UserSave(const word::DocumentPtr& doc) {
  // IsClosed is tested before Saved, because handlers may have closed the document while the
  // events ran.
  return trigger(doc, QStringLiteral("Save")) && !doc->IsClosed() && doc->Saved();
}

bool HostDriver::UserSaveAs(const word::DocumentPtr& doc, const QString& path) {
  if (!FUi) return false;
  const QString target = QFileInfo(path).absoluteFilePath();
  // An add-in may refuse Save As before its dialog shows: the answer is
  // then taken back, not left to the next dialog.
  const int answer = FUi->AnswerFileDialog(target);
  const bool triggered = trigger(doc, QStringLiteral("SaveAs"));
  FUi->Withdraw(answer);
  // A document that was already saved still reports Saved after a cancelled dialog, so its new
  // full name is compared with the target too.
  return triggered && !doc->IsClosed() && doc->Saved() && QFileInfo(doc->FullName()).absoluteFilePath() == target;
}

bool HostDriver::UserClose(const word::DocumentPtr& doc) {
  bool closed = false;
  // The state is captured straight after the action. If an add-in refuses the close and closes the
  // document from a posted message, the answer is false although the document is closed by the
  // time this returns.
  return trigger(doc, QStringLiteral("Close"), [&] { closed = doc->IsClosed(); }) && closed;
}

// ---------------------------------------------------------------- editing

void HostDriver::TypeText(const word::DocumentPtr& doc, const QString& text) {
  FrameWindow* f = Frame(doc);
  if (!f) return;
  focusFrame(f);
  DocumentView* editor = f->Editor();
  editor->setFocus();
  typeKeys(editor, text);
}

void HostDriver::typeKeys(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    // Either line-end character presses Return once: "ab\n" sends A, B and Return, while a "\r\n"
    // pair would press it twice.
    if (c == u'\n' || c == u'\r') QTest::keyClick(target, Qt::Key_Return);
    else QTest::keyClicks(target, QString(c));
  }
  ProcessEvents();
}

void HostDriver::Select(const word::DocumentPtr& doc, int start, int end) {
  FrameWindow* f = Frame(doc);
  if (!f) return;
  focusFrame(f);
  DocumentView* editor = f->Editor();
  QTextCursor c = editor->textCursor();
  // The anchor is set at start and the cursor moved to end, so a start greater than end selects
  // backwards.
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  editor->setTextCursor(c);
  editor->FlushSelection();
  ProcessEvents();
}

bool HostDriver::SetStyle(const word::DocumentPtr& doc, const QString& styleName) {
  FrameWindow* f = Frame(doc);
  if (!f) return false;
  focusFrame(f);
  QComboBox* box = f->StyleBox();
  const int i = box->findText(styleName);
  // A style the list does not show is not applied, just as a user could not choose it.
  if (i < 0) return false;
  box->setCurrentIndex(i);
  emit box->activated(i);  // what the user's choice in the list sends
  ProcessEvents();
  return true;
}

void HostDriver::ToggleBold(const word::DocumentPtr& doc) { trigger(doc, QStringLiteral("Bold")); }

QString HostDriver::EditorText(const word::DocumentPtr& doc) const {
  FrameWindow* f = Frame(doc);
  return f ? f->Editor()->toPlainText() : QString();
}

// ---------------------------------------------------------------- add-in controls

addin::Control* HostDriver::findControl(const QString& idOrCaptionPath) const {
  if (!Running()) return nullptr;
  for (addin::AddinUi* ui : FHost->Site().InstalledUis()) {
    // Each add-in has its controls in a ribbon tree or a menu tree, depending on useRibbon. The
    // first add-in that knows the id or path supplies the control.
    addin::Control* root = ui->useRibbon ? ui->ribbon : ui->menu;
    if (!root) continue;
    if (addin::Control* c = root->Find(idOrCaptionPath)) return c;
  }
  return nullptr;
}

// The widget or action that draws the control in the frame.
QWidget* HostDriver::drawnControl(addin::Control* control, FrameWindow* frame) const {
  // Only a ribbon gives a widget here. For a frame with menus the result is null, and callers
  // search the menu bar's actions themselves.
  if (!control || !frame) return nullptr;
  if (QTabWidget* ribbon = frame->Ribbon()) {
    if (control->kind() == addin::Control::Kind::Tab) {
      for (int i = 0; i < ribbon->count(); ++i)
        if (ribbon->widget(i)->objectName() == control->Id() && ribbon->isTabVisible(i)) return ribbon->widget(i);
      return nullptr;
    }
    // The control's button on its page, when the page shows it.
    for (int i = 0; i < ribbon->count(); ++i)
      if (auto* page = qobject_cast<RibbonPage*>(ribbon->widget(i)))
        for (QToolButton* b : page->findChildren<QToolButton*>(control->Id()))
          if (b->defaultAction()) return page->Shows(b) ? b : nullptr;
  }
  return nullptr;
}

ControlState HostDriver::Control(const QString& idOrCaptionPath) const {
  ControlState s;
  addin::Control* c = findControl(idOrCaptionPath);
  // An unknown control leaves every flag false.
  if (!c) return s;
  s.exists = true;
  // Enabled and visible are what the control itself says; drawn, below, is whether the active
  // frame really shows it. The two can differ, for instance on a hidden tab.
  s.enabled = c->Enabled();
  s.visible = c->Visible();
  s.offered = bool(c->OnClick);
  FrameWindow* f = activeFrame();
  if (f && f->Ribbon()) {
    s.drawn = drawnControl(c, f) != nullptr;
  } else if (f && f->Menus()) {
    for (QAction* a : f->Menus()->findChildren<QAction*>(c->Id()))
      if (a->isVisible()) s.drawn = true;
  }
  return s;
}

bool HostDriver::Click(const QString& idOrCaptionPath) {
  return clickControl(findControl(idOrCaptionPath)) == Reach::Done;
}

Reach HostDriver::clickControl(addin::Control* c) {
  if (!c) return Reach::Missing;
  FrameWindow* f = activeFrame();
  if (!f) return Reach::Hidden;
  focusFrame(f);
  if (QTabWidget* ribbon = f->Ribbon()) {
    QWidget* w = drawnControl(c, f);
    // An item of a menu on the ribbon: the menu's button is clicked and the
    // item chosen from the menu it drops down.
    auto* menu = qobject_cast<addin::Control*>(c->parent());
    // Applies only when the control has no button of its own and its parent is a menu; the menu's
    // button then stands in for it as the thing to click.
    const bool inMenu = !w && menu && menu->kind() == addin::Control::Kind::Menu;
    if (inMenu) w = drawnControl(menu, f);
    if (!w) return Reach::Hidden;
    // A tab is clicked on its name in the tab bar: its page comes up.
    if (c->kind() == addin::Control::Kind::Tab) {
      QTabBar* bar = ribbon->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(ribbon->indexOf(w)).center());
      ProcessEvents();
      // The click counts only if the page really came up.
      return ribbon->currentWidget() == w ? Reach::Done : Reach::Hidden;
    }
    // The page is brought up first, as a user would, so the button is laid out.
    for (int i = 0; i < ribbon->count(); ++i)
      if (ribbon->widget(i)->isAncestorOf(w)) ribbon->setCurrentIndex(i);
    ProcessEvents();
    // A failed choice is reported as Disabled, whether the item was missing from the menu or could
    // not be chosen.
    if (inMenu) return chooseFromMenu(w, QStringList{c->Caption()}) ? Reach::Done : Reach::Disabled;
    return clickWidget(w);
  }
  if (QMenuBar* menus = f->Menus()) {
    QAction* drawn = nullptr;
    for (QAction* a : menus->findChildren<QAction*>(c->Id()))
      if (a->isVisible() && !a->menu()) drawn = a;
    if (!drawn) return Reach::Hidden;
    if (!drawn->isEnabled()) return Reach::Disabled;
    // No menu is dropped down on this route, so the items of an earlier click must not linger in
    // LastMenu().
    FLastMenu.clear();
    drawn->trigger();  // the menu item's command, as chosen from its menu
    ProcessEvents();
    return Reach::Done;
  }
  return Reach::Hidden;
}

Reach HostDriver::ClickPath(const QString& path) {
  // An add-in control takes precedence over a widget with the same path. Locate is asked only when
  // no control is found, and its widget is clicked only if it can be reached.
  if (addin::Control* c = findControl(path)) return clickControl(c);
  QWidget* w = nullptr;
  const Reach reach = Locate(path, &w);
  return reach == Reach::Done ? clickWidget(w) : reach;
}

bool HostDriver::PressShortcut(const QString& keys) {
  const QKeySequence seq = addin::ParseOfficeKeys(keys);
  FrameWindow* f = activeFrame();
  if (seq.isEmpty() || !f) return false;
  focusFrame(f);
  QWidget* target = QApplication::focusWidget();
  // Focus may be nowhere or in another window; the key then goes to this frame's editor. Otherwise
  // it goes to the focused widget, so a pane can receive it as it would from a user.
  if (!target || target->window() != f) {
    f->Editor()->setFocus();
    target = f->Editor();
  }
  // Only the first combination of a sequence is sent. The result says that the key was pressed,
  // not that anything handled it.
  const QKeyCombination k = seq[0];
  QTest::keyClick(target, k.key(), k.keyboardModifiers());
  ProcessEvents();
  return true;
}

bool HostDriver::ShortcutOffered(const QString& keys) const {
  const QKeySequence seq = addin::ParseOfficeKeys(keys);
  if (seq.isEmpty() || !Running()) return false;
  // Shortcuts an add-in declares count regardless of what is shown; those belonging to panes,
  // further down, depend on visibility.
  for (addin::AddinUi* ui : FHost->Site().InstalledUis())
    for (addin::KeyboardShortcut* k : ui->shortcuts)
      if (k->Sequence == seq) return true;
  // The keys of the panes' own actions and shortcuts (and of the forms
  // inside them), live while a widget of the pane that binds them shows.
  FrameWindow* f = activeFrame();
  for (addin::PanePosition p : {addin::PanePosition::Left, addin::PanePosition::Right, addin::PanePosition::Top}) {
    addin::TaskPane* pane = f && f->Region(p) ? f->Region(p)->Pane() : nullptr;
    if (!pane || !pane->isVisible()) continue;
    for (QAction* a : pane->findChildren<QAction*>()) {
      if (!a->shortcuts().contains(seq)) continue;
      for (QObject* o : a->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        // The action must be bound to a visible widget that is the pane or lies inside it. Being
        // listed in a menu is not enough.
        if (w && !qobject_cast<QMenu*>(w) && w->isVisible() && (w == pane || pane->isAncestorOf(w))) return true;
      }
    }
    for (QShortcut* k : pane->findChildren<QShortcut*>())
      if (k->isEnabled() && k->keys().contains(seq)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- panes

namespace {
RegionWidget* RegionOf(addin::TaskPane* pane) {
  // The walk starts at the pane's parent and goes up until a region is found. A null pane gives
  // null, so callers can pass a failed lookup straight in.
  for (QWidget* w = pane ? pane->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* r = qobject_cast<RegionWidget*>(w)) return r;
  return nullptr;
}
}  // namespace

addin::TaskPane* HostDriver::PaneWidget(const word::DocumentPtr& doc, const QString& kind) const {
  FrameWindow* f = Frame(doc);
  if (!f) return nullptr;
  bool isIndex = false;
  // A kind that reads as a number, such as "0", is compared with the pane's index; other text is
  // compared with the class name.
  const int index = kind.toInt(&isIndex);
  for (addin::PanePosition p : {addin::PanePosition::Left, addin::PanePosition::Right, addin::PanePosition::Top}) {
    addin::TaskPane* pane = f->Region(p) ? f->Region(p)->Pane() : nullptr;
    if (!pane) continue;
    // By the class name the kind was declared with (a pane's objectName is
    // its own business).
    if (isIndex ? pane->KindIndex() == index : pane->Kind().paneClassName == kind) return pane;
  }
  return nullptr;
}

PaneState HostDriver::Pane(const word::DocumentPtr& doc, const QString& kind) const {
  PaneState s;
  addin::TaskPane* pane = PaneWidget(doc, kind);
  if (!pane) return s;
  s.exists = true;
  // What the user sees, not what the pane was told: the region shows, drawn
  // at full size, with this pane's widget shown in it.
  const RegionWidget* region = RegionOf(pane);
  // Every condition is needed: a pane may think itself visible while its region is minimized,
  // reduced to a strip, hidden or showing another pane.
  s.visible = pane->Visible() && region && region->Pane() == pane &&
              region->DrawnAs() == RegionWidget::Drawn::Normal && region->isVisible() && pane->isVisible();
  s.active = pane->Active();
  s.region = pane->GetRegionState();
  s.caption = pane->Caption();
  s.highlights = pane->HighlightCount();
  // Mapped to the top-level window, so the rectangle is in frame coordinates, not screen
  // coordinates.
  if (RegionWidget* r = RegionOf(pane)) s.geometry = QRect(r->mapTo(r->window(), QPoint(0, 0)), r->size());
  return s;
}

bool HostDriver::ClickPaneClose(const word::DocumentPtr& doc, const QString& kind) {
  RegionWidget* r = RegionOf(PaneWidget(doc, kind));
  // A close button that is not showing cannot be clicked by a user, so the call fails without
  // sending a click.
  if (!r || !r->CloseButton() || !r->CloseButton()->isVisible()) return false;
  QTest::mouseClick(r->CloseButton(), Qt::LeftButton);
  ProcessEvents();
  return true;
}

bool HostDriver::ClickPaneRestore(const word::DocumentPtr& doc, const QString& kind) {
  RegionWidget* r = RegionOf(PaneWidget(doc, kind));
  if (!r) return false;
  // A minimized region is restored from its bar and a hidden one from its strip. One drawn
  // normally has nothing to restore and gives false.
  QWidget* target = r->DrawnAs() == RegionWidget::Drawn::Minimized ? static_cast<QWidget*>(r->Bar())
                    : r->DrawnAs() == RegionWidget::Drawn::Strip   ? r->Strip()
                                                                   : nullptr;
  if (!target) return false;
  focusFrame(Frame(doc));
  QTest::mouseClick(target, Qt::LeftButton);
  ProcessEvents();
  return true;
}

// ---------------------------------------------------------------- time

void HostDriver::ProcessEvents() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions alone, so they are sent explicitly. Handlers and
    // destructors can post further work, hence several rounds; the fixed number keeps the call
    // finite.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void HostDriver::Advance(qint64 ms) {
  if (FTimers) {
    // With the manual clock no real time needs to pass. Otherwise the call really waits, with the
    // event loop running.
    FTimers->Advance(ms);
    ProcessEvents();
  } else {
    QTest::qWait(int(ms));
  }
}

bool HostDriver::WaitUntil(const std::function<bool()>& pred, qint64 maxVirtualMs) {
  QDeadlineTimer real(kRealBoundMs);
  // The condition is tested before the limit, so it gets one test even with a limit of 0. With 50
  // it is tested at 0, 10, 20, 30, 40 and 50 ms, six times, before the call gives up.
  for (qint64 waited = 0;; waited += kStepMs) {
    ProcessEvents();
    if (pred()) return true;
    if (waited >= maxVirtualMs || real.hasExpired()) return false;
    if (FTimers) FTimers->Advance(kStepMs);
    // Under the manual clock the short real sleep gives worker threads a chance to run; without it
    // the virtual time could be used up before they finish.
    QThread::msleep(FTimers ? 1 : kStepMs);
  }
}

// ---------------------------------------------------------------- observation

ScriptedUi& HostDriver::Ui() const {
  // Drivers made without scriptedUi have no such object; ask HasUi() first.
  Q_ASSERT(FUi);
  return *FUi;
}

// The constructor turned tracing on, so calls made since then are recorded; the destructor
// restores the earlier setting.
QStringList HostDriver::Trace() const { return com::Trace::Lines(); }

QImage HostDriver::Screenshot(const word::DocumentPtr& doc) const {
  FrameWindow* f = Frame(doc);
  if (!f) return {};
  // On a real display the picture the window system shows; offscreen, the
  // frame drawn into an image.
  if (QGuiApplication::platformName() != QLatin1String("offscreen") && f->windowHandle())
    if (QScreen* screen = f->windowHandle()->screen()) {
      // Real time: the window system must have shown and drawn the frame;
      // a frame it never showed is drawn into an image as offscreen.
      if (QTest::qWaitForWindowExposed(f->windowHandle(), 5000)) {
        // Being exposed does not mean the contents have been painted, so drawing gets a little
        // more time before the screen is read.
        QTest::qWait(200);
        const QImage shown = screen->grabWindow(f->winId()).toImage();
        if (!shown.isNull()) return shown;
      }
    }
  // Also the way out when the window was not exposed within five seconds or the screen gave an
  // empty picture.
  return f->grab().toImage();
}

}  // namespace host
