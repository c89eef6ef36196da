/*
 * Builds a small add-in with three pane kinds, a ribbon tab, a menu, a shortcut, a timer and
 * handlers for Word's events, and traces the calls it gets. Tests steer it through values under
 * one registry key, which the handlers read at the moment they run, so a change counts from the
 * next call on. What happened is read back from com::Trace, where the lines written here carry the
 * prefix "ta:". The module names its pane classes by string, so RegisterPaneClasses must have run
 * before a window needs a pane.
 */
#include "TestAddinModule.h"

#include "PaneClassRegistry.h"
#include "SysUtilsU.h"
#include "Trace.h"
#include "WordApi.h"
#include "VirtualStringTree.h"
#include "registry/Registry.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace testaddin {

using namespace addin;

QString SwitchKey() { return QStringLiteral("\\Software\\Quillnest\\TestAddin"); }

// A missing key, a missing value and any number but 1 all mean off. The order of the checks
// matters, as the value is read only once it is known to exist.
bool SwitchOn(const QString& name) {
  qn::TRegistry reg;
  return reg.OpenKeyReadOnly(SwitchKey()) && reg.ValueExists(name) && reg.ReadInteger(name) == 1;
}

void ThrowIfAsked(const QString& handler) {
  qn::TRegistry reg;
  // The key is opened for writing, because the request is deleted below, but it is not created
  // when absent.
  if (!reg.OpenKey(SwitchKey(), false) || !reg.ValueExists(QStringLiteral("ThrowIn"))) return;
  if (reg.ReadString(QStringLiteral("ThrowIn")) != handler) return;
  // Deleted before the throw, so one request gives one failure. With "PaneCreate" set, the left
  // pane fails and the right and top ones, made after it, find no request.
  reg.DeleteValue(QStringLiteral("ThrowIn"));
  throw EInvalidOperation(QStringLiteral("TestAddin fails in %1").arg(handler));
}

void SetSwitch(const QString& name, int value) {
  qn::TRegistry reg;
  reg.OpenKey(SwitchKey(), true);
  reg.WriteInteger(name, value);
}

// There is one value for all handlers, so a second call before the first request is used replaces
// it.
void ThrowOnceIn(const QString& handler) {
  qn::TRegistry reg;
  reg.OpenKey(SwitchKey(), true);
  reg.WriteString(QStringLiteral("ThrowIn"), handler);
}

// Keeps the lines of this add-in without their prefix: "ta:OnCreate" becomes "OnCreate", while
// "testaddin:load" and "module:create" are left out.
QStringList TraceLines() {
  QStringList out;
  for (const QString& l : com::Trace::Lines())
    if (l.startsWith(QStringLiteral("ta:"))) out << l.mid(3);
  return out;
}

namespace {
void T(const QString& line) { com::Trace::Add(QStringLiteral("ta:") + line); }
QString Name(const word::DocumentPtr& d) { return d ? d->Name() : QStringLiteral("-"); }
}  // namespace

