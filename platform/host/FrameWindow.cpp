/*
 * Builds the window around one document and lets add-ins add to it and take their parts out again.
 * The constructor makes the editor first, then the host's named actions, then either a ribbon or a
 * menu bar that looks those actions up by name, and last the pane regions and status bar. File
 * commands go to the shared HostCommands, while formatting and undo go to the editor. Install
 * records what it drew for one add-in, so Uninstall can delete just that, and both end by working
 * out afresh which host shortcuts are in force. A close by the user becomes a command on the
 * document, and the window gives way only when the host closes it or the document is already
 * closed.
 */
#include "FrameWindow.h"

#include "AddinModule.h"
#include "Control.h"
#include "ControlDrawing.h"
#include "DocumentView.h"
#include "HostCommands.h"
#include "KeyboardShortcut.h"
#include "RegionWidget.h"
#include "RibbonPage.h"
#include "TaskPane.h"
#include "WordApi.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace host {

using addin::PanePosition;

namespace {
// Word's ids of the menu bar's menus, which add-in popups name to be
// placed after.
struct OfficeMenu {
  // Stored on the menu's action as "officeId", which Install compares with the ids an add-in popup
  // names.
  int id;
  const char* title;
};
// The order here is the order on the bar, and so decides which menu counts as the last match in
// Install. buildMenus fills 30002 and 30003; the other menus get no host entries.
constexpr OfficeMenu kOfficeMenus[] = {{30002, "&File"}, {30003, "&Edit"}, {30004, "&View"}, {30007, "&Tools"},
                                       {30010, "&Help"}};
// The text of the chosen item goes to SetStyle as it stands, so these must be style names and not
// mere labels.
const QStringList kStyles = {QStringLiteral("Normal"), QStringLiteral("Title"), QStringLiteral("Heading 1"),
                             QStringLiteral("Heading 2"), QStringLiteral("Heading 3")};
}  // namespace

// What one add-in put into this frame, removed again on Uninstall.
struct FrameWindow::Installed {
  // The key by which Uninstall finds this entry. It is not owned here.
  addin::AddinUi* ui = nullptr;
  // Guarded pointers, because Qt may delete a page or menu along with its parent before Uninstall
  // comes to it; the pointer then reads null and deleting it does nothing.
  QVector<QPointer<QObject>> drawn;
  QVector<QPointer<QShortcut>> shortcuts;
};

QString FrameWindow::TitleFor(const QString& name) { return name + QStringLiteral(" - Word stand-in"); }

