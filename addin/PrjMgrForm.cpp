/*
 * Opens a project database, builds the project object and its outline on it, registers the
 * observers and loads, then later takes the outline, the file and the project down in that order.
 * OpenProject drives this, and most other methods first test FCurrProject or FPrjTreeView, which
 * are null while nothing is open. Typed notes stay in the text box until WriteNotesBack copies
 * them into the project; focus changes, leaving the pane, saving and closing lead there.
 * FIsLoading blocks that copy while the box does not yet match the project.
 */
#include "PrjMgrForm.h"

#include "AppContextU.h"
#include "DocsDbU.h"
#include "HostAppInterfaceU.h"
#include "ImagesModuleU.h"
#include "Inkharbor_IMPL.h"
#include "LocalizedConstU.h"
#include "PrjTreeViewForm.h"
#include "ProjectMainWindowIntfU.h"
#include "QnAppServicesU.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnPopupMenu.h"
#include "QnProjectObserverRefU.h"
#include "QnProjectOperatorU.h"
#include "QnPrjTreeControllerBaseU.h"
#include "QnProjectU.h"
#include "WordAddinPrjMainWindowU.h"
#include "ZuMenuOwnerDrawU.h"
#include "ZuMsgBoxU.h"
#include "ZuUIScaleHelperU.h"
#include "ZuUiUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Resets a flag when the scope ends, however it ends.
class TFlagScope {
public:
  // The earlier value is restored rather than false, so scopes can nest: AfterProjectLoaded opens
  // one on FIsLoading inside OpenProject's, and the flag stays true when the inner one ends.
  explicit TFlagScope(bool& aFlag) : FFlag(aFlag), FOld(aFlag) { FFlag = true; }
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FOld;
};

// A view held by its window, not by the project: registered without owning.
void RegisterUnowned(TQnProject* aPrj, IQnProjectObserver* aObserver) {
  // The shared_ptr is built on an empty owner, so it points at the observer but never deletes it;
  // the observer has to outlive its use by the project. A null observer, such as a failed cast,
  // registers nothing.
  if (aObserver) aPrj->RegisterObserver(std::shared_ptr<IQnProjectObserver>(std::shared_ptr<void>(), aObserver));
}

// A project that could not be opened: the file and the reason the model
// gave (its exception's own text), in the user's language.
[[noreturn]] void RaiseOpenFailure(const QString& aPrjFile, const QString& aWhy) {
  throw Exception(GetLocalizedConstFmt(QStringLiteral("sErrOpenPrjFile"), {aPrjFile, aWhy}));
}

// The keys are shown in the menu only: the add-in module binds them for the
// whole Word window (its shortcuts run these commands). Bound here as well,
// a key pressed inside the form would match twice, and Qt runs neither.
QAction* AddMenuItem(QMenu* aMenu, const QString& aTextName, const QKeySequence& aShortcut, int aImage) {
  QAction* a = aMenu->addAction(GetLocalizedConst(aTextName));
  a->setShortcut(aShortcut);
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Image 0 is a valid index; a negative one means the item has no icon.
  if (aImage >= 0)
    if (TdmImages* images = dmImages()) a->setIcon(images->lstCommon.Icon(aImage));
  return a;
}

}  // namespace

TfrmPrjMgr::TfrmPrjMgr(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin)
    : TfrmEmbededBase(aOwner, AMainWin),
      TQnIgnoringProjectObserver(QStringLiteral("TfrmPrjMgr")),
      FMainWinPtr(std::move(AMainWin)),
      FObserverRef(std::make_shared<TQnProjectObserverRef>(this, QStringLiteral("TfrmPrjMgr"))),
      FDocsDb(std::make_shared<TDocsDb>()) {
  setObjectName(QStringLiteral("frmPrjMgr"));
  // The controls come first because the calls below use them: the menu is hung on btnMenu, and
  // collapsing and font sizing both work on the notes panel.
  CreateLayout();
  CreateProjectMenu();
  UpdateCaption();
  SetNotesPanelCollapsed(true);
  ApplyCurrentFontSize();

  TAppEventBus* bus = GetAppContext()->AppEventBus();
  bus->RegisterSubscriber<TEventFontSizeScaleChanged>(this, &TfrmPrjMgr::EventFontSizeScaleChanged);
  bus->RegisterSubscriber<TAfterDocTrashedEvent>(this, &TfrmPrjMgr::EventAfterDocTrashed);

  // Losing the focus to something outside the form writes the notes back.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* aOld, QWidget* aNew) {
    // Moves between two controls of the form do not count here. A null aNew, as when the whole
    // application loses the focus, counts as leaving.
    if (aOld && isAncestorOf(aOld) && !(aNew && isAncestorOf(aNew))) WriteNotesBack();
  });
}

