/*
 * Shows a project's document outline as a tree whose rows are filled in when the tree asks for
 * them: InitNode maps a row's index to a search hit or a visible child of the parent document and
 * stores that in the row's own TQnNodeData. Project changes come in through the observer reference
 * and the event bus, and structural ones rebuild the rows with PopulateTree. User focus goes the
 * other way, to the project operator, which selects the document or the hit. Work that must wait
 * for the current event to finish is posted to the form and picked up in WindowMessage.
 */
#include "PrjTreeViewForm.h"

#include "AppContextU.h"
#include "HostAppInterfaceU.h"
#include "ImagesModuleU.h"
#include "LocalizedConstU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnPopupMenu.h"
#include "QnProjectObserverRefU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "ZuMenuOwnerDrawU.h"
#include "ZuUIScaleHelperU.h"
#include "ZuVirtualTreeUtils.h"
#include "crash/CrashReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Both heights are design-time values and pass through ScaleControlSize before they reach the tree
// or its header.
constexpr int kDesignNodeHeight = 25;
constexpr int kDesignHeaderHeight = 22;
constexpr int kIndent = 16;

}  // namespace

// The tree is built before anything that uses it, and the bus subscriptions come last, so that no
// event handler can run while treePrj is still unset.
TfrmPrjTreeView::TfrmPrjTreeView(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin,
                                 TQnDoc* aTreeViewRootDoc, TQnSelectorType aOwnerForm, TQnProject* aPrj)
    : TfrmEmbededBase(aOwner, std::move(AMainWin)),
      FCurrProject(aPrj),
      FTreeViewRootDoc(aTreeViewRootDoc),
      FSelectorKind(aOwnerForm),
      FController(std::make_unique<TQnPrjTreeControllerBase>()),
      FObserverRef(std::make_shared<TQnProjectObserverRef>(this, QStringLiteral("TfrmPrjTreeView"))) {
  setObjectName(QStringLiteral("frmPrjTreeView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  btnReplaceOptions = new QToolButton(this);
  btnReplaceOptions->setObjectName(QStringLiteral("btnReplaceOptions"));
  btnReplaceOptions->setText(GetLocalizedConst(QStringLiteral("sReplaceOptionsBtn")));
  btnReplaceOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnReplaceOptions->setPopupMode(QToolButton::InstantPopup);
  if (TdmImages* images = dmImages()) btnReplaceOptions->setIcon(images->lstCommon24.Icon(14));
  btnReplaceOptions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Stays hidden until AfterProjectFiltered is given a filter that is not blank.
  btnReplaceOptions->hide();
  layout->addWidget(btnReplaceOptions);

  treePrj = new TQnStringTree(this);
  treePrj->setObjectName(QStringLiteral("treePrj"));
  layout->addWidget(treePrj);
  SetUpTree();

  pmTree = new TQnPopupMenu(this);
  mnuAddFolder = pmTree->addMenu(GetLocalizedConst(QStringLiteral("sMenuAddFolder")));
  pmStatus = new TQnPopupMenu(this);
  pmLabels = new TQnPopupMenu(this);
  dmMenuOwnerDraw().SetupOwnerDraw(pmTree);
  dmMenuOwnerDraw().SetupOwnerDraw(mnuAddFolder);
  dmMenuOwnerDraw().SetupOwnerDraw(pmStatus);
  dmMenuOwnerDraw().SetupOwnerDraw(pmLabels);
  // The add-folder submenu is not connected: it opens out of pmTree, whose own show and hide
  // already enclose it.
  for (TQnPopupMenu* m : {pmTree, pmStatus, pmLabels}) {
    connect(m, &QMenu::aboutToShow, this, [this] { SetIsPrjTreePopupMenuShowing(true); });
    connect(m, &QMenu::aboutToHide, this, [this] { SetIsPrjTreePopupMenuShowing(false); });
  }
  CreateHeaderMenu();

  // The arrow and the hint are left out of the layout, because they float over the tree;
  // UpdateEmptyProjectHint places them by hand.
  imgUpArrow = new QLabel(this);
  imgUpArrow->setObjectName(QStringLiteral("imgUpArrow"));
  if (TdmImages* images = dmImages()) imgUpArrow->setPixmap(images->pngUpArrow.Pixmap(0));
  lblEmptyProjectHint = new QLabel(this);
  lblEmptyProjectHint->setObjectName(QStringLiteral("lblEmptyProjectHint"));
  lblEmptyProjectHint->setTextFormat(Qt::RichText);
  lblEmptyProjectHint->setText(GetLocalizedConst(QStringLiteral("sEmptyProjectOutlineHint")));
  lblEmptyProjectHint->setStyleSheet(QStringLiteral("QLabel { background: #FFFFDC; border: 1px solid #D4D5D6; "
                                                    "padding: 6px; }"));
  imgUpArrow->hide();
  lblEmptyProjectHint->hide();

  SetVisualStyle(TextBasedOutline);
  // Without a scale helper the factor is 1, so the rows get the plain design height after
  // ScaleControlSize.
  if (TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper())
    UpdateFontSize(scale->DesignTimeFontSizePt(), scale->ScaledFontSizeInPoint(), scale->UserCustomScale());
  else
    UpdateFontSize(TAppContext::cBaseFontSizePt, TAppContext::cBaseFontSizePt, 1);

  TAppEventBus* bus = GetAppContext()->AppEventBus();
  // Both subscriptions are keyed by this form, so the single Unregister(this) in the destructor
  // ends them together.
  bus->RegisterSubscriber<TAfterDocModifiedEvent>(this, &TfrmPrjTreeView::EventAfterDocModified);
  bus->RegisterSubscriber<TAfterDocTrashedEvent>(this, &TfrmPrjTreeView::EventAfterDocTrashed);
}

// Outside callers are cut off first, and only then is the tree taken down. The observer reference
// is shared and may be held by others after the form is gone, so it is detached and not merely
// released.
TfrmPrjTreeView::~TfrmPrjTreeView() {
  GetAppContext()->AppEventBus()->Unregister(this);
  FObserverRef->Detach();
  // The rows' data goes with the tree; nothing else of the form is touched
  // while the tree frees its nodes.
  treePrj->OnFreeNode = [](TVirtualStringTree*, PVirtualNode aNode) { delete QnNodeDataOf(aNode); };
  // Freeing rows can move the focus, and with the handler still set that would select a document
  // in the project during teardown.
  treePrj->OnFocusChanged = nullptr;
  // The viewport's last events come while the tree is half destroyed; the
  // filter must not look at the tree then.
  treePrj->viewport()->removeEventFilter(this);
  // Deleted here, not left to the QWidget base as an ordinary child, so that the tree goes while
  // the form's members still exist. The pointer is then nulled because eventFilter tests it.
  delete treePrj;
  treePrj = nullptr;
}

// TitleColumn must match the place of the title column in the order of the Add calls below; a
// column inserted before it would shift the index that editing, fixing and visibility rely on.
void TfrmPrjTreeView::SetUpTree() {
  TQnStringTree* t = treePrj;
  TVirtualTreeColumns& cols = t->Header();
  cols.BeginUpdate();
  TVirtualTreeColumn& title = cols.Add(GetLocalizedConst(QStringLiteral("sPrjTreeColTitle")), 501);
  title.MinWidth = 50;
  TVirtualTreeColumn& label = cols.Add(GetLocalizedConst(QStringLiteral("sPrjTreeColLabel")), 24);
  label.MinWidth = 24;
  label.Hint = GetLocalizedConst(QStringLiteral("sPrjTreeColLabelHint"));
  TVirtualTreeColumn& status = cols.Add(GetLocalizedConst(QStringLiteral("sPrjTreeColStatus")), 24);
  status.MinWidth = 24;
  status.Hint = GetLocalizedConst(QStringLiteral("sPrjTreeColStatusHint"));
  TVirtualTreeColumn& menu = cols.Add(QString(), 20);
  menu.MinWidth = 16;
  menu.ImageIndex = 37;
  if (TdmImages* images = dmImages()) cols.Images = images->lstCommon.TreeImages();
  cols.AutoSizeIndex = TitleColumn;
  cols.EndUpdate();
  t->SetHeaderOptions(hoVisible | hoShowHint);
  t->header()->setFixedHeight(ScaleControlSize(kDesignHeaderHeight));
  t->header()->setSectionsMovable(true);

  TZuVirtualTreeUtils::EnableTriangleToggleButton(t);
  t->SetTreeOptions(toShowButtons | toShowRoot | toFullRowSelect | toShowStaticText | toShowDropMark | toEditable |
                    toShowHorzGridLines);
  t->SetTreeIndent(kIndent);
  t->Margin = 0;
  t->TextMargin = 0;
  t->TreeLineColor = TreeLinesColor;
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (TdmImages* images = dmImages()) t->Images = images->lstProjectTree.TreeImages();
  TQnPrjTreeControllerBase::InitTreeColors(t);

  // The form supplies no rows up front, only a root count in PopulateTree; these two handlers
  // answer for a row's content and its number of children when the tree needs them.
  t->OnInitNode = [this](TVirtualStringTree*, PVirtualNode aParent, PVirtualNode aNode,
                         TVirtualNodeInitStates& aStates) { InitNode(aParent, aNode, aStates); };
  t->OnInitChildren = [this](TVirtualStringTree*, PVirtualNode aNode, int& aCount) { InitChildren(aNode, aCount); };
  // Runs for rows dropped by Clear as well. ForgetNode goes first, so that neither the action
  // target nor the hot row keeps pointing at a freed node.
  t->OnFreeNode = [this](TVirtualStringTree*, PVirtualNode aNode) {
    ForgetNode(aNode);
    delete QnNodeDataOf(aNode);
  };
  t->OnFocusChanged = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex) { FocusChanged(aNode); };
  t->OnExpanded = &TQnPrjTreeControllerBase::OnExpanded;
  t->OnCollapsed = &TQnPrjTreeControllerBase::OnCollapsed;
  t->OnMouseLeave = [this](QObject*) { ClearHotNode(); };
  ConnectCellHandlers();
  // Mouse events of a scroll area are delivered to its viewport, so a filter on the tree itself
  // would miss them.
  t->viewport()->installEventFilter(this);
}

// ---------------------------------------------------------------- rows

void TfrmPrjTreeView::InitNode(PVirtualNode aParent, PVirtualNode aNode, TVirtualNodeInitStates& aStates) {
  // A row that is initialised again already has its data object; it is reused and reset, so a
  // reinit neither leaks nor keeps an old hit index.
  TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data) {
    data = new TQnNodeData;
    aNode->Data = TNodeData(data);
  }
  *data = TQnNodeData();
  TQnDoc* doc = nullptr;
  // Top-level rows are the root document's visible children only. Search hits of the root itself
  // get no row, which agrees with the root count set in PopulateTree.
  if (!aParent) {
    if (FTreeViewRootDoc && aNode->Index < FTreeViewRootDoc->GetVisibleChildCount(false))
      doc = FTreeViewRootDoc->GetVisibleChildByIdx(aNode->Index);
  } else if (TQnDoc* parentDoc = QnDocOfDocRow(aParent)) {
    // Hits come before children. With 2 hits and 3 visible children, indexes 0 and 1 are the hits,
    // and index 4 is child 4 - 2 = 2. InitChildren has to report the same sum, here 5.
    const int hits = parentDoc->GetSearchResultCount();
    if (aNode->Index < hits) {
      data->NodeType = TQnNodeType::ntSearchResult;
      data->Doc = parentDoc;
      data->SearchResultIdx = aNode->Index;
      return;
    }
    if (aNode->Index - hits < parentDoc->GetVisibleChildCount(false))
      doc = parentDoc->GetVisibleChildByIdx(aNode->Index - hits);
  }
  // An index beyond the current counts leaves the row with its reset data and without children, so
  // code reading rows has to cope with one that has no document.
  if (!doc) return;
  data->NodeType = TQnNodeType::ntDoc;
  data->Doc = doc;
  if (doc->HasVisibleChild() || doc->HasSearchResult()) aStates |= ivsHasChildren;
  // A document with hits opens even if it was stored as collapsed; otherwise its hits would be out
  // of sight.
  if (doc->Expanded() || doc->HasSearchResult()) aStates |= ivsExpanded;
  // The nodes are new after each rebuild, so the selection is restored from the project and not
  // from the tree.
  if (FCurrProject && doc == FCurrProject->LastSelectedDoc()) aStates |= ivsSelected;
}

