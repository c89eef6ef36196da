/*
 * Routes one Word window's requests to whichever form or strip its panes offer at that moment.
 * Panes arrive through SetPaneOf, and each request looks up its interface again from the weak pane
 * pointers, so a missing pane means a neutral answer or no action, with showing the cover as the
 * exception that throws. No project is stored here: GetProject asks the project manager form. The
 * window keeps only the cover, made when first shown, and the outside programs, which ask it back
 * whether a project is still the one it shows.
 */
#include "WordAddinPrjMainWindowU.h"

#include "AddinModule.h"
#include "AdxPaneInstanceMgrU.h"
#include "AppUtilsU.h"
#include "DocMetaDataFormIntfU.h"
#include "ExternalExeFilesU.h"
#include "HostSite.h"
#include "PrjMgrPaneIntfU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "TaskPane.h"
#include "WordHelperU.h"
#include "WordWindowCoverU.h"

namespace {
// The strip's operations with what they answer while the window has no strip.
template <class R, class F>
R OnStrip(ITabStripForm* aStrip, R aNone, F&& aCall) {
  // R is deduced from aNone as well as from the named result, so callers that answer with a
  // pointer pass a typed null; a bare nullptr would not match QWidget*.
  return aStrip ? aCall(*aStrip) : aNone;
}

// The form or pane is held by its window, not by the project: the project
// gets a reference that does not own it (identity kept, so it can be
// unregistered and skipped as the caller by its own pointer). The reference
// has a control block of its own whose deleter does nothing: the observer
// walk follows its place in the list through a weak reference, which must
// not read as expired while the entry is listed.
void RegisterUnowned(TQnProject* aPrj, IQnProjectObserver* aObserver) {
  // The observer is null when a pane is missing or does not offer the interface, and then nothing
  // is registered.
  if (aObserver) aPrj->RegisterObserver(std::shared_ptr<IQnProjectObserver>(aObserver, [](IQnProjectObserver*) {}));
}
}  // namespace

// The callback holds a plain pointer to this window, which works because the window owns the
// object that keeps it. A null project is answered with false, even when the window itself has no
// project.
TWordAddinProjectMainWindow::TWordAddinProjectMainWindow(word::ApplicationPtr aWordApp)
    : FWordApp(std::move(aWordApp)),
      FExternalFiles(std::make_unique<TExternalExeFiles>([this](TQnProject* aPrj) { return aPrj && GetProject() == aPrj; })) {}

TWordAddinProjectMainWindow::~TWordAddinProjectMainWindow() {
  // The programs first: their ends must not reach a window being freed.
  FExternalFiles->TerminateAll();
  // A QPointer does not own what it points to, so the cover is deleted by hand. If it already went
  // with its parent widget the pointer reads null and the delete does nothing.
  delete FCover.data();
}

std::shared_ptr<IProjectMainWindow> TWordAddinProjectMainWindow::Make(const word::ApplicationPtr& aWordApp) {
  return std::make_shared<TWordAddinProjectMainWindow>(aWordApp);
}

void TWordAddinProjectMainWindow::SetPaneOf(IProjectMainWindow& aMainWin, int aKind, addin::TaskPane* aPane) {
  // Another implementation of the interface has no such slots, so the call is ignored, as is an
  // unknown kind.
  auto* win = dynamic_cast<TWordAddinProjectMainWindow*>(&aMainWin);
  if (!win) return;
  switch (aKind) {
    case pkPrjMgr: win->SetPrjMgrPane(aPane); break;
    case pkTabs: win->SetTabsPane(aPane); break;
    case pkMetaData: win->SetMetaDataPane(aPane); break;
    default: break;
  }
}

// ---------------------------------------------------------------- panes

void TWordAddinProjectMainWindow::hookPane(QPointer<addin::TaskPane>& aSlot, addin::TaskPane* aPane,
                                           void (TWordAddinProjectMainWindow::*aEntered)(),
                                           void (TWordAddinProjectMainWindow::*aLeft)()) {
  // Setting the same pane twice must stop here, or its signals would be connected twice and each
  // handler would run twice per event.
  if (aSlot == aPane) return;
  // Drops every connection from the old pane to this window, so focus changes in a replaced pane
  // no longer reach the handlers.
  if (aSlot) aSlot->disconnect(this);
  aSlot = aPane;
  // A null pane empties the slot, which is how a pane is taken away.
  if (!aPane) return;
  connect(aPane, &addin::TaskPane::entered, this, aEntered);
  connect(aPane, &addin::TaskPane::exited, this, aLeft);
}

