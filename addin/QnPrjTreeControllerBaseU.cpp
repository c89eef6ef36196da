/*
 * Maps documents to tree rows and back for trees whose nodes carry TQnNodeData. Most lookups go
 * through QnDocOfDocRow, which filters out rows that merely refer to a document, such as search
 * hits, so icons and expanded flags apply to real document rows. Points are turned into nodes by
 * the tree's hit test, and a failed hit test counts as no row. During a drag, DropModeAtPos
 * computes the target and the two drop target methods store or clear it in the tree, which holds
 * all the state.
 */
#include "QnPrjTreeControllerBaseU.h"

#include "ImagesModuleU.h"
#include "QnDocU.h"
#include "ZuShellIconServiceU.h"

#include <exception>

namespace {

// Image indexes of the project tree list and the common list.
constexpr int kInboxImage = 6;
constexpr int kDraftsImage = 0;
constexpr int kResearchImage = 1;
constexpr int kNotesImage = 2;
constexpr int kTrashImage = 3;
constexpr int kCompileOutputImage = 5;
constexpr int kWordDocImage = 9;
// This index counts in lstCommon, while the ones above count in lstProjectTree; paired with the
// other list it would pick an unrelated picture.
constexpr int kFolderImage = 57;  // of the common list

// RGB colours of the scheme.
const QColor kSelectionColor(0xCD, 0xF3, 0x9F);
const QColor kUnfocusedSelectionColor(0xE6, 0xFA, 0xCD);
const QColor kDropMarkColor(0xFF, 0x00, 0x00);

}  // namespace

TQnNodeData* QnNodeDataOf(PVirtualNode aNode) { return aNode ? aNode->Data.As<TQnNodeData>() : nullptr; }

TQnDoc* QnDocOfDocRow(PVirtualNode aNode) {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  // Testing NodeType matters because a search hit row also has Doc set, and would otherwise pass
  // for the document's own row.
  return data && data->NodeType == TQnNodeType::ntDoc ? data->Doc : nullptr;
}

void TQnPrjTreeControllerBase::GetDocTitleColumnImageIndex(TVirtualStringTree*, PVirtualNode aNode,
                                                           TVTImageList*& ImageList, int& ImageIndex) {
  ImageList = nullptr;
  ImageIndex = -1;
  if (const TQnDoc* doc = QnDocOfDocRow(aNode)) GetDocImageIndex(doc, ImageList, ImageIndex);
}

void TQnPrjTreeControllerBase::GetDocImageIndex(const TQnDoc* aDoc, TVTImageList*& ImageList, int& ImageIndex) {
  // Both outputs are reset first, so every early return below reports "no icon" instead of leaving
  // the caller's old values.
  ImageList = nullptr;
  ImageIndex = -1;
  TdmImages* images = dmImages();
  if (!aDoc || !images) return;
  const auto fromTree = [&](int aIndex) {
    ImageList = images->lstProjectTree.TreeImages();
    ImageIndex = aIndex;
  };
  switch (aDoc->DocType()) {
    case TQnDocType::dtInbox: fromTree(kInboxImage); return;
    case TQnDocType::dtDraftsFolder: fromTree(kDraftsImage); return;
    case TQnDocType::dtResearchFolder: fromTree(kResearchImage); return;
    case TQnDocType::dtNotesFolder: fromTree(kNotesImage); return;
    case TQnDocType::dtTrashFolder: fromTree(kTrashImage); return;
    case TQnDocType::dtNativeCompileOutput: fromTree(kCompileOutputImage); return;
    case TQnDocType::dtFolder:
      ImageList = images->lstCommon.TreeImages();
      ImageIndex = kFolderImage;
      return;
    // Ordinary documents leave the switch here, and their icon is chosen by extension below. All
    // other types have returned by then.
    case TQnDocType::dtNormal: break;
    default: return;  // the root and the project settings
  }
  const QString ext = aDoc->ExtLowerCase();
  if (ext.isEmpty()) return;
  if (ext == QStringLiteral(".doc") || ext == QStringLiteral(".docx")) {
    fromTree(kWordDocImage);
    return;
  }
  TZuShellIconService& shell = TZuShellIconService::GetInst();
  // A negative index means the shell has no icon for the extension. The list is then set to null
  // as well, so that callers can test either output.
  ImageIndex = shell.GetShellSmallIconIndexByExt(aDoc->Ext());
  ImageList = ImageIndex < 0 ? nullptr : shell.ShellSmallTreeImages();
}

