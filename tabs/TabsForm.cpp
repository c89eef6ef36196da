/*
 * Runs the tabs as three parallel lists: FPages, the tabs of the bar and the sheets of FSheets
 * share one index, so whatever adds, moves or removes a page must change all three. A switch of
 * page goes through PageChanging, which deactivates FShownWindow, and PageChanged, which activates
 * the new window and selects its document. Code that changes the bar itself blocks its signals,
 * and bulk work clears FPageEventsAttached, so that these events do not run for intermediate
 * states. Layout is queued and merged, while a half-second timer colours the active tab by focus.
 */
#include "TabsForm.h"

#include "AppContextU.h"
#include "AppEvents.h"
#include "HostAppInterfaceU.h"
#include "ImagesModuleU.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnPageControlU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "TabWindowBaseForm.h"
#include "TabWindowClassProviderU.h"
#include "TobrinUtilsUi.h"
#include "ZuClockTimerU.h"
#include "ZuMenuOwnerDrawU.h"
#include "ZuUIScaleHelperU.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Undoes what it was made for when the scope ends, also on an exception.
template <typename F>
class TTabsScopeExit {
public:
  explicit TTabsScopeExit(F aUndo) : FUndo(std::move(aUndo)) {}
  // FUndo must not throw: an exception leaving a destructor ends the program.
  ~TTabsScopeExit() { FUndo(); }
  // A copy would run FUndo a second time, for example enabling updates or restoring a flag too
  // early.
  TTabsScopeExit(const TTabsScopeExit&) = delete;
  TTabsScopeExit& operator=(const TTabsScopeExit&) = delete;

private:
  F FUndo;
};

// RestoreTabs finds the document of a saved tab through this key, so with another key the tabs in
// existing project files would no longer find theirs.
const QString kDocIdSetting = QStringLiteral("DocId");

}  // namespace

// The base classes are initialised before the members, so the base still receives a filled
// AMainWin and FMainWin can take it by move afterwards.
TfrmTabs::TfrmTabs(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin)
    : TfrmEmbededBase(aOwner, AMainWin),
      TQnIgnoringProjectObserver(QStringLiteral("TfrmTabs")),
      FMainWin(std::move(AMainWin)),
      FPageCtrl(new TQnPageControl(this)),
      FSheets(new QStackedWidget(this)),
      FAddTab(new QToolButton(this)),
      FTabsPopup(new QToolButton(this)),
      FPmTabs(new QMenu(this)),
      FActCloseTab(new QAction(QStringLiteral("&Close Tab"), this)),
      FTimer(new qn::TClockTimer(this)) {
  setObjectName(QStringLiteral("frmTabs"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, cBackgroundColor);
  setPalette(pal);

  // Close buttons start off because DoLayout turns them on from two tabs up. Without expanding,
  // scrolling or eliding, tabs keep their natural width: SetTabCaption does the shortening, and
  // the popup button lists the tabs when they do not all fit.
  FPageCtrl->setTabsClosable(false);
  FPageCtrl->setExpanding(false);
  FPageCtrl->setUsesScrollButtons(false);
  FPageCtrl->setElideMode(Qt::ElideNone);
  FPageCtrl->setContextMenuPolicy(Qt::CustomContextMenu);
  FSheets->setObjectName(QStringLiteral("Sheets"));

  FAddTab->setObjectName(QStringLiteral("btnAddTab"));
  FAddTab->setText(QStringLiteral("+"));
  FAddTab->setToolTip(QStringLiteral("Add a new tab"));
  FAddTab->setFixedSize(20, 20);
  FAddTab->setAutoRaise(true);
  connect(FAddTab, &QToolButton::clicked, this, [this] { ShowStartPageTab(); });

  FTabsPopup->setObjectName(QStringLiteral("btnTabsPopup"));
  FTabsPopup->setArrowType(Qt::DownArrow);
  FTabsPopup->setFixedSize(16, 20);
  FTabsPopup->setAutoRaise(true);
  FTabsPopup->hide();
  connect(FTabsPopup, &QToolButton::clicked, this, &TfrmTabs::ShowTabsPopup);

  FPmTabs->setObjectName(QStringLiteral("pmTabs"));
  FActCloseTab->setObjectName(QStringLiteral("actCloseTab"));
  // The images exist while the add-in module runs.
  if (const TdmImages* images = dmImages()) FActCloseTab->setIcon(images->lstCommon.Icon(21));
  connect(FActCloseTab, &QAction::triggered, this, &TfrmTabs::CloseActiveIfAllowed);
  FPmTabs->addAction(FActCloseTab);
  dmMenuOwnerDraw().SetupOwnerDraw(FPmTabs);
  // The enabled state is worked out each time the menu opens, since the number of tabs may have
  // changed. The action closes the active tab, whichever tab lies under aPos.
  connect(FPageCtrl, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
    FActCloseTab->setEnabled(CanCloseActiveTabWindow());
    FPmTabs->popup(FPageCtrl->mapToGlobal(aPos));
  });

  connect(FPageCtrl, &QTabBar::currentChanged, this, &TfrmTabs::BarCurrentChanged);
  connect(FPageCtrl, &QTabBar::tabCloseRequested, this, [this](int aIndex) {
    // Refused here; the close runs after the click returned.
    QMetaObject::invokeMethod(this, [this, aIndex] { CloseFromButton(aIndex); }, Qt::QueuedConnection);
  });
  // The index is -1 for a double click beside the tabs. On a tab, the first click has already made
  // it current, so closing the active one closes the tab that was hit.
  connect(FPageCtrl, &QTabBar::tabBarDoubleClicked, this, [this](int aIndex) {
    if (aIndex >= 0) CloseActiveIfAllowed();
  });
  connect(FPageCtrl, &TQnPageControl::TabMouseDown, this, [] {
    if (QnAppExists()) QnApp()->CancelHint();
  });
  connect(FPageCtrl, &TQnPageControl::MouseLeave, this, [] {
    if (QnAppExists()) QnApp()->RestoreDefaultHintFont();
  });
  connect(FPageCtrl, &TQnPageControl::TabDropped, this, &TfrmTabs::TabDropped);

  TAppEventBus* bus = GetAppContext()->AppEventBus();
  bus->RegisterSubscriber<TAfterDocModifiedEvent>(this, &TfrmTabs::EventAfterDocModified);
  bus->RegisterSubscriber<TEventUserCustomScaleChanged>(this, &TfrmTabs::OnUIFontSizeScaleChanged);
  FSubscribed = true;

  const TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper();
  // This first call also sets FTabHeight, applies the style sheet and queues the first layout.
  // Without a scale helper the base font size and a scale of 1 are used.
  UpdateFontSize(TAppContext::cBaseFontSizePt, scale ? scale->ScaledFontSizeInPoint() : TAppContext::cBaseFontSizePt,
                 scale ? scale->UserCustomScale() : 1);
  // TimerTick starts the timer anew at its end, so each further tick depends on the one before it
  // having succeeded.
  FTimer->Start(cTimerIntervalMs, [this] { TimerTick(); });
}