TfrmPrjMgr::~TfrmPrjMgr() {
  // Nothing of the form answers while its controls go.
  disconnect(qApp, nullptr, this, nullptr);
  memNotes->removeEventFilter(this);
  lblNotesCount->removeEventFilter(this);
  GetAppContext()->AppEventBus()->Unregister(this);
  // The forwarder is cut before the project is freed, so nothing the teardown reports can reach a
  // half-destroyed form.
  FObserverRef->Detach();
  // The outline has to be deleted here: left to QWidget's destructor it would go after the
  // members, and so after the project whose documents it was built on.
  FreeProject();
}

void TfrmPrjMgr::CreateLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->setAttribute(Qt::WA_StyledBackground);
  // The #pnlTop selector keeps the gradient on this panel; without it the search place and the
  // button would inherit the background.
  pnlTop->setStyleSheet(QStringLiteral("#pnlTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                       "stop:0 #F4F5F6, stop:1 #D8DADC); }"));
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(2, 2, 2, 2);
  pnlSearch = new QWidget(pnlTop);
  pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
  pnlSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  top->addWidget(pnlSearch, 1);
  btnMenu = new QToolButton(pnlTop);
  btnMenu->setObjectName(QStringLiteral("btnMenu"));
  btnMenu->setText(GetLocalizedConst(QStringLiteral("sPrjMgrMenuBtn")));
  btnMenu->setToolTip(GetLocalizedConst(QStringLiteral("hintPrjMgrMenuBtn")));
  btnMenu->setPopupMode(QToolButton::InstantPopup);
  top->addWidget(btnMenu, 0, Qt::AlignRight);
  layout->addWidget(pnlTop);

  splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("splitter"));
  // Dragging the handle cannot squeeze a pane to nothing; the notes are folded only through
  // SetNotesPanelCollapsed.
  splitter->setChildrenCollapsible(false);
  splitter->setHandleWidth(6);
  splitter->setStyleSheet(QStringLiteral("QSplitter::handle { border-top: 2px dotted #A0A4A8; margin: 1px 40%; }"));
  layout->addWidget(splitter, 1);

  pnlNotes = new QWidget(splitter);
  pnlNotes->setObjectName(QStringLiteral("pnlNotes"));
  auto* notes = new QVBoxLayout(pnlNotes);
  notes->setContentsMargins(0, 0, 0, 0);
  notes->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setSpacing(4);
  btnNotesHeader = new QToolButton(pnlNotes);
  btnNotesHeader->setObjectName(QStringLiteral("btnNotesHeader"));
  btnNotesHeader->setText(GetLocalizedConst(QStringLiteral("sPrjNotesPanel")));
  btnNotesHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnNotesHeader->setAutoRaise(true);
  btnNotesHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnNotesHeader->setStyleSheet(QStringLiteral("QToolButton { text-align: left; }"));
  connect(btnNotesHeader, &QToolButton::clicked, this, [this] { SetNotesPanelCollapsed(!FNotesCollapsed); });
  header->addWidget(btnNotesHeader, 1);
  lblNotesCount = new QLabel(pnlNotes);
  lblNotesCount->setObjectName(QStringLiteral("lblNotesCount"));
  lblNotesCount->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter catches the mouse release on the count.
  lblNotesCount->installEventFilter(this);
  header->addWidget(lblNotesCount);
  notes->addLayout(header);
  memNotes = new QPlainTextEdit(pnlNotes);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setFrameShape(QFrame::NoFrame);
  memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memNotes->installEventFilter(this);
  connect(memNotes, &QPlainTextEdit::textChanged, this, &TfrmPrjMgr::UpdateNotesCount);
  notes->addWidget(memNotes, 1);
  // The notes are the only pane until OpenProject inserts the outline above them at index 0.
  splitter->addWidget(pnlNotes);
}