void TWordAddinProjectMainWindow::SetPrjMgrPane(addin::TaskPane* aPane) {
  hookPane(FPrjMgrPane, aPane, &TWordAddinProjectMainWindow::prjMgrPaneEntered,
           &TWordAddinProjectMainWindow::prjMgrPaneLeft);
}

// No focus events are needed from this pane, so the slot is simply overwritten.
void TWordAddinProjectMainWindow::SetTabsPane(addin::TaskPane* aPane) { FTabsPane = aPane; }

// Entering this pane only ends the editors in the active tab window, so that method serves
// directly as the handler; the form hears of the exit alone.
void TWordAddinProjectMainWindow::SetMetaDataPane(addin::TaskPane* aPane) {
  hookPane(FMetaDataPane, aPane, &TWordAddinProjectMainWindow::EndAllVclTextEditorsInMiddleWindow,
           &TWordAddinProjectMainWindow::metaDataPaneLeft);
}

IPrjMgrPane* TWordAddinProjectMainWindow::prjMgrPaneIntf() const {
  // The interface is not a base of TaskPane as such, so it is looked for in the pane's actual
  // class. A null pane or one without it gives null, which the callers test for.
  return dynamic_cast<IPrjMgrPane*>(FPrjMgrPane.data());
}

IDocMetaDataForm* TWordAddinProjectMainWindow::metaDataForm() const {
  auto* pane = dynamic_cast<IDocMetaDataPane*>(FMetaDataPane.data());
  return pane ? pane->GetDocMetaDataForm() : nullptr;
}

void TWordAddinProjectMainWindow::prjMgrPaneEntered() {
  EndAllVclTextEditorsInMiddleWindow();
  if (IPrjMgrForm* form = GetPrjMgrForm()) form->HandlePaneEnter();
}

void TWordAddinProjectMainWindow::prjMgrPaneLeft() {
  if (IPrjMgrForm* form = GetPrjMgrForm()) form->HandlePaneExit();
}

void TWordAddinProjectMainWindow::metaDataPaneLeft() {
  if (IDocMetaDataForm* form = metaDataForm()) form->HandlePaneExit();
}

QWidget* TWordAddinProjectMainWindow::WordMainWindowOf(addin::TaskPane* aPane) {
  if (!aPane) return nullptr;
  // Each link may be missing: a pane without a module, a module without a site, or a site that
  // knows no frame for the window. All of them fall through to the widget's own top level.
  if (addin::AddinModule* m = aPane->Module(); m && m->Site())
    if (QWidget* frame = m->Site()->FrameOf(aPane->WindowObj())) return frame;
  QWidget* top = aPane->window();
  // window() returns the widget itself when nothing contains it, and a pane standing alone is not
  // inside a Word window.
  return top != aPane ? top : nullptr;
}

// ---------------------------------------------------------------- the project manager form's

void TWordAddinProjectMainWindow::ShowProjectBackupForm(QWidget* aParentForm, bool aWait, const QString& aRemarks) {
  if (IPrjMgrForm* form = GetPrjMgrForm()) form->ShowProjectBackupForm(aParentForm, aWait, aRemarks);
}

void TWordAddinProjectMainWindow::EnsureDocMetaDataPaneVisible() {
  if (FMetaDataPane) TAppUtils::EnsureTaskPaneVisibleAndActivated(FMetaDataPane);
}

void TWordAddinProjectMainWindow::SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) {
  if (IPrjMgrForm* form = GetPrjMgrForm()) form->SetSearchBoxText(aText, aClearFirst, aFlag);
}

void TWordAddinProjectMainWindow::FocusSearchBox() {
  if (IPrjMgrForm* form = GetPrjMgrForm()) form->FocusSearchBox();
}

QString TWordAddinProjectMainWindow::GetSearchString() {
  IPrjMgrForm* form = GetPrjMgrForm();
  return form ? form->GetSearchString() : QString();
}