void TfrmPrjTreeView::InitChildren(PVirtualNode aNode, int& aChildCount) {
  if (TQnDoc* doc = QnDocOfDocRow(aNode))
    aChildCount = doc->GetVisibleChildCount(false) + doc->GetSearchResultCount();
}

// No repaint is asked for, since the row is about to disappear.
void TfrmPrjTreeView::ForgetNode(PVirtualNode aNode) {
  if (aNode == FActionTargetNode) FActionTargetNode = nullptr;
  if (aNode == FHotNode) {
    FHotNode = nullptr;
    FHotColumn = NoColumn;
  }
}

// The flag is ignored: the rows are always cleared and made again. The scroll offset is read
// before Clear and put back at the end, so the outline does not jump to the top on each change.
// Node pointers obtained before this call are invalid after it.
void TfrmPrjTreeView::PopulateTree(bool /*aClearItemsFirst*/) {
  if (!FCurrProject || !FTreeViewRootDoc) return;
  treePrj->BeginUpdate();
  const int offset = treePrj->OffsetY();
  treePrj->Clear();
  treePrj->SetRootNodeCount(FTreeViewRootDoc->GetVisibleChildCount(false));
  // Done before the offset is restored, because InitNode decides which rows are expanded and so
  // how tall the tree is.
  treePrj->ReinitNode(nullptr, true);
  treePrj->SetOffsetY(offset);
  treePrj->EndUpdate();
}