void TfrmPrjMgr::CreateProjectMenu() {
  pmProject = new TQnPopupMenu(this);
  pmProject->setObjectName(QStringLiteral("pmProject"));
  dmMenuOwnerDraw().SetupOwnerDraw(pmProject);
  // In the menu's order; the other commands take their places between these.
  actAddNewTab = AddMenuItem(pmProject, QStringLiteral("sMenuAddNewTab"), QKeySequence(QStringLiteral("Shift+Ctrl+T")), 54);
  actAddNewTab->setToolTip(GetLocalizedConst(QStringLiteral("hintMenuAddNewTab")));
  connect(actAddNewTab, &QAction::triggered, this, [this] {
    if (MainWin()) MainWin()->ShowStartPageTab();
  });
  pmProject->addSeparator();
  actToggleDocPropsPane = AddMenuItem(pmProject, QStringLiteral("sMenuToggleDocPropsPane"),
                                      QKeySequence(QStringLiteral("Ctrl+Alt+F11")), -1);
  connect(actToggleDocPropsPane, &QAction::triggered, this, [this] {
    if (MainWin()) MainWin()->EnsureDocMetaDataPaneVisible();
  });
  pmProject->addSeparator();
  actSaveProject = AddMenuItem(pmProject, QStringLiteral("sMenuSaveProject"),
                               QKeySequence(QStringLiteral("Shift+Ctrl+Alt+S")), 18);
  connect(actSaveProject, &QAction::triggered, this, &TfrmPrjMgr::SaveProjectCommand);
  actCloseProject = AddMenuItem(pmProject, QStringLiteral("sMenuCloseProject"), {}, -1);
  connect(actCloseProject, &QAction::triggered, this, &TfrmPrjMgr::CloseProjectCommand);
  // The state is refreshed each time the menu opens, because a project can become empty or gain
  // documents without this form calling UpdateProjectMenu.
  connect(pmProject, &QMenu::aboutToShow, this, &TfrmPrjMgr::UpdateProjectMenu);
  btnMenu->setMenu(pmProject);
  // The state must be right before the menu is ever shown: SaveProject triggers actSaveProject
  // directly, and a disabled action ignores trigger().
  UpdateProjectMenu();
}

void TfrmPrjMgr::UpdateProjectMenu() {
  const bool open = FCurrProject != nullptr;
  // The test of open comes first so that && stops before a null project is dereferenced.
  actToggleDocPropsPane->setEnabled(open && !FCurrProject->IsProjectEmpty());
  actSaveProject->setEnabled(open);
}

// Gives out the forwarder rather than the form, so callers name the same object that the project
// has registered. The pointer is valid only as long as the form lives.
IQnProjectObserver* TfrmPrjMgr::GetProjectObserverInterface() const { return FObserverRef.get(); }

// ---------------------------------------------------------------- opening