TestAddinModule::TestAddinModule() {
  AddInName = QStringLiteral("TestAddin");
  Description = QStringLiteral("A test add-in");
  RegisterForAllUsers = false;

  // The order of these calls is the order in which a window's panes are made, and it gives each
  // kind its index. It has to agree with kLeft, kRight and kTop. With nothing stored, the left
  // kind starts minimized and the others normal.
  auto& panes = TaskPanes();
  panes.AddKind({QStringLiteral("TTestLeft"), PanePosition::Left, {PanePosition::Left},
                 AlwaysShowHeader | AllowHiddenState | AllowMinimizedState | MinimizedByDefault});
  panes.AddKind({QStringLiteral("TTestRight"), PanePosition::Right, {PanePosition::Right},
                 AlwaysShowHeader | AllowHiddenState | AllowMinimizedState});
  // Without AllowMinimizedState a request for Minimized ends as Normal, and a stored 1 is ignored.
  panes.AddKind({QStringLiteral("TTestTop"), PanePosition::Top, {PanePosition::Top},
                 AlwaysShowHeader | AllowHiddenState, 28});

  auto& tab = AddRibbonTab(QStringLiteral("QnTestTab"), QStringLiteral("&Test"));
  auto& group = tab.AddGroup(QStringLiteral("grpPanes"), QStringLiteral("Panes"));
  group.AddButton(QStringLiteral("btnLeft"), QStringLiteral("Toggle &Left Pane"), QStringLiteral("Images"), 0)
      .OnClick = [this] {
    ThrowIfAsked(QStringLiteral("Click"));
    T(QStringLiteral("click btnLeft"));
    // A visible pane is hidden. In the other cases ShowKind does the work, whether the pane is
    // merely hidden or the window has none yet.
    if (TaskPane* p = TaskPanes().CurrentTaskPaneInstance(kLeft); p && p->Visible()) p->Hide();
    else TaskPanes().ShowKind(kLeft);
  };
  group.AddButton(QStringLiteral("btnSay"), QStringLiteral("&Say")).OnClick = [] {
    ThrowIfAsked(QStringLiteral("Click"));
    T(QStringLiteral("click btnSay"));
  };

  auto& menu = AddCommandBarPopup(QStringLiteral("Menu Bar"), QStringLiteral("QnTestMenu"), QStringLiteral("&Test"),
                                  {30010});
  menu.AddItem(QStringLiteral("mnuSay"), QStringLiteral("&Say"), QStringLiteral("Ctrl+Shift+PgDn")).OnClick = [] {
    ThrowIfAsked(QStringLiteral("Click"));
    T(QStringLiteral("click mnuSay"));
  };

  // The same keys as on the menu item above; the trace line tells which of the two ran.
  AddShortcut(QStringLiteral("Ctrl+Shift+PgDn"), [] {
    ThrowIfAsked(QStringLiteral("Shortcut"));
    T(QStringLiteral("shortcut Ctrl+Shift+PgDn"));
  });

  // Most handlers below may throw before they trace, so a failed call leaves no line. The two with
  // a Cancel flag trace first and throw last: the line shows the flag as it came in, and a cancel
  // is already set when the exception leaves.
  auto& ev = WordEvents();
  ev.Quit = [] { ThrowIfAsked(QStringLiteral("Quit")); T(QStringLiteral("Quit")); };
  ev.DocumentChange = [] {
    ThrowIfAsked(QStringLiteral("DocumentChange"));
    T(QStringLiteral("DocumentChange"));
  };
  ev.DocumentOpen = [](word::DocumentPtr d) {
    ThrowIfAsked(QStringLiteral("DocumentOpen"));
    T(QStringLiteral("DocumentOpen ") + Name(d));
  };
  ev.DocumentBeforeClose = [this](word::DocumentPtr d, bool& cancel) {
    T(QStringLiteral("DocumentBeforeClose %1 %2").arg(Name(d)).arg(cancel));
    if (SwitchOn(QStringLiteral("CancelClose"))) cancel = true;
    // The first close is cancelled and a second one queued. When closeLater closes the document,
    // it is in the set, so this branch is skipped and the close can go through.
    if (SwitchOn(QStringLiteral("CloseLater")) && !FClosingLater.contains(d.get())) {
      cancel = true;
      // Queued, so the new close starts after the cancelled one has returned. With this as
      // context, the call is dropped if the module is destroyed first.
      QMetaObject::invokeMethod(this, [this, d] { closeLater(d); }, Qt::QueuedConnection);
    }
    ThrowIfAsked(QStringLiteral("DocumentBeforeClose"));
  };
  ev.DocumentBeforeSave = [](word::DocumentPtr d, bool& saveAsUi, bool& cancel) {
    T(QStringLiteral("DocumentBeforeSave %1 %2 %3").arg(Name(d)).arg(saveAsUi).arg(cancel));
    if (SwitchOn(QStringLiteral("CancelSave"))) cancel = true;
    ThrowIfAsked(QStringLiteral("DocumentBeforeSave"));
  };
  ev.NewDocument = [](word::DocumentPtr d) {
    ThrowIfAsked(QStringLiteral("NewDocument"));
    T(QStringLiteral("NewDocument ") + Name(d));
  };
  ev.WindowActivate = [](word::DocumentPtr d, word::WindowPtr w) {
    ThrowIfAsked(QStringLiteral("WindowActivate"));
    T(QStringLiteral("WindowActivate %1 %2").arg(Name(d), w ? Name(w->Document()) : QStringLiteral("-")));
  };
  ev.WindowSelectionChange = [](word::SelectionPtr s) {
    ThrowIfAsked(QStringLiteral("WindowSelectionChange"));
    T(QStringLiteral("WindowSelectionChange %1 %2").arg(s->Start()).arg(s->End()));
  };
}