// For a search hit this returns the document the hit belongs to; IsASearchResultSelected tells the
// two cases apart.
TQnDoc* TfrmPrjTreeView::GetSelectedDoc() const {
  const TQnNodeData* data = QnNodeDataOf(treePrj->FocusedNode());
  return data ? data->Doc : nullptr;
}

bool TfrmPrjTreeView::IsASearchResultSelected() const {
  const TQnNodeData* data = QnNodeDataOf(treePrj->FocusedNode());
  return data && data->NodeType == TQnNodeType::ntSearchResult;
}

// The index was stored when the row was made, and the results may have changed since. A row with
// index 3 over an array that now has 2 hits gives an empty result instead of reading past the end.
TQnSearchReplaceInfo TfrmPrjTreeView::GetSelectedSearchResult() const {
  const TQnNodeData* data = QnNodeDataOf(treePrj->FocusedNode());
  if (!data || data->NodeType != TQnNodeType::ntSearchResult || !data->Doc) return {};
  const TQnSearchResultArray& hits = data->Doc->SearchResults();
  return data->SearchResultIdx >= 0 && data->SearchResultIdx < hits.size() ? hits[data->SearchResultIdx]
                                                                            : TQnSearchReplaceInfo();
}

// ---------------------------------------------------------------- action target