bool TfrmPrjMgr::OpenProject(const QString& aPrjFile, const QString& aPrjTempWorkingFile, bool aIsReopening) {
  TQnProjectOperator& op = QnApp()->GetProjectOperator();
  if (aIsReopening) {
    // Reopening closes just the connection at this point; the old outline and project object are
    // replaced further down, once the file has opened again.
    CloseProjectFile();
  } else {
    if (FBackupRunning) return false;
    if (FCurrProject) {
      ITabStripForm* strip = MainWin() ? MainWin()->GetTabsForm() : nullptr;
      // The form is passed twice, as the caller and as the project manager. When the close is
      // refused, the current project stays open and the new one is not tried.
      if (!op.CloseProject(FObserverRef.get(), FObserverRef.get(), strip ? strip->ProjectObserver() : nullptr,
                           FCurrProject.get(), true, false))
        return false;
      // Closing normally ends in this form's AfterProjectClosed; whatever it
      // left goes now.
      FreeProject();
    }
  }

  // A file that is not a project is refused by the file layer before
  // anything is written to it; its own message says why.
  try {
    // A plain false ends the opening without a message, whereas an exception is turned into one
    // for the user.
    if (!FDocsDb->OpenDatabase(aPrjFile, false, true)) {
      CloseProjectFile();
      return false;
    }
  } catch (const std::exception& e) {
    CloseProjectFile();
    // A refused file stays bound to the object that tried it: the next
    // opening gets a fresh one.
    FDocsDb = std::make_shared<TDocsDb>();
    RaiseOpenFailure(aPrjFile, QString::fromUtf8(e.what()));
  }

  TQnBusyScope busy;
  // Until this method returns or throws, WriteNotesBack does nothing. The box may still hold
  // earlier text, and a focus change during loading would otherwise store it in the new project.
  TFlagScope loading(FIsLoading);
  if (aIsReopening) {
    // The outline goes before the project because it was built on that project's root document.
    delete FPrjTreeView;
    FPrjTreeView = nullptr;
    FCurrProject.reset();
  }

  // The project shares the connection opened above, so the file must be open before this point.
  FCurrProject = std::make_unique<TQnProject>(aPrjFile, aPrjTempWorkingFile, FDocsDb);
  TQnProject* prj = FCurrProject.get();
  FPrjTreeView = new TfrmPrjTreeView(this, FMainWinPtr, prj->RootDoc(), TQnSelectorType::stPrjMgr, prj);
  splitter->insertWidget(0, FPrjTreeView);
  // Extra height goes to the outline, while the notes keep their size when the pane grows.
  splitter->setStretchFactor(0, 1);
  FPrjTreeView->show();
  // The outline did not exist when the constructor set the sizes, so it gets the current font
  // here.
  ApplyCurrentFontSize();

  // The observers have to be in place before the loaded notice below is sent round.
  RegisterObservers();

  // A file the check let through may still fail to load (its Project table
  // emptied, say): the user is told what the model found.
  bool loaded = false;
  QString why;
  try {
    loaded = op.LoadProjectFromDb(FObserverRef.get(), prj, why);
  } catch (const std::exception& e) {
    why = QString::fromUtf8(e.what());
  }
  if (!loaded) {
    // The usual closing steps are run by hand so that the Word documents and the temp folder of
    // the failed project go too. They free the project, so prj must not be used afterwards.
    AfterProjectClosed(prj, false);
    FreeProject();
    RaiseOpenFailure(aPrjFile, why);
  }

  FPrjTreeView->PopulateTree(false);
  update();
  // The form is named as the caller and does its own part in the direct AfterProjectLoaded call
  // below, after the first document has been selected.
  op.InformAllObserversProjectLoaded(FObserverRef.get(), prj);
  SelectFirstDoc();
  AfterProjectLoaded(prj);
  return true;
}

void TfrmPrjMgr::RegisterObservers() {
  TQnProject* prj = FCurrProject.get();
  prj->RegisterObserver(FObserverRef);
  // The add-in module, when the host is one that listens.
  if (IHostAppPtr host = HostApp()) {
    // The add-in module supplies a separate observer object. Another host is registered only if it
    // is an observer itself, and then without ownership.
    if (auto* module = dynamic_cast<TAddInModule*>(host.get()))
      prj->RegisterObserver(module->ProjectObserver());
    else
      RegisterUnowned(prj, dynamic_cast<IQnProjectObserver*>(host.get()));
  }
  if (MainWin()) MainWin()->RegisterPanesAsProjectObservers(prj);
  prj->RegisterObserver(FPrjTreeView->GetProjectObserverInterface());
}

void TfrmPrjMgr::SelectFirstDoc() {
  TQnProject* prj = FCurrProject.get();
  TQnDoc* doc = prj->LastSelectedDoc();
  // The last selected document is used only while it is visible; otherwise the first visible child
  // of the root is taken. With no visible document nothing is selected.
  if (!doc || !doc->IsVisible()) doc = prj->RootDoc()->GetFirstVisibleChild();
  if (doc) QnApp()->GetProjectOperator().SelectDoc(nullptr, prj, doc, TQnSelectorType::stPrjMgr, true, false);
}