void TWordAddinProjectMainWindow::SetPaneTitle(const QString& aText) {
  if (IPrjMgrPane* pane = prjMgrPaneIntf()) pane->SetPaneTitle(aText);
}

// Null stands both for a missing form and for a form without a project, so callers cannot tell the
// two apart.
TQnProject* TWordAddinProjectMainWindow::GetProject() {
  IPrjMgrForm* form = GetPrjMgrForm();
  return form ? form->GetProject() : nullptr;
}

IPrjMgrForm* TWordAddinProjectMainWindow::GetPrjMgrForm() {
  IPrjMgrPane* pane = prjMgrPaneIntf();
  return pane ? pane->GetPrjMgrForm() : nullptr;
}

// Reaches only the panes that are set at this moment. The setters register nothing, so a pane that
// arrives later needs another call.
void TWordAddinProjectMainWindow::RegisterPanesAsProjectObservers(TQnProject* aPrj) {
  if (!aPrj) return;
  // Here the pane itself is the observer, while the strip and the metadata form each hand out
  // theirs through ProjectObserver().
  RegisterUnowned(aPrj, dynamic_cast<IQnProjectObserver*>(FPrjMgrPane.data()));
  if (ITabStripForm* strip = GetTabsForm()) RegisterUnowned(aPrj, strip->ProjectObserver());
  if (IDocMetaDataForm* form = metaDataForm()) RegisterUnowned(aPrj, form->ProjectObserver());
}

// ---------------------------------------------------------------- the cover

void TWordAddinProjectMainWindow::ToggleWordWindowCover(bool aShow) {
  if (aShow) {
    // Only showing needs the pane, to find the Word window; hiding works without it.
    if (!FPrjMgrPane) throw Exception(QStringLiteral("PrjMgrAdxPane is nil so cannot ToggleWordWindowCover!"));
    QWidget* top = WordMainWindowOf(FPrjMgrPane);
    QWidget* editor = nullptr;
    if (top && TMSWordHelper::GetWordEditorParentWindowHandle(top, FWordApp, editor)) {
      // A cover made for another editing window cannot be reused. Deleting it turns the QPointer
      // null, so the next line makes a new one. When the editing window is not found, both steps
      // are skipped and an existing cover is shown as it is.
      if (FCover && FCover->EditorWindow() != editor) delete FCover.data();
      if (!FCover) FCover = new TfrmWordWindowCover(FWordApp, top);
    }
  }
  // Nothing to hide yet, or no editing window was found to make a cover for.
  if (!FCover) return;
  if (aShow) FCover->ShowCover();
  else FCover->HideCover();
}

QWidget* TWordAddinProjectMainWindow::GetWordWindowCover() { return FCover.data(); }

QWidget* TWordAddinProjectMainWindow::GetMainWindowHandle() {
  // The cover's parent is asked first, then the pane's Word window; the pane itself is the last
  // resort, so the result is null only when there is no pane either.
  if (FCover && FCover->parentWidget()) return FCover->parentWidget();
  if (QWidget* top = WordMainWindowOf(FPrjMgrPane)) return top;
  return FPrjMgrPane.data();
}

// ---------------------------------------------------------------- the tab strip's

ITabStripForm* TWordAddinProjectMainWindow::GetTabsForm() {
  auto* pane = dynamic_cast<ITabsPane*>(FTabsPane.data());
  return pane ? pane->GetTabsForm() : nullptr;
}

bool TWordAddinProjectMainWindow::ActivateDocumentTabWindow(TQnDoc* aDoc) {
  // Without a strip the answer is false, the same as a refusal by the strip. The lambda may
  // capture by reference because it runs before this call returns.
  return OnStrip(GetTabsForm(), false, [&](ITabStripForm& s) { return s.ActivateDocumentTabWindow(aDoc); });
}

QWidget* TWordAddinProjectMainWindow::AddDocumentTab(TQnDoc* aDoc) {
  return OnStrip(GetTabsForm(), static_cast<QWidget*>(nullptr), [&](ITabStripForm& s) { return s.AddDocumentTab(aDoc); });
}