// FWindow is taken from FDoc, not from the moved parameter, and so relies on FDoc being declared
// first in the class. The ribbon or menu choice is made once here: version 12 gives a ribbon, 11
// gives menus.
FrameWindow::FrameWindow(word::DocumentPtr doc, int wordMajorVersion, HostCommands& commands)
    : FDoc(std::move(doc)), FWindow(FDoc->ActiveWindow()), FCommands(commands), FRibbonMode(wordMajorVersion >= 12) {
  setProperty("windowClass", QStringLiteral("OpusApp"));
  setObjectName(QStringLiteral("frame"));
  // Closing merely hides the window; the object and what is installed in it live until the owner
  // deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(TitleFor(FDoc->Name()));
  resize(1100, 700);

  FEditor = new DocumentView(FDoc);
  FEditor->OnMessage = [this](const QString& text) { ShowMessage(text); };

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The actions must exist before buildRibbon or buildMenus runs, since both fetch them from
  // FHostActions by these exact names. A misspelt name there would yield a null action.
  hostAction(QStringLiteral("New"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FCommands.New(); });
  hostAction(QStringLiteral("Open"), QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FCommands.Open(); });
  hostAction(QStringLiteral("Save"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    FCommands.Save(FDoc);
    UpdateStatus();
  });
  // Saving under another name changes the title and full name as well as the saved mark, hence the
  // refresh once the command returns.
  hostAction(QStringLiteral("SaveAs"), QStringLiteral("Save &As..."), QKeySequence(Qt::Key_F12), [this] {
    FCommands.SaveAs(FDoc);
    UpdateStatus();
  });
  hostAction(QStringLiteral("Close"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { FCommands.Close(FDoc); });
  hostAction(QStringLiteral("Exit"), QStringLiteral("E&xit"), QKeySequence(), [this] { FCommands.Exit(); });
  hostAction(QStringLiteral("Bold"), QStringLiteral("B"), QKeySequence(Qt::CTRL | Qt::Key_B), [this] { FEditor->ToggleBold(); });
  hostAction(QStringLiteral("Italic"), QStringLiteral("I"), QKeySequence(Qt::CTRL | Qt::Key_I), [this] { FEditor->ToggleItalic(); });
  hostAction(QStringLiteral("Underline"), QStringLiteral("U"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] { FEditor->ToggleUnderline(); });
  hostAction(QStringLiteral("Undo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { FEditor->Undo(); });
  {
    // One font object serves all three actions, so each attribute is switched off before the next
    // is set; otherwise the Underline action would also be bold and italic.
    QFont f;
    f.setBold(true);
    FHostActions[QStringLiteral("Bold")]->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    FHostActions[QStringLiteral("Italic")]->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    FHostActions[QStringLiteral("Underline")]->setFont(f);
  }
  FStyleBox = new QComboBox;
  FStyleBox->setObjectName(QStringLiteral("styleBox"));
  FStyleBox->addItems(kStyles);
  // The activated signal comes from a choice by the user and not from setting the box in code, so
  // showing the current style there does not apply it again.
  connect(FStyleBox, &QComboBox::activated, this, [this](int i) { FEditor->SetStyle(FStyleBox->itemText(i)); });

  if (FRibbonMode) {
    buildRibbon();
    column->addWidget(FRibbon);
  } else {
    buildMenus();
    auto* tools = new QToolBar(QStringLiteral("Formatting"), this);
    tools->addWidget(FStyleBox);
    for (const char* n : {"Bold", "Italic", "Underline"}) tools->addAction(FHostActions[QLatin1String(n)]);
    column->addWidget(tools);
  }

  // The enum value is the array index, so these three positions must have values 0 to 2; Region
  // relies on the same.
  for (PanePosition p : {PanePosition::Left, PanePosition::Right, PanePosition::Top})
    FRegions[int(p)] = new RegionWidget(p, central);
  column->addWidget(FRegions[int(PanePosition::Top)]);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  FDocFrame = new QWidget(central);
  FDocFrame->setObjectName(QStringLiteral("documentFrame"));
  FDocFrame->setProperty("windowClass", QStringLiteral("_WwF"));
  auto* docLayout = new QVBoxLayout(FDocFrame);
  docLayout->setContentsMargins(0, 0, 0, 0);
  docLayout->addWidget(FEditor);
  row->addWidget(FRegions[int(PanePosition::Left)]);
  // The stretch of 1 here and on the row gives the spare space to the document.
  row->addWidget(FDocFrame, 1);
  row->addWidget(FRegions[int(PanePosition::Right)]);
  column->addLayout(row, 1);
  setCentralWidget(central);

  FName = new QLabel;
  FName->setObjectName(QStringLiteral("statusName"));
  FSaved = new QLabel;
  FSaved->setObjectName(QStringLiteral("statusSaved"));
  FMessage = new QLabel;
  FMessage->setObjectName(QStringLiteral("statusMessage"));
  statusBar()->addWidget(FName);
  statusBar()->addWidget(FSaved);
  statusBar()->addWidget(FMessage, 1);
  UpdateStatus();
  FEditor->setFocus();
}

// Each pass removes the last entry, so the loop ends. It runs in the destructor's body because
// Uninstall still needs the host actions and their key table, which go later with the members and
// child objects.
FrameWindow::~FrameWindow() {
  while (!FInstalled.empty()) Uninstall(FInstalled.back()->ui);
}

QAction* FrameWindow::hostAction(const QString& name, const QString& text, const QKeySequence& keys,
                                 const std::function<void()>& run) {
  auto* a = new QAction(text, this);
  a->setObjectName(QStringLiteral("host") + name);
  a->setShortcut(keys);
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, run);
  // Adding the action to the window itself keeps its shortcut working when no menu or button shows
  // it, as with Undo in ribbon mode.
  addAction(a);
  FHostActions[name] = a;
  // Keeps the original keys, because yieldHostKeys may empty the action's own shortcut and needs
  // this copy to restore it.
  FHostKeys[a] = keys;
  return a;
}

void FrameWindow::buildRibbon() {
  FRibbon = new QTabWidget(this);
  FRibbon->setObjectName(QStringLiteral("ribbon"));
  const auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  FHostActions[QStringLiteral("New")]->setIcon(icon(QStyle::SP_FileIcon));
  FHostActions[QStringLiteral("Open")]->setIcon(icon(QStyle::SP_DialogOpenButton));
  FHostActions[QStringLiteral("Save")]->setIcon(icon(QStyle::SP_DialogSaveButton));
  auto* home = new RibbonPage(QStringLiteral("Home"), FRibbon);
  RibbonGroup* file = home->AddGroup(QStringLiteral("File"), QStringLiteral("File"));
  for (const char* n : {"New", "Open", "Save", "SaveAs", "Close"}) file->AddAction(FHostActions[QLatin1String(n)]);
  RibbonGroup* font = home->AddGroup(QStringLiteral("Font"), QStringLiteral("Font"));
  font->AddRow({FStyleBox});
  QVector<QWidget*> marks;
  for (const char* n : {"Bold", "Italic", "Underline"}) {
    // A button with a default action takes its text, font and state from that action, so these
    // need no upkeep of their own.
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(n));
    b->setAutoRaise(true);
    b->setDefaultAction(FHostActions[QLatin1String(n)]);
    marks << b;
  }
  font->AddRow(marks);
  FRibbon->addTab(home, QStringLiteral("&Home"));
  // Measured while Home is the sole page. Add-in pages come later and share this height.
  FRibbon->setFixedHeight(FRibbon->sizeHint().height());
}