void TfrmPrjMgr::AfterProjectLoaded(TQnProject* aPrj) {
  // Notices about a project other than the one held here are ignored.
  if (!aPrj || aPrj != FCurrProject.get()) return;
  {
    TFlagScope loading(FIsLoading);
    memNotes->setPlainText(aPrj->Notes());
  }
  UpdateNotesCount();
  UpdateCaption();
  UpdateProjectMenu();
  QBuffer& tmpl = aPrj->DefaultDocumentTemplate();
  // A template the project already has is kept; only an empty one is filled from the host.
  if (tmpl.data().isEmpty()) {
    if (IHostAppPtr host = HostApp()) {
      const bool wasOpen = tmpl.isOpen();
      // QBuffer does not accept setData while it is open, so an open buffer is closed for the
      // change and opened again.
      if (wasOpen) tmpl.close();
      tmpl.setData(host->GetDefaultDocumentTemplate());
      if (wasOpen) tmpl.open(QIODevice::ReadWrite);
    }
  }
  // Rewinds so that the next reader starts at the first byte, wherever the position was left.
  if (tmpl.isOpen()) tmpl.seek(0);
}

// ---------------------------------------------------------------- closing

void TfrmPrjMgr::AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) {
  // On reopening, OpenProject replaces the objects itself. Once the project has been freed,
  // FCurrProject is null and a repeated notice ends here too.
  if (!aPrj || aPrj != FCurrProject.get() || aIsReopening) return;
  // This and the next step read names from aPrj, so they must precede FreeProject, which destroys
  // it. Documents close before the folder is removed because Windows would refuse to delete a file
  // that Word still holds open.
  if (IHostAppPtr host = HostApp()) host->CloseWordDocuments(aPrj->WorkingDocFileName());
  // The empty test matters: QDir takes an empty path as the current directory, and
  // removeRecursively would then delete that.
  if (const QString temp = aPrj->TempFolderIfMade(); !temp.isEmpty()) QDir(temp).removeRecursively();
  FreeProject();
  {
    // The next project's notes must not be taken for edits of these.
    TFlagScope loading(FIsLoading);
    memNotes->clear();
  }
  UpdateCaption();
}

// May run twice in a row, as it does after a failed load: a null outline, a closed file and an
// empty project pointer each make their step do nothing.
void TfrmPrjMgr::FreeProject() {
  delete FPrjTreeView;
  FPrjTreeView = nullptr;
  CloseProjectFile();
  FCurrProject.reset();
  if (actSaveProject) UpdateProjectMenu();
}

void TfrmPrjMgr::CloseProjectFile() {
  // The opened test lets failure paths call this whatever state the file is in. FDocsDb itself is
  // kept for the next opening.
  if (FDocsDb && FDocsDb->IsProjectDbOpened()) FDocsDb->CloseDatabase();
}

bool TfrmPrjMgr::CheckIfCanCloseProject() {
  // The close that follows has this form as its caller, so its save does
  // not ask the form: what was typed in the notes goes into the project now.
  WriteNotesBack();
  // Without a main window the count is 0 and the close is allowed without a question.
  const int count = MainWin() ? MainWin()->GetExternalExeOpenFileCount() : 0;
  if (count < 1) return true;
  // Refusing here keeps the project open, but the notes have already been copied into it.
  if (!ConfirmYesNo(GetLocalizedConstFmt(QStringLiteral("sXDocsOpenedExternallyConfirmClosePrj"), {count})))
    return false;
  // The programs are ended with the window: keep what they changed so far.
  if (auto* win = dynamic_cast<TWordAddinProjectMainWindow*>(MainWin())) win->StoreBackChangedExternalFiles();
  return true;
}

// ---------------------------------------------------------------- notes

void TfrmPrjMgr::WriteNotesBack() {
  if (FIsLoading || !FCurrProject) return;
  const QString text = memNotes->toPlainText();
  // Without this comparison, merely leaving the notes would mark an unchanged project as modified.
  if (text == FCurrProject->Notes()) return;
  FCurrProject->SetNotes(text);
  FCurrProject->SetContentModifiedInThisSession(true);
}