TfrmTabs::~TfrmTabs() {
  if (FSubscribed) GetAppContext()->AppEventBus()->Unregister(this);
  FTimer->Stop();
  // The windows may live in the Word window cover, which outlives the strip.
  for (TPage& page : FPages) {
    // Window is a guarded pointer, null when the window was already destroyed along with its
    // parent. A living one leaves the project's observers before it is deleted, or the project
    // would keep a dangling pointer.
    if (!page.Window) continue;
    if (FProject) FProject->UnregisterObserver(page.Window->ProjectObserver());
    delete page.Window.data();
  }
  // FProject is cleared before the call, so OnUnregisteredAsProjectObserver finds nothing left to
  // do when it is called back.
  if (TQnProject* prj = std::exchange(FProject, nullptr)) prj->UnregisterObserver(static_cast<IQnProjectObserver*>(this));
}

// ---------------------------------------------------------------- pages

TQnProjectOperator& TfrmTabs::ProjectOperator() const {
  return FOperator ? *FOperator : QnApp()->GetProjectOperator();
}

// Asks FPages first because RemovePage erases the page before it removes the bar's tab: while the
// last page goes, the bar still has a current index but the answer is already -1.
int TfrmTabs::ActiveIndex() const { return FPages.empty() ? -1 : FPageCtrl->currentIndex(); }

// Null for an index out of range, so callers can pass ActiveIndex() or a failed search directly.
// Also null for a page whose window was taken out by CloseTabWindow with aWillReuseTab and not yet
// replaced.
TfrmTabWindowBase* TfrmTabs::TabWindow(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FPages[size_t(aIndex)].Window.data() : nullptr;
}

QString TfrmTabs::TabCaption(int aIndex) const { return FPageCtrl->tabText(aIndex); }

void TfrmTabs::SetActiveIndex(int aIndex) {
  if (aIndex < 0 || aIndex >= Count()) return;
  if (FPageEventsAttached) PageChanging();
  {
    // The page events are called by hand around this block; with the bar's signal left on,
    // BarCurrentChanged would run them a second time.
    const QSignalBlocker block(FPageCtrl);
    FPageCtrl->setCurrentIndex(aIndex);
    FSheets->setCurrentIndex(aIndex);
  }
  if (FPageEventsAttached) PageChanged();
}

void TfrmTabs::BarCurrentChanged(int aIndex) {
  // The user picked a tab: the bar changed already; the window shown until
  // now is the one to deactivate.
  FSheets->setCurrentIndex(aIndex);
  if (!FPageEventsAttached) return;
  PageChanging();
  PageChanged();
}

// FShownWindow is needed because the bar may already have moved on when this runs. A hidden strip
// does not deactivate the window, but forgets it all the same.
void TfrmTabs::PageChanging() {
  if (isVisible() && FShownWindow) FShownWindow->DeactivateTab();
  FShownWindow = nullptr;
}