void TQnPrjTreeControllerBase::InitTreeColors(TVirtualStringTree* aTree) {
  if (!aTree) return;
  aTree->FocusedSelectionColor = kSelectionColor;
  aTree->UnfocusedSelectionColor = kUnfocusedSelectionColor;
  // The pale selection keeps the text dark.
  aTree->SelectionTextColor = Qt::black;
  aTree->UnfocusedSelectionTextColor = Qt::black;
  aTree->DropMarkColor = kDropMarkColor;
  aTree->Invalidate();
}

PVirtualNode TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(TVirtualStringTree* aTree,
                                                                   PVirtualNode aStartFrom) {
  if (!aTree) return nullptr;
  // A null start stands for a position outside the rows, so stepping forward from it enters at the
  // top; the method below enters at the bottom in the same way.
  return aStartFrom ? aTree->GetNextVisible(aStartFrom) : aTree->GetFirstVisible();
}

PVirtualNode TQnPrjTreeControllerBase::GetPrevVisibleNodeVirtically(TVirtualStringTree* aTree,
                                                                   PVirtualNode aStartFrom) {
  if (!aTree) return nullptr;
  return aStartFrom ? aTree->GetPreviousVisible(aStartFrom) : aTree->GetLastVisible();
}

PVirtualNode TQnPrjTreeControllerBase::GetVisibleNodeByDoc(TVirtualStringTree* aTree, const TQnDoc* aDoc) {
  if (!aTree || !aDoc) return nullptr;
  // This is a linear walk from the first node, so its cost grows with the tree. It steps with
  // GetNext, not GetNextVisible, and does not itself check that the row found is shown.
  for (PVirtualNode n = aTree->GetFirst(); n; n = aTree->GetNext(n))
    if (QnDocOfDocRow(n) == aDoc) return n;
  return nullptr;
}