// Catches text still being typed: a save started by shortcut leaves the focus in the box, so no
// focus change has stored it.
void TfrmPrjMgr::BeforeSavingToDb(bool) { WriteNotesBack(); }

void TfrmPrjMgr::UpdateNotesCount() {
  // Counts UTF-16 units, line breaks included: "abc", a break and "de" show as (6), and a
  // character outside the basic plane counts as two.
  const int length = int(memNotes->toPlainText().length());
  lblNotesCount->setText(QStringLiteral("(%1)").arg(length));
  // The count stands in for hidden text, so it shows only while the panel is folded and not empty.
  lblNotesCount->setVisible(FNotesCollapsed && length > 0);
}

void TfrmPrjMgr::SetNotesPanelCollapsed(bool aCollapsed) {
  FNotesCollapsed = aCollapsed;
  memNotes->setVisible(!aCollapsed);
  btnNotesHeader->setArrowType(aCollapsed ? Qt::UpArrow : Qt::DownArrow);
  if (aCollapsed) {
    pnlNotes->setMaximumHeight(FNotesHeaderHeight);
  } else {
    // The limit is lifted before the sizes are set, or the panel would stay capped at the header's
    // height.
    pnlNotes->setMaximumHeight(QWIDGETSIZE_MAX);
    const int total = splitter->height();
    // At base scale a splitter 500 high gives the outline 416 and the notes 84. When the total is
    // not above the notes' full height, no positive share would remain for the outline and the
    // sizes are left alone.
    if (total > FNotesFullHeight) splitter->setSizes({total - FNotesFullHeight, FNotesFullHeight});
  }
  // Folded, minimum and maximum are equal, so the handle cannot stretch the panel. Unfolded, it
  // can shrink to twice the header, 48 at base scale.
  pnlNotes->setMinimumHeight(aCollapsed ? FNotesHeaderHeight : FNotesHeaderHeight * 2);
  UpdateNotesCount();
}

bool TfrmPrjMgr::eventFilter(QObject* watched, QEvent* event) {
  // Covers focus moving to another control of the form, which the application-wide handler skips.
  // The event is passed on, since the box must still process its own loss of focus.
  if (watched == memNotes && event->type() == QEvent::FocusOut) WriteNotesBack();
  if (watched == lblNotesCount && event->type() == QEvent::MouseButtonRelease) {
    SetNotesPanelCollapsed(!FNotesCollapsed);
    return true;
  }
  return TfrmEmbededBase::eventFilter(watched, event);
}

void TfrmPrjMgr::HandlePaneExit() {
  WriteNotesBack();
  if (FPrjTreeView) FPrjTreeView->treePrj->EndEditNode();
  QnApp()->RestoreDefaultHintFont();
}

// ---------------------------------------------------------------- caption, fonts

void TfrmPrjMgr::UpdateCaption() {
  // Only the file name is shown, without its folder; with no project the application's name takes
  // its place. The handle's Caption reads this window title.
  const QString caption = FCurrProject ? QFileInfo(FCurrProject->FileName()).fileName() : QnApp()->AppName();
  setWindowTitle(caption);
  if (MainWin()) MainWin()->SetPaneTitle(caption);
}

void TfrmPrjMgr::ApplyCurrentFontSize() {
  // Without a scale helper the base font size is used for both sizes, at scale 1.
  if (TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper())
    UpdateFontSize(scale->DesignTimeFontSizePt(), scale->ScaledFontSizeInPoint(), scale->UserCustomScale());
  else
    UpdateFontSize(TAppContext::cBaseFontSizePt, TAppContext::cBaseFontSizePt, 1);
}