void TfrmTabs::PageChanged() {
  TfrmTabWindowBase* window = TabWindow(ActiveIndex());
  FShownWindow = window;
  if (window) {
    window->ActivateTab();
    ShowCover(window->Kind()->TabAllowVisible());
  }
  // With no page the index is -1, which as quint16 would become 65535; the lower bound stores 0
  // instead.
  if (FProject) FProject->SetLastActiveTab(quint16(std::max(ActiveIndex(), 0)));
  // Brings the project's selected document in line with the tab. The selector stTabActivated marks
  // where the selection came from; AfterDocSelected switches to another existing tab for stPrjMgr
  // alone, so this does not bounce between tabs.
  if (window && window->CurrDoc() && FProject)
    ProjectOperator().SelectDoc(this, FProject, window->CurrDoc(), TQnSelectorType::stTabActivated, false,
                                            true);
  PostLayout();
}

void TfrmTabs::ShowCover(bool aShow) {
  if (MainWin()) MainWin()->ToggleWordWindowCover(aShow);
}

TfrmTabWindowBase* TfrmTabs::AddTab(TfrmTabWindowBaseClass aKind, TQnProject* aPrj, int aSheetIndex,
                                    int aTabUidInDb, bool aMakeActive, TQnDoc* aDoc, int aTag, bool aIsPermanentTab) {
  if (!aKind) return nullptr;
  setUpdatesEnabled(false);
  const TTabsScopeExit enable([this] { setUpdatesEnabled(true); });
  // An index beyond the last page counts as a new sheet too, so the FPages access below stays in
  // range.
  const bool isNew = aSheetIndex < 0 || aSheetIndex >= Count();
  QWidget* sheet = isNew ? new QWidget : FPages[size_t(aSheetIndex)].Sheet;
  const bool allowVisible = aKind->TabAllowVisible();
  if (allowVisible) ShowCover(true);
  QWidget* cover = MainWin() ? MainWin()->GetWordWindowCover() : nullptr;
  // The window's parent is the cover when there is one, but the sheet is passed along in both
  // cases, as it stands for the page in FSheets.
  QWidget* parent = cover ? cover : sheet;
  TfrmTabWindowBase* window = nullptr;
  try {
    window = TfrmTabWindowBase::Create(aKind, sheet, FMainWin, parent, FProject, aTabUidInDb, aDoc, aTag,
                                       aIsPermanentTab);
  } catch (...) {
    // A new sheet has no parent yet and is not in FPages, so nobody else would delete it. A reused
    // sheet belongs to its page and stays.
    if (isNew) delete sheet;
    throw;
  }
  if (aPrj) aPrj->RegisterObserver(window->ProjectObserver());
  if (allowVisible) window->setVisible(true);
  int index = aSheetIndex;
  if (isNew) {
    // The first tab added to an empty bar becomes current by itself and would emit currentChanged
    // before caption and icon are set.
    const QSignalBlocker block(FPageCtrl);
    FPages.push_back({sheet, window});
    FSheets->addWidget(sheet);
    index = FPageCtrl->addTab(QString());
    if (FPages.size() == 1) FShownWindow = nullptr;
  } else {
    FPages[size_t(index)].Window = window;
  }
  SetTabCaption(index, window->GetTabCaption());
  SetTabIcon(index, window->GetImageIndex());
  // Windows on the cover share one parent, so one made visible in the background would lie over
  // the active one and is hidden again. When this is the first tab, the bar has already made it
  // current, and it stays visible even without aMakeActive.
  if (aMakeActive)
    SetActiveIndex(index);
  else if (allowVisible && index != ActiveIndex())
    window->hide();
  PostLayout();
  return window;
}

QWidget* TfrmTabs::AddDocumentTab(TQnDoc* aDoc) {
  // No user action lies behind this choice of kind, hence stUnknown. When no registered kind takes
  // the document, no tab is made and the result is null.
  TfrmTabWindowBaseClass kind = TTabWindowClassProvider::GetInst().GetFormClass(FProject, aDoc, TQnSelectorType::stUnknown);
  return kind ? AddTab(kind, FProject, -1, -1, true, aDoc, 0, false) : nullptr;
}

namespace {
// Searches the registry by class name, so this code needs no knowledge of the window class itself.
// When no such kind is registered the answer is null, and both callers then leave the strip as it
// is.
TfrmTabWindowBaseClass CorkboardKind() {
  for (TfrmTabWindowBaseClass kind : TTabWindowClassProvider::GetInst().Items())
    if (kind->ClassName == QLatin1String("TfrmTabWindowCorkboard")) return kind;
  return nullptr;
}
}  // namespace

QWidget* TfrmTabs::AddCorkboardViewTab(TQnDoc* aDoc) {
  TfrmTabWindowBaseClass kind = CorkboardKind();
  return kind ? AddTab(kind, FProject, -1, -1, true, aDoc, 0, false) : nullptr;
}