void FrameWindow::buildMenus() {
  FMenus = new QMenuBar(this);
  FMenus->setObjectName(QStringLiteral("menuBar"));
  for (const OfficeMenu& m : kOfficeMenus) {
    QMenu* menu = FMenus->addMenu(QString::fromLatin1(m.title));
    menu->menuAction()->setProperty("officeId", m.id);
    menu->setObjectName(QStringLiteral("office%1").arg(m.id));
    if (m.id == 30002) {
      for (const char* n : {"New", "Open", "Save", "SaveAs", "Close"}) menu->addAction(FHostActions[QLatin1String(n)]);
      menu->addSeparator();
      menu->addAction(FHostActions[QStringLiteral("Exit")]);
    } else if (m.id == 30003) {
      menu->addAction(FHostActions[QStringLiteral("Undo")]);
    }
  }
  setMenuBar(FMenus);
}

// Positions outside the three docked ones have no region; AttachPane then does nothing.
RegionWidget* FrameWindow::Region(PanePosition position) const {
  return int(position) < 3 ? FRegions[int(position)] : nullptr;
}

// Draws the add-in's tab or its popup, whichever suits the frame's mode, and adds its shortcuts.
// An add-in lacking the matching part still gets an entry, so its shortcuts work and Uninstall
// finds it.
void FrameWindow::Install(addin::AddinUi* ui) {
  auto entry = std::make_unique<Installed>();
  entry->ui = ui;
  if (FRibbonMode && ui->ribbon) {
    RibbonPage* page = DrawRibbonTab(ui->ribbon, *ui, FRibbon);
    const int index = FRibbon->addTab(page, ui->ribbon->Caption());
    Q_UNUSED(index);
    QPointer<addin::Control> tab(ui->ribbon);
    auto apply = [this, page, tab] {
      // The index is looked up on each change, since removing another add-in's page shifts the
      // tabs after it. The guard covers a control deleted before its page.
      const int i = FRibbon->indexOf(page);
      if (!tab || i < 0) return;
      FRibbon->setTabText(i, tab->Caption());
      FRibbon->setTabVisible(i, tab->Visible());
      FRibbon->setTabEnabled(i, tab->Enabled());
    };
    apply();
    // With the page as context, the connection ends when Uninstall deletes the page, so apply
    // cannot run on a dead one.
    connect(ui->ribbon, &addin::Control::changed, page, apply);
    entry->drawn << page;
  } else if (!FRibbonMode && ui->menu) {
    QMenu* menu = ControlMenu(ui->menu, *ui, FMenus);
    // After the last of the Office menus the popup names; at the end when
    // it names none of them.
    QAction* after = nullptr;
    // There is no break, so the last match wins. A popup naming 30003 and 30007 gets Tools as its
    // anchor and is inserted before Help.
    for (QAction* a : FMenus->actions())
      if (ui->menu->PlaceAfterOfficeIds.contains(a->property("officeId").toInt())) after = a;
    QAction* before = nullptr;
    if (after) {
      const auto all = FMenus->actions();
      const int at = int(all.indexOf(after));
      // A popup placed after the last entry has nothing to go before; the null then makes
      // insertMenu append it.
      if (at + 1 < all.size()) before = all[at + 1];
    }
    FMenus->insertMenu(before, menu);
    entry->drawn << menu;
  }
  if (!ui->module || ui->module->HandleShortcuts) {
    for (addin::KeyboardShortcut* k : ui->shortcuts) {
      if (k->Sequence.isEmpty()) continue;
      auto* s = new QShortcut(k->Sequence, this);
      s->setContext(Qt::WindowShortcut);
      s->setObjectName(k->Keys);
      // Holds a plain pointer to the add-in's shortcut, so Uninstall must run before the add-in
      // frees it.
      connect(s, &QShortcut::activated, this, [k] { k->Fire(); });
      entry->shortcuts << s;
    }
  }
  FInstalled.push_back(std::move(entry));
  yieldHostKeys();
}

