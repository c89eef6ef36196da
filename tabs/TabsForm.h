// TfrmTabs: the tab strip of one Word window. Its pages are tab windows
// (TfrmTabWindowBase); it opens, activates, replaces and closes them,
// follows the project's document selection and keeps the list of open tabs
// in the project file (tables Tabs and TabSettings), so that the next
// opening of the project restores it. The project main window reaches it
// through ITabStripForm and registers it, without ownership, as an observer
// of the window's project; it unregisters itself before it is destroyed.
//
// Each page has a sheet that owns its window (the window lives in the Word
// window cover when there is one, else on the sheet). A window closed while
// one of its own calls may be on the stack is detached and hidden at once
// and deleted only after the event loop got control back.
//
// Main thread only.
#pragma once

#include "EmbededBaseForm.h"
#include "ProjectMainWindowIntfU.h"
#include "QnProjectObserverU.h"
#include "TabWindowKindU.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QAction;
class QStackedWidget;
class QToolButton;
class TAfterDocModifiedEvent;
class TEventUserCustomScaleChanged;
class TQnPageControl;
class TQnProjectOperator;
class TfrmTabWindowBase;
namespace qn {
class TClockTimer;
}

class TfrmTabs : public TfrmEmbededBase, public ITabStripForm, public TQnIgnoringProjectObserver {
  Q_OBJECT
public:
  static constexpr int cTabHeight = 27;
  static constexpr int cMaxCaptionWidth = 180;
  static constexpr int cTimerIntervalMs = 500;
  static inline const QColor cFocusedColor{0xCC, 0xE2, 0xFF};
  static inline const QColor cUnfocusedColor{0xF5, 0xF3, 0xEA};
  static inline const QColor cBackgroundColor{0xDF, 0xDF, 0xDE};

  TfrmTabs(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin);
  ~TfrmTabs() override;

  // The kinds the strip makes itself; nil until they exist.
  void SetStartPageKind(TfrmTabWindowBaseClass aKind) { FStartPageKind = aKind; }
  void SetFileExplorerKind(TfrmTabWindowBaseClass aKind) { FFileExplorerKind = aKind; }
  // The operator a tab activation selects its document through; nil: the
  // application object's.
  void SetProjectOperator(TQnProjectOperator* aOperator) { FOperator = aOperator; }

  // ------------------------------------------------------------ ITabStripForm
  IQnProjectObserver* ProjectObserver() override { return this; }
  bool ActivateDocumentTabWindow(TQnDoc* aDoc) override;
  QWidget* AddDocumentTab(TQnDoc* aDoc) override;
  QWidget* AddCorkboardViewTab(TQnDoc* aDoc) override;
  void FocusActiveTabWindow() override;
  int GetTabIndxByTabWindow(QWidget* aTabWindow) override;
  // Cut to the longest prefix that fits 180 pixels with "..." appended.
  void SetTabCaption(int aIndex, const QString& aCaption) override;
  void SetTabIcon(int aIndex, int aImageIndex) override;
  bool IsTabWindowActive(QWidget* aTabWindow) override;
  bool CloseTabWindow(int aIndex, bool aIsClosingProject, bool aWillReuseTab) override;
  void ReplaceActiveTabWindowWithCorkboard(TQnProject* aPrj, TQnDoc* aDoc) override;
  bool IsDocumentOpened(TQnDoc* aDoc) override;
  void ShowStartPageTab() override;
  QWidget* GetActiveTabWindow() override;
  QWidget* GetTabWindowByDoc(TQnDoc* aDoc) override;

