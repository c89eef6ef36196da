// TfrmPrjTreeView: the project outline, a tree of a project's documents
// with a label, a status and a menu column, embedded in the project manager.
// One row per shown document and, under a document with full-text hits, one
// row per hit before its children. It follows the project as an observer
// and through the application event bus, selects documents through the
// project operator, reaches the tabs only through the project main window,
// and keeps its look (style, columns, flags) in the project's metadata
// under "PrjMgrOutline".
//
// The unit is split over three sources: PrjTreeViewForm.cpp (set-up, rows,
// selection, observer calls, messages), PrjTreeViewPaint.cpp (what each
// cell shows and how rows are drawn, hover) and PrjTreeViewSettings.cpp
// (the header menu and the stored settings).
//
// Main thread only.
#pragma once

#include "EmbededBaseForm.h"
#include "QnPrjTreeControllerBaseU.h"
#include "QnProjectObserverU.h"
#include "QnStringTree.h"
#include "WindowMessages.h"

#include <QColor>
#include <QJsonObject>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolButton;
class TAfterDocModifiedEvent;
class TAfterDocTrashedEvent;
class TImageList;
class TQnDoc;
class TQnPopupMenu;
class TQnProject;
class TQnProjectObserverRef;
class TQnStickyMenu;

class TfrmPrjTreeView : public TfrmEmbededBase, public IQnProjectObserver, public addin::WindowMessageTarget {
  Q_OBJECT
public:
  // The messages the form posts or sends to itself.
  static constexpr uint32_t WM_EDIT_NEW_DOC_TITLE = 1025;  // sent: rename the action target
  static constexpr uint32_t WM_CARRY_OUT_DROP = 1026;      // posted with the pending drop
  static constexpr uint32_t WM_REPOPULATE = 1028;          // posted after a filter pass
  static constexpr uint32_t WM_FOCUS_TREE = 1030;          // posted after selecting a document

  // Column indexes.
  static constexpr int TitleColumn = 0;
  static constexpr int LabelColumn = 1;
  static constexpr int StatusColumn = 2;
  static constexpr int MenuColumn = 3;

  // The two visual styles.
  static constexpr int TextBasedOutline = 0;
  static constexpr int ShapeBasedOutline = 1;

  // Colours of the rows (RGB).
  static inline const QColor TreeLinesColor{0xD4, 0xD5, 0xD6};
  static inline const QColor HotRowColor{0xFF, 0xFA, 0xE6};
  static inline const QColor ShapeGradientBottom{0xEE, 0xF0, 0xF2};
  static inline const QColor BuiltInTitleColor{0xD2, 0x54, 0x00};
  static inline const QColor ActionTargetFrameColor{Qt::blue};
  static constexpr int SelectionCurveRadius = 6;

  TfrmPrjTreeView(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin, TQnDoc* aTreeViewRootDoc,
                  TQnSelectorType aOwnerForm, TQnProject* aPrj);
  ~TfrmPrjTreeView() override;

  // ------------------------------------------------------------ state
  TQnProject* CurrProject() const { return FCurrProject; }
  void SetCurrProject(TQnProject* aPrj) { FCurrProject = aPrj; }
  TQnDoc* TreeViewRootDoc() const { return FTreeViewRootDoc; }
  void SetTreeViewRootDoc(TQnDoc* aDoc) { FTreeViewRootDoc = aDoc; }
  TQnSelectorType SelectorKind() const { return FSelectorKind; }
  // The node the commands work on: the one set explicitly, else the
  // focused node, else the first selected node.
  PVirtualNode ActionTargetNode() const;
  // Sets the explicit target (nil clears it); the previous one is repainted.
  void SetActionTargetNode(PVirtualNode aNode);
  // The document of the action target; nil when there is none or its data
  // cannot be read. With aResetActionTarget the explicit target is cleared.
  TQnDoc* GetActionTargetDoc(bool aResetActionTarget);
  bool IsPrjTreePopupMenuShowing() const { return FPopupMenuShowing; }
  // While a menu shows, an edit in progress ends and the action-target row
  // is framed.
  void SetIsPrjTreePopupMenuShowing(bool aShowing);
  PVirtualNode HotNode() const { return FHotNode; }
  TColumnIndex HotColumn() const { return FHotColumn; }
  int VisualStyle() const { return FVisualStyle; }
  void SetVisualStyle(int aStyle);
  bool AlwaysFocusDoc() const { return FAlwaysFocusDoc; }
  void SetAlwaysFocusDoc(bool aValue) { FAlwaysFocusDoc = aValue; }
  bool WordWrapping() const { return FWordWrapping; }
  void SetWordWrapping(bool aValue);
  bool ShowDocTypeIcons() const { return FShowDocTypeIcons; }
  void SetShowDocTypeIcons(bool aValue);
  bool TitleColumnIsFixed() const;
  void SetTitleColumnIsFixed(bool aValue);
  TQnPrjTreeControllerBase& Controller() const { return *FController; }

  // ------------------------------------------------------------ controls
  TQnStringTree* treePrj = nullptr;
  TQnPopupMenu* pmTree = nullptr;
  QMenu* mnuAddFolder = nullptr;  // the "Add &Folder" submenu of pmTree
  TQnPopupMenu* pmStatus = nullptr;
  TQnPopupMenu* pmLabels = nullptr;
  TQnStickyMenu* pmHeader = nullptr;
  QToolButton* btnReplaceOptions = nullptr;  // "Replace...", shown while a filter is active
  QLabel* imgUpArrow = nullptr;               // the empty-project hint
  QLabel* lblEmptyProjectHint = nullptr;
  // The images the status and label menus show (the project's lists).
  const TImageList* StatusMenuImages() const { return FStatusMenuImages; }
  const TImageList* LabelMenuImages() const { return FLabelMenuImages; }