void TfrmTabs::ReplaceActiveTabWindow(TfrmTabWindowBaseClass aReplaceBy, TQnProject* aPrj, int aTabUidInDb,
                                      bool aMakeActive, TQnDoc* aDoc, int aTag, bool aIsPermanentTab) {
  const int active = ActiveIndex();
  if (active < 0 || !aReplaceBy) return;
  setUpdatesEnabled(false);
  const TTabsScopeExit enable([this] { setUpdatesEnabled(true); });
  // Empties the page but keeps its sheet and tab, so AddTab can fill the same index. DisposeWindow
  // has cleared FShownWindow by then, so the page events that AddTab may run do not deactivate the
  // old window twice.
  CloseTabWindow(active, false, true);
  AddTab(aReplaceBy, aPrj, active, aTabUidInDb, aMakeActive, aDoc, aTag, aIsPermanentTab);
}

void TfrmTabs::ReplaceActiveTabWindowWithCorkboard(TQnProject* aPrj, TQnDoc* aDoc) {
  // The last argument makes the tab permanent: AfterDocSelected then leaves it in place when a
  // document is selected that its kind does not show, unless it is an any-file window.
  // AddCorkboardViewTab opens one without that protection.
  ReplaceActiveTabWindow(CorkboardKind(), aPrj, -1, true, aDoc, 0, true);
}

void TfrmTabs::ShowStartPageTab() {
  // The pane is brought up even when no project or no start page kind is there to make a tab from.
  HostApp()->ActivateTabsPane();
  if (FProject && FStartPageKind) AddTab(FStartPageKind, FProject, -1, -1, true, nullptr, 0, false);
}

void TfrmTabs::NewFileExplorerTab(bool aFlashHint) {
  // The hint flag travels to the new window as its tag, 1 or 0.
  if (FProject && FFileExplorerKind) AddTab(FFileExplorerKind, FProject, -1, -1, true, nullptr, aFlashHint ? 1 : 0, false);
}

// Takes the window off the project's observers first, so it gets no more project calls while it
// waits for deletion. Null is accepted, as a page may have lost its window.
void TfrmTabs::DisposeWindow(TfrmTabWindowBase* aWindow) {
  if (!aWindow) return;
  if (FProject) FProject->UnregisterObserver(aWindow->ProjectObserver());
  if (FShownWindow == aWindow) {
    aWindow->DeactivateTab();
    FShownWindow = nullptr;
  }
  // Its own call may still be running: off the strip now, gone later.
  aWindow->hide();
  // Moves the window out of its sheet or the cover, so that deleting either of them does not
  // delete the window early.
  aWindow->setParent(this);
  aWindow->hide();
  aWindow->deleteLater();
}

void TfrmTabs::RemovePage(int aIndex) {
  // Works on a copy, since the entry is erased before DisposeWindow runs: calls made from
  // DeactivateTab then no longer find the page in FPages.
  TPage page = FPages[size_t(aIndex)];
  FPages.erase(FPages.begin() + aIndex);
  DisposeWindow(page.Window);
  {
    const QSignalBlocker block(FPageCtrl);
    FPageCtrl->removeTab(aIndex);
    FSheets->removeWidget(page.Sheet);
  }
  // Removing the tab may have moved the bar's current index while its signals were blocked, so the
  // stack is matched to it by hand.
  FSheets->setCurrentIndex(FPageCtrl->currentIndex());
  // Taking a sheet out of the stack does not delete it.
  page.Sheet->deleteLater();
}

bool TfrmTabs::CloseTabWindow(int aIndex, bool aIsClosingProject, bool aWillReuseTab) {
  // A window put back into its sheet may be the last one.
  if (aIndex < 0 || aIndex >= Count() || (!aWillReuseTab && !CanCloseTabWindow(aIndex))) return false;
  const TQnScreenUpdatingPause screen;
  FPageCtrl->setUpdatesEnabled(false);
  const TTabsScopeExit updates([this] { FPageCtrl->setUpdatesEnabled(true); });
  if (aIndex == ActiveIndex() && !aIsClosingProject && !aWillReuseTab) {
    // The neighbour takes over before the page goes: closing tab 2 activates tab 1, closing tab 0
    // activates tab 1, which becomes tab 0 after the removal. The index exists because
    // CanCloseTabWindow demands at least two tabs.
    const int next = aIndex == 0 ? 1 : aIndex - 1;
    PageChanging();
    {
      const QSignalBlocker block(FPageCtrl);
      FPageCtrl->setCurrentIndex(next);
      FSheets->setCurrentIndex(next);
    }
    // Does the activating half of PageChanged by hand. The document of the neighbour is not
    // selected through the operator here.
    if (TfrmTabWindowBase* window = TabWindow(next)) {
      FShownWindow = window;
      window->ActivateTab();
      ShowCover(window->Kind()->TabAllowVisible());
    }
  }
  {
    // The old value is put back rather than true, so a caller that had already detached the events
    // keeps them detached.
    const bool attached = std::exchange(FPageEventsAttached, false);
    const TTabsScopeExit reattach([this, attached] { FPageEventsAttached = attached; });
    if (aWillReuseTab) {
      DisposeWindow(std::exchange(FPages[size_t(aIndex)].Window, nullptr));
    } else {
      RemovePage(aIndex);
    }
  }
  if (FProject) FProject->SetLastActiveTab(quint16(std::max(ActiveIndex(), 0)));
  PostLayout();
  return true;
}