  // ------------------------------------------------------------ the strip's own
  // A window of aKind in a new sheet (aSheetIndex -1) or in that sheet. A
  // window whose creation raises leaves no new sheet; the exception goes on.
  TfrmTabWindowBase* AddTab(TfrmTabWindowBaseClass aKind, TQnProject* aPrj, int aSheetIndex, int aTabUidInDb,
                            bool aMakeActive, TQnDoc* aDoc, int aTag, bool aIsPermanentTab);
  // Nothing without an active page; else the active window is closed and a
  // window of aReplaceBy put into its sheet.
  void ReplaceActiveTabWindow(TfrmTabWindowBaseClass aReplaceBy, TQnProject* aPrj, int aTabUidInDb,
                              bool aMakeActive, TQnDoc* aDoc, int aTag, bool aIsPermanentTab);
  void NewFileExplorerTab(bool aFlashHint);
  bool CanCloseTabWindow(int aIndex) const { return Count() > 1 && aIndex >= 0 && aIndex < Count(); }
  bool CanCloseActiveTabWindow() const { return CanCloseTabWindow(ActiveIndex()); }
  int GetDocumentTabWindowIndex(TQnDoc* aDoc) const;
  int GetDocumentTabWindowIndexByDocId(qint64 aDocId) const;
  bool IsActiveTabFocused() const;
  void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) override;

  int Count() const { return int(FPages.size()); }
  int ActiveIndex() const;
  // Makes aIndex the active page; the page events run also when it already
  // is (a window replaced in the same sheet).
  void SetActiveIndex(int aIndex);
  TfrmTabWindowBase* TabWindow(int aIndex) const;
  QString TabCaption(int aIndex) const;
  QColor ActiveTabColor() const { return FActiveColor; }
  TQnPageControl* PageCtrl() const { return FPageCtrl; }
  QToolButton* AddButton() const { return FAddTab; }
  QToolButton* TabsPopupButton() const { return FTabsPopup; }
  QMenu* TabsMenu() const { return FPmTabs; }
  QAction* CloseTabAction() const { return FActCloseTab; }
  qn::TClockTimer* Timer() const { return FTimer; }
  TQnProject* Project() const { return FProject; }

  // ------------------------------------------------------------ the project's calls
  void OnRegisteredAsProjectObserver(TQnProject* aPrj) override { FProject = aPrj; }
  void OnUnregisteredAsProjectObserver(TQnProject* aPrj) override;
  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override;
  void BeforeCloseProject(bool& aCancel) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;

protected:
  void resizeEvent(QResizeEvent* aEvent) override;

private:
  struct TPage {
    QWidget* Sheet;
    QPointer<TfrmTabWindowBase> Window;
  };

  void EventAfterDocModified(TAfterDocModifiedEvent& aEvent);
  void OnUIFontSizeScaleChanged(TEventUserCustomScaleChanged& aEvent);

  // The page events; OnChanging deactivates the window shown until now.
  void PageChanging();
  void PageChanged();
  void BarCurrentChanged(int aIndex);
  // Queued: the layout (message 1025) and a close button (message 1027).
  void PostLayout();
  void DoLayout();
  void CloseFromButton(int aIndex);
  void CloseActiveIfAllowed();
  void TabDropped(int aSource, int aTarget);
  void ShowTabsPopup();
  void TimerTick();
  void ApplyStyle();
  void PlaceAddButton();
  // Detaches a window from the strip and the project and deletes it later.
  void DisposeWindow(TfrmTabWindowBase* aWindow);
  void RemovePage(int aIndex);
  void CloseAllTabs();
  void SaveTabs();
  void RestoreTabs();
  // Where the tab windows of a kind that shows a form are placed.
  void ShowCover(bool aShow);
  TQnProjectOperator& ProjectOperator() const;

  std::shared_ptr<IProjectMainWindow> FMainWin;
  TQnProject* FProject = nullptr;
  TQnProjectOperator* FOperator = nullptr;
  TQnPageControl* FPageCtrl;
  QStackedWidget* FSheets;
  QToolButton* FAddTab;
  QToolButton* FTabsPopup;
  QMenu* FPmTabs;
  QAction* FActCloseTab;
  qn::TClockTimer* FTimer;
  std::vector<TPage> FPages;
  QPointer<TfrmTabWindowBase> FShownWindow;
  TfrmTabWindowBaseClass FStartPageKind = nullptr;
  TfrmTabWindowBaseClass FFileExplorerKind = nullptr;
  QColor FActiveColor = cFocusedColor;
  int FTabHeight = cTabHeight;
  bool FPageEventsAttached = true;
  bool FLayoutPosted = false;
  bool FSubscribed = false;
};