PVirtualNode TfrmPrjTreeView::ActionTargetNode() const {
  // An explicitly set target wins over the focused row, and a row that is selected without having
  // the focus is the last resort. The result is null when there is none of these.
  if (FActionTargetNode) return FActionTargetNode;
  if (PVirtualNode focused = treePrj->FocusedNode()) return focused;
  return treePrj->GetFirstSelected();
}

// The old node is kept until after the assignment, so that both the row losing the mark and the
// row gaining it are repainted.
void TfrmPrjTreeView::SetActionTargetNode(PVirtualNode aNode) {
  if (aNode == FActionTargetNode) return;
  PVirtualNode old = FActionTargetNode;
  FActionTargetNode = aNode;
  treePrj->InvalidateNode(old);
  treePrj->InvalidateNode(aNode);
}

// The document is looked up before the target is reset, so the caller still gets the right one; a
// later call then falls back to the focused row.
TQnDoc* TfrmPrjTreeView::GetActionTargetDoc(bool aResetActionTarget) {
  TQnDoc* doc = nullptr;
  try {
    if (const TQnNodeData* data = QnNodeDataOf(ActionTargetNode())) doc = data->Doc;
  } catch (const std::exception&) {
    doc = nullptr;  // an unusable row: the command then does nothing
  }
  if (aResetActionTarget) SetActionTargetNode(nullptr);
  return doc;
}