void TfrmTabs::CloseActiveIfAllowed() {
  if (CanCloseActiveTabWindow()) CloseTabWindow(ActiveIndex(), false, false);
}

// Runs from the event queue, when tabs may have gone since the click, so the index is checked
// again.
void TfrmTabs::CloseFromButton(int aIndex) {
  if (CanCloseTabWindow(aIndex)) CloseTabWindow(aIndex, false, false);
}

void TfrmTabs::TabDropped(int aSource, int aTarget) {
  if (aSource < 0 || aTarget < 0 || aSource >= Count() || aTarget >= Count()) return;
  const bool attached = std::exchange(FPageEventsAttached, false);
  {
    const QSignalBlocker block(FPageCtrl);
    FPageCtrl->moveTab(aSource, aTarget);
    const TPage page = FPages[size_t(aSource)];
    // Erasing first and then inserting at aTarget gives the order moveTab gives: with A B C D,
    // moving 0 to 2 leaves B C D and then B C A D. Another order of steps would pair captions with
    // the wrong windows.
    FPages.erase(FPages.begin() + aSource);
    FPages.insert(FPages.begin() + aTarget, page);
    FSheets->removeWidget(page.Sheet);
    FSheets->insertWidget(aTarget, page.Sheet);
    FSheets->setCurrentIndex(FPageCtrl->currentIndex());
  }
  FPageEventsAttached = attached;
  // The same page stays active, but its index may have changed with the move.
  if (FProject) FProject->SetLastActiveTab(quint16(std::max(ActiveIndex(), 0)));
  PostLayout();
}

// ---------------------------------------------------------------- queries

bool TfrmTabs::ActivateDocumentTabWindow(TQnDoc* aDoc) {
  const int index = GetDocumentTabWindowIndex(aDoc);
  if (index < 0) return false;
  // SetActiveIndex runs the page events even for the current page, so an already active tab is
  // left alone.
  if (index != ActiveIndex()) SetActiveIndex(index);
  return true;
}

void TfrmTabs::FocusActiveTabWindow() {
  if (TfrmTabWindowBase* window = TabWindow(ActiveIndex())) window->setFocus();
}

// The null check matters: a page without a window would otherwise match a null argument.
int TfrmTabs::GetTabIndxByTabWindow(QWidget* aTabWindow) {
  for (int i = 0; i < Count(); ++i)
    if (aTabWindow && FPages[size_t(i)].Window == aTabWindow) return i;
  return -1;
}

bool TfrmTabs::IsTabWindowActive(QWidget* aTabWindow) {
  return aTabWindow && ActiveIndex() >= 0 && TabWindow(ActiveIndex()) == aTabWindow;
}

QWidget* TfrmTabs::GetActiveTabWindow() { return TabWindow(ActiveIndex()); }

// Compares document objects, whereas GetDocumentTabWindowIndexByDocId compares ids and so also
// finds a tab through another object with the same id.
QWidget* TfrmTabs::GetTabWindowByDoc(TQnDoc* aDoc) {
  for (const TPage& page : FPages)
    if (aDoc && page.Window && page.Window->CurrDoc() == aDoc) return page.Window;
  return nullptr;
}

int TfrmTabs::GetDocumentTabWindowIndex(TQnDoc* aDoc) const {
  return aDoc ? GetDocumentTabWindowIndexByDocId(aDoc->DocId()) : -1;
}

int TfrmTabs::GetDocumentTabWindowIndexByDocId(qint64 aDocId) const {
  for (int i = 0; i < Count(); ++i)
    if (TfrmTabWindowBase* w = TabWindow(i); w && w->CurrDoc() && w->CurrDoc()->DocId() == aDocId) return i;
  return -1;
}

bool TfrmTabs::IsDocumentOpened(TQnDoc* aDoc) { return GetDocumentTabWindowIndex(aDoc) >= 0; }