void TestAddinModule::closeLater(const word::DocumentPtr& d) {
  // The document may have been closed by other means, or by an earlier queued call, since this one
  // was posted.
  if (d->IsClosed()) return;
  T(QStringLiteral("close later ") + Name(d));
  // Close raises DocumentBeforeClose again. Without the mark the handler would cancel this close
  // too and queue another, without end.
  FClosingLater.insert(d.get());
  d->Close(word::wd::wdDoNotSaveChanges);
  // The set holds bare addresses, so the entry must not stay behind for a later document at the
  // same address.
  FClosingLater.remove(d.get());
}

void TestAddinModule::OnCreate() { T(QStringLiteral("OnCreate")); }
void TestAddinModule::OnDestroy() { T(QStringLiteral("OnDestroy")); }

// Traced before the possible throw, so a connection that fails still shows how far it came. The
// timer is made here but left disabled until a test enables it.
void TestAddinModule::OnAddInInitialize() {
  T(QStringLiteral("OnAddInInitialize %1").arg(HostMajorVersion()));
  ThrowIfAsked(QStringLiteral("OnConnection"));
  Poll = new WindowTimer(this, this);
  Poll->Interval = 250;
  Poll->OnTimer = [] {
    ThrowIfAsked(QStringLiteral("Timer"));
    T(QStringLiteral("timer"));
  };
}

void TestAddinModule::OnAddInStartupComplete() { T(QStringLiteral("OnAddInStartupComplete")); }
void TestAddinModule::OnAddInBeginShutdown() { T(QStringLiteral("OnAddInBeginShutdown")); }
void TestAddinModule::OnAddInFinalize() {
  T(QStringLiteral("OnAddInFinalize"));
  delete Poll;
}

// One class stands for all three registered names. The name it is made under becomes its object
// name, its caption and part of its trace lines, and only the right pane gets the form.
TestPane::TestPane(QString className) : FClass(std::move(className)) {
  setObjectName(FClass);
  if (FClass == QLatin1String("TTestRight")) buildForm();
}