// Deleting a page or menu also takes it out of the tab widget or bar. The entry is erased before
// the keys are worked out, so its shortcuts no longer count as claimed. An unknown add-in changes
// nothing.
void FrameWindow::Uninstall(addin::AddinUi* ui) {
  for (auto it = FInstalled.begin(); it != FInstalled.end(); ++it) {
    if ((*it)->ui != ui) continue;
    for (const auto& o : (*it)->drawn) delete o.data();
    for (const auto& s : (*it)->shortcuts) delete s.data();
    FInstalled.erase(it);
    break;
  }
  yieldHostKeys();
}

// A host key an add-in shortcut also claims goes to the add-in: two
// bindings of one sequence in a window would block each other.
void FrameWindow::yieldHostKeys() {
  QList<QKeySequence> claimed;
  for (const auto& e : FInstalled)
    for (const auto& s : e->shortcuts)
      if (s) claimed << s->key();
  // Every host key is set again from the saved table, so the result does not depend on earlier
  // calls. If an add-in claims Ctrl+B, Bold loses its key but still works from its button; once
  // that add-in is uninstalled, Ctrl+B returns.
  for (auto it = FHostKeys.cbegin(); it != FHostKeys.cend(); ++it)
    it.key()->setShortcut(claimed.contains(it.value()) ? QKeySequence() : it.value());
}

void FrameWindow::AttachPane(addin::TaskPane* pane, const addin::PaneKindDecl& kind) {
  if (RegionWidget* r = Region(kind.position)) r->Attach(pane, kind);
}

// The caller need not know where the pane sits: the regions are asked in turn until one reports
// that it let the pane go.
bool FrameWindow::DetachPane(addin::TaskPane* pane) {
  for (RegionWidget* r : FRegions)
    if (r->Detach(pane)) return true;
  return false;
}

void FrameWindow::ShowMessage(const QString& text) { FMessage->setText(text); }
QString FrameWindow::Message() const { return FMessage->text(); }
QString FrameWindow::StatusName() const { return FName->text(); }
QString FrameWindow::StatusSaved() const { return FSaved->text(); }

void FrameWindow::UpdateStatus() {
  // A closed document is not asked for its names; the last texts stay.
  if (FDoc->IsClosed()) return;
  setWindowTitle(TitleFor(FDoc->Name()));
  FName->setText(FDoc->FullName());
  FSaved->setText(FDoc->Saved() ? QStringLiteral("Saved") : QStringLiteral("Modified"));
}

void FrameWindow::BringToFront() {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
}

void FrameWindow::CloseFromHost() {
  // Must be set before close(), which calls closeEvent at once; without it the close would turn
  // back into a user command.
  FClosingFromHost = true;
  close();
}

// The window's close button is File > Close: Word's events decide.
void FrameWindow::closeEvent(QCloseEvent* e) {
  if (FClosingFromHost || FDoc->IsClosed()) {
    e->accept();
    return;
  }
  // Refused before the command runs, so a cancelled close leaves the window open.
  e->ignore();
  FCommands.Close(FDoc);
}

void FrameWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Qt sends this event on losing activation too, so the isActiveWindow test lets through just the
  // gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && OnActivated) OnActivated(this);
}

}  // namespace host