// Focus counts as the tab's when it lies in Word's document area, known by the window class _WwG,
// in the page's sheet or window, or anywhere in the cover. The sheet alone would not do, since
// windows on the cover are not its children.
bool TfrmTabs::IsActiveTabFocused() const {
  const int active = ActiveIndex();
  if (active < 0) return false;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* w = focus; w; w = w->parentWidget())
    if (w->property("windowClass").toString() == QLatin1String("_WwG")) return true;
  if (!focus) return false;
  const TPage& page = FPages[size_t(active)];
  if (page.Sheet->isAncestorOf(focus) || (page.Window && (page.Window == focus || page.Window->isAncestorOf(focus))))
    return true;
  QWidget* cover = MainWin() ? MainWin()->GetWordWindowCover() : nullptr;
  return cover && (cover == focus || cover->isAncestorOf(focus));
}

// ---------------------------------------------------------------- captions, layout, look

void TfrmTabs::SetTabCaption(int aIndex, const QString& aCaption) {
  if (aIndex < 0 || aIndex >= Count()) return;
  const QFont font = FPageCtrl->font();
  QString caption = aCaption;
  if (TZuHelperUi::GetTextWidth(aCaption, font) > cMaxCaptionWidth) {
    // The longest prefix that fits with the ellipsis, found by halving.
    const QString ellipsis = QStringLiteral("...");
    int lo = 0, hi = int(aCaption.size());
    while (lo < hi) {
      // Prefixes up to lo are known to fit, those above hi not. Rounding up lets the loop end when
      // hi is lo + 1. With 10 characters of which 6 fit, mid runs 5, 8, 6, 7 and lo ends at 6; if
      // none fits, the caption is the ellipsis alone.
      const int mid = (lo + hi + 1) / 2;
      if (TZuHelperUi::GetTextWidth(aCaption.left(mid) + ellipsis, font) <= cMaxCaptionWidth)
        lo = mid;
      else
        hi = mid - 1;
    }
    caption = aCaption.left(lo) + ellipsis;
  }
  FPageCtrl->setTabText(aIndex, caption);
  // The text changes the width of the tab, and the add button sits right after the last one.
  PlaceAddButton();
}

void TfrmTabs::SetTabIcon(int aIndex, int aImageIndex) {
  if (aIndex < 0 || aIndex >= Count()) return;
  const TdmImages* images = dmImages();
  // A negative index or missing images give an empty icon, which also clears an earlier one.
  FPageCtrl->setTabIcon(aIndex, aImageIndex >= 0 && images ? images->lstCommon.Icon(aImageIndex) : QIcon());
  PlaceAddButton();
}

// Many changes in one go lead to a single layout: the first request sets the flag and queues the
// call, later ones return until DoLayout has run.
void TfrmTabs::PostLayout() {
  if (std::exchange(FLayoutPosted, true)) return;
  QMetaObject::invokeMethod(this, [this] { DoLayout(); }, Qt::QueuedConnection);
}

void TfrmTabs::DoLayout() {
  // Cleared before the work, so a request made during the layout queues another one instead of
  // being lost.
  FLayoutPosted = false;
  setUpdatesEnabled(false);
  const TTabsScopeExit enable([this] { setUpdatesEnabled(true); });
  // Comes before the geometry and the fit test because close buttons widen the tabs. The limit of
  // two is the one CanCloseTabWindow applies.
  FPageCtrl->setTabsClosable(Count() >= 2);
  // Room for both buttons and their gaps: 20 + 16 + 8 = 44, so a strip 400 wide gives the bar 356.
  const int reserve = FAddTab->width() + FTabsPopup->width() + 8;
  FPageCtrl->setGeometry(0, 0, std::max(0, width() - reserve), FTabHeight);
  FSheets->setGeometry(0, FTabHeight, width(), std::max(0, height() - FTabHeight));
  PlaceAddButton();
  const bool fit = FPageCtrl->AllTabsFit();
  FTabsPopup->setVisible(!fit);
  FTabsPopup->move(width() - FTabsPopup->width() - 2, (FTabHeight - FTabsPopup->height()) / 2);
}

void TfrmTabs::PlaceAddButton() {
  const int edge = FPageCtrl->width();
  // QRect::right() is the last pixel inside the tab, hence the + 1 before the gap of 6: a tab at
  // 100 with width 80 puts the button at 186. Tabs running past a bar of 356 hold it at 358; it
  // then ends at 378, before the popup button at 382.
  const int x = Count() == 0 ? 6 : std::min(FPageCtrl->tabRect(Count() - 1).right() + 1 + 6, edge + 2);
  FAddTab->move(x, (FTabHeight - FAddTab->height()) / 2);
}

void TfrmTabs::resizeEvent(QResizeEvent* aEvent) {
  TfrmEmbededBase::resizeEvent(aEvent);
  PostLayout();
}

void TfrmTabs::ShowTabsPopup() {
  // Built afresh for each click, so it shows the present captions. An entry holds just an index,
  // which SetActiveIndex checks before use.
  QMenu menu(this);
  for (int i = 0; i < Count(); ++i)
    menu.addAction(FPageCtrl->tabText(i), this, [this, i] { SetActiveIndex(i); });
  menu.exec(FTabsPopup->mapToGlobal(QPoint(0, FTabsPopup->height())));
}