void TfrmPrjTreeView::SetIsPrjTreePopupMenuShowing(bool aShowing) {
  if (aShowing == FPopupMenuShowing) return;
  FPopupMenuShowing = aShowing;
  // A menu opening over a title being edited finishes the edit with what was typed, whereas
  // CancelEditNode discards it.
  if (aShowing && treePrj->IsEditing()) treePrj->EndEditNode();
  treePrj->InvalidateNode(ActionTargetNode());
}

// ---------------------------------------------------------------- selection

void TfrmPrjTreeView::FocusChanged(PVirtualNode aNode) {
  qn::RunGuarded([&] { SelectDocOfRow(aNode); }, QStringLiteral("TfrmPrjTreeView.OnFocusChanged"));
}

// Handles both kinds of row: a hit brings up its document's tab and is then selected in the
// project, while a document row only selects the document and settles where the focus goes.
void TfrmPrjTreeView::SelectDocOfRow(PVirtualNode aNode) {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data || !data->Doc || !FCurrProject) return;
  TQnProjectOperator& op = QnApp()->GetProjectOperator();
  if (data->NodeType == TQnNodeType::ntSearchResult) {
    const TQnSearchResultArray& hits = data->Doc->SearchResults();
    if (data->SearchResultIdx < 0 || data->SearchResultIdx >= hits.size()) return;
    // Taken by value, so it stays usable even if activating or adding a tab changes the results
    // array.
    const TQnSearchReplaceInfo hit = hits[data->SearchResultIdx];
    // A tab is added only when the document has none that can be activated. Without a main window
    // the hit still goes to the operator.
    if (IProjectMainWindow* win = MainWin(); win && !win->ActivateDocumentTabWindow(data->Doc))
      win->AddDocumentTab(data->Doc);
    op.SelectSearchResultOrReplace(FCurrProject, data->Doc, hit, FSelectorKind);
    return;
  }
  // Focusing the row of the document that is already current ends here, which keeps a selection
  // mirrored into the tree from being sent to the operator again.
  if (data->NodeType != TQnNodeType::ntDoc || data->Doc == FCurrProject->LastSelectedDoc()) return;
  op.SelectDoc(FObserverRef.get(), FCurrProject, data->Doc, FSelectorKind, false, true);
  if (FAlwaysFocusDoc) {
    if (IProjectMainWindow* win = MainWin()) win->FocusActiveTabWindow();
  } else {
    // Posted, not called, so that the tree takes the focus after the running focus change and
    // selection are done.
    addin::PostWindowMessage(this, WM_FOCUS_TREE);
  }
}

void TfrmPrjTreeView::FocusTreeAfterSelecting() {
  try {
    // The pane is brought into view before setFocus, because a widget in a hidden pane cannot hold
    // the keyboard focus.
    if (IsHostAppInstalled()) HostApp()->EnsurePaneOfControlVisible(treePrj);
    treePrj->setFocus(Qt::OtherFocusReason);
    raise();
  } catch (const std::exception&) {
    // The pane may be going away meanwhile; the focus simply stays where it is.
  }
}

// Asks the operator to select the document but does not move the tree's focus itself. Stepping
// onto a search hit, or staying on the focused row, changes nothing.
void TfrmPrjTreeView::MovedToNode(PVirtualNode aNode) {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data || data->NodeType != TQnNodeType::ntDoc || !data->Doc || !FCurrProject) return;
  if (aNode == treePrj->FocusedNode()) return;
  QnApp()->GetProjectOperator().SelectDoc(nullptr, FCurrProject, data->Doc, FSelectorKind, false, true);
}

void TfrmPrjTreeView::SelectNextNodeVertically() {
  MovedToNode(TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(treePrj, treePrj->FocusedNode()));
}

void TfrmPrjTreeView::SelectPrevNodeVertically() {
  MovedToNode(TQnPrjTreeControllerBase::GetPrevVisibleNodeVirtically(treePrj, treePrj->FocusedNode()));
}

void TfrmPrjTreeView::FocusPrjTreeView(bool aUpdateForm) {
  if (treePrj->isVisible() && treePrj->isEnabled()) treePrj->setFocus(Qt::OtherFocusReason);
  // repaint() draws immediately, where update() would wait for the event loop.
  if (aUpdateForm) repaint();
}

void TfrmPrjTreeView::CancelEditNode() {
  if (treePrj->IsEditing()) treePrj->CancelEditNode();
}