// What a script reaches by objectName paths: "frmTest/btnMenu", ...
void TestPane::buildForm() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("frmTest"));
  layout->addWidget(form);
  auto* column = new QVBoxLayout(form);
  // Returns the button so that the caller can hide or disable it. A click on btnSay traces "click
  // frmTest/btnSay".
  auto button = [form, column](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, form);
    b->setObjectName(name);
    column->addWidget(b);
    connect(b, &QPushButton::clicked, [name] { T(QStringLiteral("click frmTest/") + name); });
    return b;
  };
  auto* menuButton = new QToolButton(form);
  menuButton->setObjectName(QStringLiteral("btnMenu"));
  menuButton->setText(QStringLiteral("Menu"));
  menuButton->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(menuButton);
  connect(menu->addAction(QStringLiteral("&Say")), &QAction::triggered, [] { T(QStringLiteral("menu Say")); });
  menu->addSeparator();
  QAction* later = menu->addAction(QStringLiteral("&Later"));
  later->setEnabled(false);
  menuButton->setMenu(menu);
  column->addWidget(menuButton);
  button(QStringLiteral("btnSay"), QStringLiteral("Say"));
  button(QStringLiteral("btnHidden"), QStringLiteral("Hidden"))->hide();
  button(QStringLiteral("btnOff"), QStringLiteral("Off"))->setEnabled(false);
  auto* keys = new QAction(form);
  keys->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
  // The shortcut works while the form or one of its children has the focus, which is why the
  // action has to be added to the form below.
  keys->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(keys, &QAction::triggered, [] { T(QStringLiteral("shortcut Ctrl+Alt+T")); });
  form->addAction(keys);

  // Two levels, shown as a flat list of rows: Inbox > A clipping, Drafts >
  // Chapter One > Scene.
  auto* tree = new TVirtualStringTree(form);
  tree->setObjectName(QStringLiteral("treeTest"));
  // Shared by the two handlers, which outlive this method, so the map must not be a local of it.
  // The nodes are the keys; the tree asks for their texts when it needs them.
  auto texts = std::make_shared<QHash<PVirtualNode, QString>>();
  tree->OnGetText = [texts](TVirtualStringTree*, PVirtualNode n, TColumnIndex, TVSTTextType, QString& text) {
    text = texts->value(n);
  };
  // Walks from the node up to the root, putting each text in front: choosing Scene gives "tree
  // Drafts/Chapter One/Scene". With no node the path is empty and nothing is traced.
  tree->OnChange = [texts](TVirtualStringTree* t, PVirtualNode n) {
    QStringList path;
    for (; n; n = t->NodeParent(n)) path.prepend(texts->value(n));
    if (!path.isEmpty()) T(QStringLiteral("tree ") + path.join(u'/'));
  };
  auto add = [tree, texts](PVirtualNode parent, const QString& text) {
    PVirtualNode n = tree->AddChild(parent);
    texts->insert(n, text);
    return n;
  };
  // The inner call returns the Inbox node, which becomes the parent. Two rows read "A clipping",
  // so only the path tells them apart.
  add(add(nullptr, QStringLiteral("Inbox")), QStringLiteral("A clipping"));
  PVirtualNode drafts = add(nullptr, QStringLiteral("Drafts"));
  add(add(drafts, QStringLiteral("Chapter One")), QStringLiteral("Scene"));
  add(drafts, QStringLiteral("A clipping"));
  column->addWidget(tree, 1);
  // The pane's focus stays where the framework's tests put it.
  for (QWidget* w : form->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

// Writes what happened, the class and the document, as in "OnShow TTestTop Document1". A pane
// without a window gets "-" for the document.
void TestPane::trace(const QString& what) const {
  QString doc = QStringLiteral("-");
  if (auto w = WindowObj()) doc = w->Document()->Name();
  T(QStringLiteral("%1 %2 %3").arg(what, FClass, doc));
}

// A pane that is made to fail still leaves its OnCreate line, but gets no caption.
void TestPane::OnCreate() {
  trace(QStringLiteral("OnCreate"));
  ThrowIfAsked(QStringLiteral("PaneCreate"));
  SetCaption(FClass);
}
void TestPane::OnShow() { trace(QStringLiteral("OnShow")); }
void TestPane::OnADXAfterShow() { trace(QStringLiteral("OnADXAfterShow")); }
void TestPane::OnActivate() { trace(QStringLiteral("OnActivate")); }
void TestPane::OnEnter() { trace(QStringLiteral("OnEnter")); }
void TestPane::OnExit() { trace(QStringLiteral("OnExit")); }
// Both switches stop the normal close. VetoClose leaves the pane as it is, while CloseToStrip
// hides its region instead, so the pane itself stays visible and can be restored.
void TestPane::OnADXCloseButtonClick(bool& closeForm) {
  trace(QStringLiteral("OnADXCloseButtonClick"));
  ThrowIfAsked(QStringLiteral("CloseButton"));
  if (SwitchOn(QStringLiteral("VetoClose"))) closeForm = false;
  if (SwitchOn(QStringLiteral("CloseToStrip"))) {
    closeForm = false;
    SetRegionState(RegionState::Hidden);
  }
}
void TestPane::OnClose() { trace(QStringLiteral("OnClose")); }
void TestPane::OnDestroy() { trace(QStringLiteral("OnDestroy")); }

// The result tells the sender whether the message was handled, so other numbers must give false
// and leave no trace.
bool TestPane::WindowMessage(uint32_t msg, intptr_t wParam, const MessageArg& lParam) {
  if (msg != kMsgTrace) return false;
  trace(QStringLiteral("message %1 %2 %3 %4")
            .arg(msg)
            .arg(qint64(wParam))
            .arg(qint64(lParam.value))
            .arg(lParam.object ? lParam.object->objectName() : QStringLiteral("null")));
  ThrowIfAsked(QStringLiteral("Message"));
  return true;
}

// The tag ties the three classes to their library, so that one UnregisterAll with the same tag
// removes them before the code of their factories is unmapped.
void RegisterPaneClasses(const void* libraryTag) {
  for (const char* cls : {"TTestLeft", "TTestRight", "TTestTop"}) {
    const QString name = QString::fromLatin1(cls);
    // The factory runs long after this loop, so it keeps its own copy of the name.
    PaneClassRegistry::Register(name, [name] { return new TestPane(name); }, libraryTag);
  }
}

}  // namespace testaddin