QWidget* TWordAddinProjectMainWindow::AddCorkboardViewTab(TQnDoc* aDoc) {
  return OnStrip(GetTabsForm(), static_cast<QWidget*>(nullptr),
                 [&](ITabStripForm& s) { return s.AddCorkboardViewTab(aDoc); });
}

void TWordAddinProjectMainWindow::FocusActiveTabWindow() {
  if (ITabStripForm* s = GetTabsForm()) s->FocusActiveTabWindow();
}

int TWordAddinProjectMainWindow::GetTabIndxByTabWindow(QWidget* aTabWindow) {
  // Without a strip the index is -1, which no tab can have.
  return OnStrip(GetTabsForm(), -1, [&](ITabStripForm& s) { return s.GetTabIndxByTabWindow(aTabWindow); });
}

void TWordAddinProjectMainWindow::SetTabCaption(int aIndex, const QString& aCaption) {
  if (ITabStripForm* s = GetTabsForm()) s->SetTabCaption(aIndex, aCaption);
}

void TWordAddinProjectMainWindow::SetTabIcon(int aIndex, int aImageIndex) {
  if (ITabStripForm* s = GetTabsForm()) s->SetTabIcon(aIndex, aImageIndex);
}

bool TWordAddinProjectMainWindow::IsTabWindowActive(QWidget* aTabWindow) {
  return OnStrip(GetTabsForm(), false, [&](ITabStripForm& s) { return s.IsTabWindowActive(aTabWindow); });
}

bool TWordAddinProjectMainWindow::CloseTabWindow(int aIndex, bool aIsClosingProject, bool aFlag) {
  // A false answer may also mean that there was no strip to close a tab in.
  return OnStrip(GetTabsForm(), false,
                 [&](ITabStripForm& s) { return s.CloseTabWindow(aIndex, aIsClosingProject, aFlag); });
}

void TWordAddinProjectMainWindow::ReplaceActiveTabWindowWithCorkboard(TQnProject* aPrj, TQnDoc* aDoc) {
  if (ITabStripForm* s = GetTabsForm()) s->ReplaceActiveTabWindowWithCorkboard(aPrj, aDoc);
}

bool TWordAddinProjectMainWindow::IsDocumentOpened(TQnDoc* aDoc) {
  return OnStrip(GetTabsForm(), false, [&](ITabStripForm& s) { return s.IsDocumentOpened(aDoc); });
}

void TWordAddinProjectMainWindow::ShowStartPageTab() {
  if (ITabStripForm* s = GetTabsForm()) s->ShowStartPageTab();
}

QWidget* TWordAddinProjectMainWindow::GetActiveTabWindow() {
  return OnStrip(GetTabsForm(), static_cast<QWidget*>(nullptr), [](ITabStripForm& s) { return s.GetActiveTabWindow(); });
}

QWidget* TWordAddinProjectMainWindow::GetTabWindowByDoc(TQnDoc* aDoc) {
  return OnStrip(GetTabsForm(), static_cast<QWidget*>(nullptr),
                 [&](ITabStripForm& s) { return s.GetTabWindowByDoc(aDoc); });
}

void TWordAddinProjectMainWindow::EndAllVclTextEditorsInMiddleWindow() {
  // Runs whenever the focus enters the project manager or the metadata pane. A missing tab window,
  // or one that does not offer the interface, is passed over.
  if (auto* editors = dynamic_cast<ITabWindowTextEditors*>(GetActiveTabWindow())) editors->EndAllVclTextEditors();
}

// ---------------------------------------------------------------- outside programs

void TWordAddinProjectMainWindow::OpenDocWithExternalExe(TQnProject* aPrj, TQnDoc* aDoc) {
  // The project is the caller's and is not compared with GetProject here; the callback given in
  // the constructor makes that comparison when it is asked.
  FExternalFiles->Open(aPrj, aDoc);
}

bool TWordAddinProjectMainWindow::IsDocOpenedInExternalExe(TQnDoc* aDoc, bool aBringToFront) {
  return FExternalFiles->IsDocOpened(aDoc, aBringToFront);
}

int TWordAddinProjectMainWindow::GetExternalExeOpenFileCount() { return FExternalFiles->Count(); }

int TWordAddinProjectMainWindow::StoreBackChangedExternalFiles() { return FExternalFiles->StoreBackChangedFiles(); }