void TfrmPrjTreeView::RestoreDefaultHintFont() { QnApp()->RestoreDefaultHintFont(); }

void TfrmPrjTreeView::SetupProjectRelatedPopupMenusImageList() {
  // The form only borrows these lists from the images module; both pointers are null when the
  // module does not exist.
  TdmImages* images = dmImages();
  FStatusMenuImages = images ? &images->lstStatus : nullptr;
  FLabelMenuImages = images ? &images->lstLabels : nullptr;
}

bool TfrmPrjTreeView::GetColumnVisible(int aColIdx) const {
  return treePrj->Header().IsValidColumn(aColIdx) && treePrj->Header()[aColIdx].Visible();
}

void TfrmPrjTreeView::SetColumnVisible(int aColIdx, bool aVisible) {
  TVirtualTreeColumns& cols = treePrj->Header();
  if (!cols.IsValidColumn(aColIdx)) return;
  // A reference into the column, so only the coVisible bit changes and the other options stay. The
  // header is not told of such a direct write, hence the Update call below.
  unsigned& o = cols[aColIdx].Options;
  o = aVisible ? (o | coVisible) : (o & ~unsigned(coVisible));
  cols.Update();
}

// No index check is needed, as SetUpTree adds the title column in the constructor.
bool TfrmPrjTreeView::TitleColumnIsFixed() const { return treePrj->Header()[TitleColumn].Options & coFixed; }

void TfrmPrjTreeView::SetTitleColumnIsFixed(bool aValue) {
  unsigned& o = treePrj->Header()[TitleColumn].Options;
  o = aValue ? (o | coFixed) : (o & ~unsigned(coFixed));
  treePrj->Header().Update();
}

void TfrmPrjTreeView::ShowForm() { show(); }

void TfrmPrjTreeView::UpdateFontSize(int /*aBaseFontSize*/, int /*aScaledFontSize*/, float aScale) {
  // A zero or negative factor counts as 1. If ScaleControlSize gives 25 and the factor is 1.5, the
  // height is 37.5, rounded to 38; the lower bound of 1 keeps a tiny factor from producing rows
  // without height.
  const float scale = aScale > 0 ? aScale : 1;
  const int height = std::max(1, int(std::lround(ScaleControlSize(kDesignNodeHeight) * scale)));
  // The default height serves rows made later; those already there need the second call.
  treePrj->SetDefaultNodeHeight(height);
  treePrj->UpdateAllNodeHeights(height);
}

std::shared_ptr<IQnProjectObserver> TfrmPrjTreeView::GetProjectObserverInterface() const { return FObserverRef; }

void TfrmPrjTreeView::UpdateEmptyProjectHint() {
  const bool empty = FCurrProject && FCurrProject->IsProjectEmpty();
  if (empty) {
    // The labels and the tree share this form as parent, so the tree's geometry can be used
    // directly. With the tree at (0, 0), a header 22 high and an offset of 24, the arrow sits at
    // (24, 22); if it is 16 high, the hint starts at y = 22 + 16 + 2 = 40. The arrow is therefore
    // sized before its height is read.
    const QPoint origin = treePrj->geometry().topLeft() + QPoint(ScaleControlSize(24), treePrj->header()->height());
    imgUpArrow->adjustSize();
    imgUpArrow->move(origin);
    lblEmptyProjectHint->adjustSize();
    lblEmptyProjectHint->move(origin + QPoint(0, imgUpArrow->height() + 2));
    // Siblings overlap in stacking order, so both are lifted above the tree.
    imgUpArrow->raise();
    lblEmptyProjectHint->raise();
  }
  imgUpArrow->setVisible(empty);
  lblEmptyProjectHint->setVisible(empty);
}

// ---------------------------------------------------------------- observer calls

void TfrmPrjTreeView::AfterProjectLoaded(TQnProject*) {
  UpdateEmptyProjectHint();
  SetupProjectRelatedPopupMenusImageList();
  LoadTreeViewSettings();
}

void TfrmPrjTreeView::AfterDocMoved(TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*) {
  if (FCurrProject) PopulateTree(true);
}

void TfrmPrjTreeView::AfterNewDocInserted(TQnSender, TQnDoc*) {
  // The first document ends the empty state, so the hint is checked again on each insertion.
  UpdateEmptyProjectHint();
  if (FCurrProject) PopulateTree(true);
}