  // ------------------------------------------------------------ operations
  // With a project: the rows made afresh from the root's shown children,
  // the scroll position kept.
  void PopulateTree(bool aClearItemsFirst);
  void LoadTreeViewSettings();
  // The document of the focused row (of a hit row too); nil when none.
  TQnDoc* GetSelectedDoc() const;
  bool IsASearchResultSelected() const;
  // The focused hit; a default one when no hit row is focused.
  TQnSearchReplaceInfo GetSelectedSearchResult() const;
  void FocusPrjTreeView(bool aUpdateForm);
  // The next (previous) shown row; a document row other than the focused
  // one has its document selected (without a caller).
  void SelectNextNodeVertically();
  void SelectPrevNodeVertically();
  void CancelEditNode();
  void RestoreDefaultHintFont();
  void SetupProjectRelatedPopupMenusImageList();
  bool GetColumnVisible(int aColIdx) const;
  void SetColumnVisible(int aColIdx, bool aVisible);
  void ShowForm();
  void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) override;
  // What the project registers; the form cuts it off when it goes.
  std::shared_ptr<IQnProjectObserver> GetProjectObserverInterface() const;
  void EventAfterDocModified(TAfterDocModifiedEvent& aEvent);
  void EventAfterDocTrashed(TAfterDocTrashedEvent& aEvent);
  // The key of the settings in the project's metadata.
  virtual QString GetTreeViewSettingsKey() const { return QStringLiteral("PrjMgrOutline"); }
  // Shows the empty-project hint exactly while the project has no document.
  void UpdateEmptyProjectHint();
  // Carries out a drop posted with message 1026 (set by the drag and drop
  // helper; nothing happens without one).
  std::function<void(const addin::MessageArg& aPendingDrop)> OnCarryOutDrop;

  // ------------------------------------------------------------ IQnProjectObserver
  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterDocTrashed(TQnDoc*) override {}
  void AfterProjectSelectionChanged(TQnDocList*) override {}
  void AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent, TQnDoc* aNewPrevSibling,
                     TQnDoc* aOldPrevSibling) override;
  void AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) override;
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override;
  void AfterInboxUpdated(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;
  void OnSelectSearchResultOrReplace(TQnDoc*, const TQnSearchReplaceInfo&) override {}
  void BeforeCloseProject(bool& aCancel) override;
  void BeforeDocDeleted(TQnDoc*, bool&) override {}
  void BeforeSavingToDb(bool) override {}
  void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) override;
  QString GetProjectObserverName() override { return QStringLiteral("TfrmPrjTreeView"); }
  void OnRegisteredAsProjectObserver(TQnProject*) override {}
  void OnUnregisteredAsProjectObserver(TQnProject*) override {}

  // ------------------------------------------------------------ messages
  bool WindowMessage(uint32_t msg, intptr_t wParam, const addin::MessageArg& lParam) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // PrjTreeViewForm.cpp
  void SetUpTree();
  void InitNode(PVirtualNode aParent, PVirtualNode aNode, TVirtualNodeInitStates& aStates);
  void InitChildren(PVirtualNode aNode, int& aChildCount);
  void FocusChanged(PVirtualNode aNode);
  void SelectDocOfRow(PVirtualNode aNode);
  void FocusTreeAfterSelecting();
  void MovedToNode(PVirtualNode aNode);
  void ForgetNode(PVirtualNode aNode);
  // PrjTreeViewPaint.cpp
  void ConnectCellHandlers();
  void GetText(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType, QString& aText) const;
  void PaintText(TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType) const;
  void GetImageIndex(PVirtualNode aNode, TColumnIndex aColumn, bool& aGhosted, int& aIndex,
                     TVTImageList*& aImages) const;
  void GetHint(PVirtualNode aNode, TColumnIndex aColumn, QString& aHint) const;
  void BeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect, TItemEraseAction& aAction);
  void AfterItemPaint(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect);
  // The area the shape-based style draws a document row's shape in.
  QRect ShapeArea(PVirtualNode aNode, const QRect& aItemRect) const;
  void UpdateHotNode(const QPoint& aViewportPos);
  void ClearHotNode();
  // PrjTreeViewSettings.cpp
  void CreateHeaderMenu();
  void SyncHeaderMenuChecks();
  void HeaderMenuItemClicked(QAction* aItem);
  void SaveTreeViewSettings();
  void ApplyTreeViewSettings(const QJsonObject& aSettings);

  TQnProject* FCurrProject;
  TQnDoc* FTreeViewRootDoc;
  TQnSelectorType FSelectorKind;
  std::unique_ptr<TQnPrjTreeControllerBase> FController;
  std::shared_ptr<TQnProjectObserverRef> FObserverRef;
  PVirtualNode FActionTargetNode = nullptr;
  bool FPopupMenuShowing = false;
  PVirtualNode FHotNode = nullptr;
  TColumnIndex FHotColumn = NoColumn;
  int FVisualStyle = TextBasedOutline;
  bool FAlwaysFocusDoc = false;
  bool FWordWrapping = true;
  bool FShowDocTypeIcons = true;
  double FLastMoveTime = 0;
  Qt::MouseButton FLastMouseDownButton = Qt::NoButton;
  bool FMouseDownNodeWasSelected = false;
  const TImageList* FStatusMenuImages = nullptr;
  const TImageList* FLabelMenuImages = nullptr;
};