void TfrmTabs::ApplyStyle() {
  FPageCtrl->setStyleSheet(QStringLiteral("QTabBar { background: %1; }"
                                          "QTabBar::tab { height: %2px; padding: 0 8px; background: %1;"
                                          " border: 1px solid #C8C8C8; border-bottom: none; margin-right: 1px; }"
                                          "QTabBar::tab:selected { font-weight: bold; background: %3; }")
                               .arg(cBackgroundColor.name())
                               .arg(FTabHeight - 2)
                               .arg(FActiveColor.name()));
}

void TfrmTabs::TimerTick() {
  try {
    // While another application is in front, or the strip is hidden or empty, the tab keeps its
    // last colour.
    if (HostApp()->IsWordWindowForeground() && isVisible() && ActiveIndex() >= 0) {
      const QColor color = IsActiveTabFocused() ? cFocusedColor : cUnfocusedColor;
      // Setting a style sheet makes Qt restyle the bar, so it is done on a change of colour and
      // not on every tick.
      if (color != FActiveColor) {
        FActiveColor = color;
        ApplyStyle();
      }
    }
  } catch (...) {
    return;  // stopped for good
  }
  FTimer->Start(cTimerIntervalMs, [this] { TimerTick(); });
}

void TfrmTabs::UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) {
  setUpdatesEnabled(false);
  const TTabsScopeExit enable([this] { setUpdatesEnabled(true); });
  TfrmEmbededBase::UpdateFontSize(aBaseFontSize, aScaledFontSize, aScale);
  // Adding 0.5 before the cut rounds to the nearest pixel: 27 from ScaleControlSize at a scale of
  // 1.25 is 33.75 and gives 34. ApplyStyle reads the result, so it must follow.
  FTabHeight = int(ScaleControlSize(cTabHeight) * aScale + 0.5f);
  ApplyStyle();
  for (const TPage& page : FPages)
    if (page.Window) page.Window->UpdateFontSize(aBaseFontSize, aScaledFontSize, aScale);
  PostLayout();
}

// ---------------------------------------------------------------- bus

void TfrmTabs::EventAfterDocModified(TAfterDocModifiedEvent& aEvent) {
  const TQnDocProps props = aEvent.ModifiedProps();
  // Other changed properties cannot alter a caption taken from the title. A document without a tab
  // yields index -1 and a null window below, so nothing happens.
  if (!aEvent.Doc() || !(props.Contains(TQnDocProp::dpAllProps) || props.Contains(TQnDocProp::dpTitle))) return;
  const int index = GetDocumentTabWindowIndexByDocId(aEvent.Doc()->DocId());
  if (TfrmTabWindowBase* window = TabWindow(index)) SetTabCaption(index, window->GetTabCaption());
}

void TfrmTabs::OnUIFontSizeScaleChanged(TEventUserCustomScaleChanged& aEvent) {
  const TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper();
  // The scale is taken from the event, the font size from the helper.
  UpdateFontSize(TAppContext::cBaseFontSizePt, scale ? scale->ScaledFontSizeInPoint() : TAppContext::cBaseFontSizePt,
                 aEvent.Scale());
}

// ---------------------------------------------------------------- the project's calls

void TfrmTabs::OnUnregisteredAsProjectObserver(TQnProject* aPrj) {
  if (aPrj == FProject) FProject = nullptr;
}

void TfrmTabs::AfterProjectLoaded(TQnProject*) {
  // With the events detached, building the tabs selects no document and does not overwrite the
  // last active tab, which RestoreTabs reads after adding the pages.
  const bool attached = std::exchange(FPageEventsAttached, false);
  const TTabsScopeExit reattach([this, attached] { FPageEventsAttached = attached; });
  RestoreTabs();
}

void TfrmTabs::RestoreTabs() {
  if (!FProject || !FProject->Db()) return;
  IDocsDb& db = *FProject->Db();
  TTabWindowClassProvider& kinds = TTabWindowClassProvider::GetInst();
  for (const TQnTabInfo& row : db.ReadTabList(-1)) {
    TQnDoc* doc = FProject->RootDoc()->FindChildById(db.ReadTabSettingInt(row.TabUidInDb, kDocIdSetting), true);
    // Rows whose document is gone, or which already has a tab, are skipped. The kind is chosen
    // anew by the registry, not by the saved type name.
    if (!doc || GetDocumentTabWindowIndexByDocId(doc->DocId()) >= 0) continue;
    if (TfrmTabWindowBaseClass kind = kinds.GetFormClass(FProject, doc, TQnSelectorType::stUnknown))
      AddTab(kind, FProject, -1, row.TabUidInDb, false, doc, 0, false);
  }
  // Nothing could be restored: open the last selected document, else the first visible one, so the
  // strip does not start empty if a kind takes it.
  if (FPages.empty()) {
    TQnDoc* doc = FProject->LastSelectedDoc();
    if (!doc) doc = FProject->RootDoc()->GetFirstVisibleChild();
    if (doc)
      if (TfrmTabWindowBaseClass kind = kinds.GetFormClass(FProject, doc, TQnSelectorType::stUnknown))
        AddTab(kind, FProject, -1, -1, true, doc, 0, false);
  }
  if (FPages.empty()) return;
  const int last = FProject->LastActiveTab();
  // Skipped rows can leave fewer tabs than were saved: a stored 4 with three tabs falls back to 0.
  const int active = last < Count() ? last : 0;
  SetActiveIndex(active);  // page events detached: only the sheet changes
  if (TfrmTabWindowBase* window = TabWindow(active)) {
    // The detached events activated none of the new windows, so the part of PageChanged that
    // concerns windows is done here, after all others were told that they are inactive.
    for (const TPage& page : FPages)
      if (page.Window && page.Window != window) page.Window->DeactivateTab();
    FShownWindow = window;
    window->ActivateTab();
    ShowCover(window->Kind()->TabAllowVisible());
  }
}