void TfrmPrjMgr::UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) {
  TfrmEmbededBase::UpdateFontSize(aBaseFontSize, aScaledFontSize, aScale);
  // Both heights are worked out from the base constants each time, not from the previous result,
  // so repeated scale changes do not add up.
  FNotesHeaderHeight = ScaleControlSize(NotesPanelHeaderHeight);
  FNotesFullHeight = ScaleControlSize(NotesPanelFullHeight);
  QFont f = btnNotesHeader->font();
  f.setPointSize(aScaledFontSize);
  btnNotesHeader->setFont(f);
  btnNotesHeader->setFixedHeight(FNotesHeaderHeight);
  if (FNotesCollapsed) pnlNotes->setMaximumHeight(FNotesHeaderHeight);
  // The outline is sized through the form, which is why OpenProject applies the font again after
  // creating it.
  if (FPrjTreeView) FPrjTreeView->UpdateFontSize(aBaseFontSize, aScaledFontSize, aScale);
}

// The event serves only as a signal; the current values are read from the scale helper.
void TfrmPrjMgr::EventFontSizeScaleChanged(TEventFontSizeScaleChanged&) { ApplyCurrentFontSize(); }

// ---------------------------------------------------------------- outline

void TfrmPrjMgr::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType) {
  // Stops when the outline already has the document selected, as when the selection came from the
  // outline itself.
  if (!FPrjTreeView || !aDoc || FPrjTreeView->GetSelectedDoc() == aDoc) return;
  TQnStringTree* tree = FPrjTreeView->treePrj;
  // A document without a visible row gives null, and the outline's selection then stays as it was.
  if (PVirtualNode node = TQnPrjTreeControllerBase::GetVisibleNodeByDoc(tree, aDoc))
    TQnPrjTreeControllerBase::SelectNode(tree, node, true);
}

void TfrmPrjMgr::AfterProjectFiltered(TQnProject* aPrj, const QString&) {
  if (FPrjTreeView && aPrj == FCurrProject.get()) FPrjTreeView->treePrj->FullExpand();
}

void TfrmPrjMgr::FocusPrjMgrTreeView() {
  if (FPrjTreeView) FPrjTreeView->FocusPrjTreeView(true);
}

void TfrmPrjMgr::SelectNextNodeVertically() {
  if (FPrjTreeView) FPrjTreeView->SelectNextNodeVertically();
}

void TfrmPrjMgr::SelectPrevNodeVertically() {
  if (FPrjTreeView) FPrjTreeView->SelectPrevNodeVertically();
}

void TfrmPrjMgr::ShowForm() {
  show();
  if (FPrjTreeView) FPrjTreeView->ShowForm();
}

// True means the message was recognised, even if no outline is open and nothing moved.
bool TfrmPrjMgr::WindowMessage(uint32_t msg, intptr_t, const addin::MessageArg&) {
  switch (msg) {
    case WM_SELECT_NEXT_NODE: SelectNextNodeVertically(); return true;
    case WM_SELECT_PREV_NODE: SelectPrevNodeVertically(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- commands

void TfrmPrjMgr::SaveProjectCommand() {
  if (!FCurrProject) return;
  // The null caller leaves this form among the observers asked before the save, which is how
  // BeforeSavingToDb gets the notes in. The alert below appears only if the save does not throw.
  QnApp()->GetProjectOperator().SaveAllProjectData(nullptr, FCurrProject.get(), false);
  QnApp()->ShowInfoAlert(GetLocalizedConst(QStringLiteral("sPrjSaved")));
}

void TfrmPrjMgr::CloseProjectCommand() {
  // The pane closes the project from its own message loop, after this
  // command has returned.
  QWidget* pane = parentWidget();
  // Climbs to the nearest ancestor that is a project manager pane, since other widgets may lie
  // between. If none is found, the message goes to the direct parent.
  for (QWidget* w = pane; w; w = w->parentWidget())
    if (dynamic_cast<IPrjMgrPane*>(w)) {
      pane = w;
      break;
    }
  ITabStripForm* strip = MainWin() ? MainWin()->GetTabsForm() : nullptr;
  addin::MessageArg arg;
  // A cross-cast from the strip's interface to its QObject; without a strip the argument stays
  // null.
  arg.object = dynamic_cast<QObject*>(strip);
  addin::PostWindowMessage(pane, cWM_PRJMGR_CLOSE_PROJECT, 0, arg);
}