PVirtualNode TQnPrjTreeControllerBase::GetNodeAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt) {
  if (!aTree) return nullptr;
  // An exception from the hit test is turned into null, which QnNodeDataOf accepts, so
  // GetNodeDataAtPos needs no handling of its own.
  try {
    return aTree->GetHitTestInfoAt(aClientPt.x(), aClientPt.y()).HitNode;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TQnNodeData* TQnPrjTreeControllerBase::GetNodeDataAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt) {
  return QnNodeDataOf(GetNodeAtPos(aTree, aClientPt));
}

bool TQnPrjTreeControllerBase::IsNodeTextFullyShown(TVirtualStringTree* aTree, PVirtualNode aNode,
                                                    TColumnIndex aCol) {
  // With no tree or row there is nothing cut off, hence true.
  if (!aTree || !aNode) return true;
  const TVTCellLayout l = aTree->CellLayout(aNode, aCol);
  // A text needing 80 pixels counts as fully shown in a text area 80 wide, but not in one 79 wide.
  return l.Text.width() >= l.TextWidth;
}

void TQnPrjTreeControllerBase::SelectNode(TVirtualStringTree* aTree, PVirtualNode aNode,
                                          bool aDisableFocusChangeEvent) {
  if (!aTree || !aNode) return;
  // The handler is copied before it is cleared, since this copy is the only way to put it back.
  auto savedHandler = aTree->OnFocusChanged;
  if (aDisableFocusChangeEvent) aTree->OnFocusChanged = nullptr;
  aTree->BeginUpdate();
  try {
    aTree->ClearSelection();
    aTree->SetSelected(aNode, true);
    aTree->SetFocusedNode(aNode);
    aTree->ScrollIntoView(aNode, false);
  } catch (...) {
    // The failure path repeats the normal ending: the update is closed first and the handler
    // restored after it, so a focus change reported by EndUpdate still finds no handler. Skipping
    // either step would leave the tree locked in its update or deaf to later focus changes.
    aTree->EndUpdate();
    if (aDisableFocusChangeEvent) aTree->OnFocusChanged = savedHandler;
    throw;
  }
  aTree->EndUpdate();
  if (aDisableFocusChangeEvent) aTree->OnFocusChanged = savedHandler;
}

void TQnPrjTreeControllerBase::OnExpanded(TVirtualStringTree*, PVirtualNode aNode) {
  // Rows of other kinds are ignored, so expanding one of them does not alter the flag of the
  // document it refers to.
  if (TQnDoc* doc = QnDocOfDocRow(aNode)) doc->SetExpanded(true);
}

void TQnPrjTreeControllerBase::OnCollapsed(TVirtualStringTree*, PVirtualNode aNode) {
  if (TQnDoc* doc = QnDocOfDocRow(aNode)) doc->SetExpanded(false);
}

TVTDropMode TQnPrjTreeControllerBase::DropModeAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt,
                                                   PVirtualNode& aNode) {
  // Cleared before any return, so that dmNowhere always comes with a null node.
  aNode = nullptr;
  if (!aTree) return TVTDropMode::dmNowhere;
  THitInfo hit;
  try {
    hit = aTree->GetHitTestInfoAt(aClientPt.x(), aClientPt.y());
  } catch (const std::exception&) {
    return TVTDropMode::dmNowhere;
  }
  aNode = hit.HitNode;
  if (!aNode) return TVTDropMode::dmNowhere;
  // A hit on the label wins wherever in the row it lies; the split into halves below is for points
  // beside the text.
  if (hit.Has(hiOnItemLabel)) return TVTDropMode::dmOnNode;
  // With a top of 40 and a height of 21 the middle is (40 + 40 + 21) / 2 = 50 in integer division,
  // so y = 49 gives dmAbove and y = 50 gives dmBelow.
  const QRect r = aTree->GetDisplayRect(aNode, aTree->MainColumn(), false);
  // The middle of the rectangle whose bottom edge lies just below its last
  // row of pixels; a point exactly there counts as below.
  const int middle = (r.top() + r.top() + r.height()) / 2;
  return aClientPt.y() < middle ? TVTDropMode::dmAbove : TVTDropMode::dmBelow;
}

void TQnPrjTreeControllerBase::SetDropTargetNodeAndMode(TVirtualStringTree* aTree, const QPoint& aClientPt,
                                                        bool aInvalidateTree) {
  if (!aTree) return;
  PVirtualNode node = nullptr;
  const TVTDropMode mode = DropModeAtPos(aTree, aClientPt, node);
  // Moving within the same half of the same row changes nothing, and returning here spares the
  // tree a repaint for each such move.
  if (mode == aTree->DropMode() && node == aTree->DropTargetNode()) return;
  aTree->SetDropTarget(node, mode);
  if (aInvalidateTree) aTree->Invalidate();
}

void TQnPrjTreeControllerBase::ResetDropTargetNodeAndMode(TVirtualStringTree* aTree, bool aInvalidateTree) {
  if (!aTree) return;
  // Either a leftover node or a leftover mode is enough to need clearing; only when both are
  // already empty is the repaint skipped.
  if (!aTree->DropTargetNode() && aTree->DropMode() == TVTDropMode::dmNowhere) return;
  aTree->SetDropTarget(nullptr, TVTDropMode::dmNowhere);
  if (aInvalidateTree) aTree->Invalidate();
}