void TfrmPrjTreeView::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) {
  // Selections announced as stPrjMgr are not mirrored into the tree. For other selectors, a
  // document without a visible row leaves the tree's selection as it is.
  if (aSelector == TQnSelectorType::stPrjMgr) return;
  if (PVirtualNode node = TQnPrjTreeControllerBase::GetVisibleNodeByDoc(treePrj, aDoc))
    TQnPrjTreeControllerBase::SelectNode(treePrj, node, true);
}

void TfrmPrjTreeView::AfterInboxUpdated(TQnProject* aPrj) {
  if (aPrj && aPrj == FCurrProject) PopulateTree(true);
}

void TfrmPrjTreeView::AfterProjectClosed(TQnProject*, bool aIsReopening) {
  // A project being reopened keeps its rows. Otherwise they are cleared, which also frees their
  // data and the document pointers in it.
  if (aIsReopening) return;
  treePrj->BeginUpdate();
  treePrj->Clear();
  treePrj->EndUpdate();
  FActionTargetNode = nullptr;
}

// The counterpart of the load in AfterProjectLoaded, done while the project is still open.
void TfrmPrjTreeView::BeforeCloseProject(bool&) { SaveTreeViewSettings(); }

void TfrmPrjTreeView::AfterProjectFiltered(TQnProject*, const QString& aFilterStr) {
  // The rebuild waits for the message loop, while the button changes at once. A filter of spaces
  // only trims to nothing and hides the button.
  addin::PostWindowMessage(this, WM_REPOPULATE);
  btnReplaceOptions->setVisible(!aFilterStr.trimmed().isEmpty());
}

void TfrmPrjTreeView::EventAfterDocModified(TAfterDocModifiedEvent& aEvent) {
  // Only shown rows need painting: the walk leaves collapsed branches unmade.
  for (PVirtualNode n = treePrj->GetFirstVisible(); n; n = treePrj->GetNextVisible(n))
    if (QnDocOfDocRow(n) == aEvent.Doc()) {
      // A repaint is enough here, since a rebuild is needed only when rows come, go or move.
      treePrj->InvalidateNode(n);
      return;
    }
}

void TfrmPrjTreeView::EventAfterDocTrashed(TAfterDocTrashedEvent& aEvent) {
  if (FCurrProject && aEvent.Project() == FCurrProject) PopulateTree(true);
}

// ---------------------------------------------------------------- messages and mouse

bool TfrmPrjTreeView::WindowMessage(uint32_t msg, intptr_t, const addin::MessageArg& lParam) {
  // A known message counts as handled even when there is no row to edit or no drop handler set;
  // only unknown ones return false.
  switch (msg) {
    case WM_EDIT_NEW_DOC_TITLE:
      // The row is determined when the message arrives, not when it was posted.
      if (PVirtualNode node = ActionTargetNode()) treePrj->EditNode(node, TitleColumn);
      return true;
    case WM_CARRY_OUT_DROP:
      if (OnCarryOutDrop) OnCarryOutDrop(lParam);
      return true;
    case WM_REPOPULATE: PopulateTree(true); return true;
    case WM_FOCUS_TREE: FocusTreeAfterSelecting(); return true;
    default: return false;
  }
}

bool TfrmPrjTreeView::eventFilter(QObject* watched, QEvent* event) {
  // The filter only watches: every event goes on to the base class. The null test covers the time
  // after the destructor has deleted the tree.
  if (treePrj && watched == treePrj->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove: UpdateHotNode(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
      case QEvent::Leave: ClearHotNode(); break;
      case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        PVirtualNode node = TQnPrjTreeControllerBase::GetNodeAtPos(treePrj, pos);
        // A new press drops the earlier target, so commands fall back to the focused row until
        // another target is set.
        SetActionTargetNode(nullptr);
        FLastMouseDownButton = me->button();
        // The filter sees the press before the tree does, so this records whether the row was
        // selected before the click; afterwards the click itself may have selected it.
        FMouseDownNodeWasSelected = node && treePrj->Selected(node);
        break;
      }
      default: break;
    }
  }
  return TfrmEmbededBase::eventFilter(watched, event);
}