void TfrmTabs::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) {
  if (!aDoc || !FProject) return;
  // A document that already has a fitting tab never replaces the active one. Its tab comes to the
  // front for a selection with stPrjMgr; with other selectors the strip stays as it is.
  if (auto* shown = static_cast<TfrmTabWindowBase*>(GetTabWindowByDoc(aDoc));
      shown && shown->Kind()->SupportsDoc(FProject, aDoc, aSelector)) {
    if (!IsTabWindowActive(shown) && aSelector == TQnSelectorType::stPrjMgr) ActivateDocumentTabWindow(aDoc);
    return;
  }
  TfrmTabWindowBase* active = TabWindow(ActiveIndex());
  if (!active) return;
  // The active window stays when its kind can show the document or the tab is permanent. An
  // any-file window is the exception and gives way in both cases.
  if ((active->Kind()->SupportsDoc(FProject, aDoc, aSelector) || active->IsPermanentTab()) &&
      !active->IsAnyFileTabWindow())
    return;
  if (TfrmTabWindowBaseClass kind =
          TTabWindowClassProvider::GetInst().GetFormClass(FProject, aDoc, TQnSelectorType::stUnknown))
    ReplaceActiveTabWindow(kind, FProject, -1, true, aDoc, 0, false);
}

// Saving has to happen here, while the windows still exist: AfterProjectClosed removes them all.
// The close is never cancelled by the strip.
void TfrmTabs::BeforeCloseProject(bool&) { SaveTabs(); }

void TfrmTabs::SaveTabs() {
  if (!FProject || !FProject->Db()) return;
  IDocsDb& db = *FProject->Db();
  // Comes before the early return for an empty list, so old tabs are cleared even when none can be
  // saved now.
  db.ClearLastOpnedTabs();
  TQnTabInfoArray tabs;
  // The active tab's place among the saved tabs: its own when it is saved,
  // else that of the saved tab before it; the restore reads it that way.
  int lastActive = 0;
  const int active = ActiveIndex();
  for (int i = 0; i < Count(); ++i) {
    TfrmTabWindowBase* window = TabWindow(i);
    if (!window || !window->TabStateCanBeSaved()) continue;
    // With A and C saved, B not, and B active, the result is 0, the place of A; with C active it
    // is 1, because the unsaved B takes no place.
    if (i <= active) lastActive = int(tabs.size());
    TQnTabInfo info;
    info.TabGroup = -1;
    info.TabIdx = int(tabs.size());
    info.TabTypeName = window->Kind()->ClassName;
    info.TabWindow = window;
    // Stands for a row without an id. The last loop writes settings just for entries that have an
    // id of 0 or more after SaveTabList.
    info.TabUidInDb = -1;
    tabs.append(info);
  }
  FProject->SetLastActiveTab(quint16(lastActive));
  if (tabs.isEmpty() || !db.SaveTabList(tabs)) return;
  for (const TQnTabInfo& info : tabs)
    if (auto* window = qobject_cast<TfrmTabWindowBase*>(info.TabWindow.data()); window && info.TabUidInDb >= 0)
      window->SaveTabSettings(&db, info.TabUidInDb);
}

void TfrmTabs::AfterProjectClosed(TQnProject* aPrj, bool) {
  if (aPrj != FProject) return;
  // Must run while FProject is still set, because DisposeWindow unregisters each window from it.
  CloseAllTabs();
  // The project goes with its form; nothing is left to unregister from.
  FProject = nullptr;
}

void TfrmTabs::CloseAllTabs() {
  const bool attached = std::exchange(FPageEventsAttached, false);
  {
    const TTabsScopeExit reattach([this, attached] { FPageEventsAttached = attached; });
    // Going from the back keeps the remaining indexes valid. RemovePage is called directly because
    // CloseTabWindow would refuse the last tab.
    for (int i = Count() - 1; i >= 0; --i) RemovePage(i);
  }
  FShownWindow = nullptr;
  ShowCover(false);
}
