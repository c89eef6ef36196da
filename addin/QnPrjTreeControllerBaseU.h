// What every tree over a project's documents needs: the data each row
// carries (TQnNodeData), the icon of a document, the trees' colour scheme,
// moving between shown rows, finding a document's row, selecting a row
// without setting off the tree's selection handling, keeping a document's
// expanded flag in step with its row, and the drop target row and mode of
// a point while something is dragged over the tree.
//
// The operations keep no state: they work on any string tree whose nodes
// carry TQnNodeData. Main thread only.
#pragma once

#include "VirtualStringTree.h"

#include <QPoint>

class TQnDoc;

// The kinds of row: a document (or folder), a full-text hit of a document,
// and two kinds other trees use.
enum class TQnNodeType { ntUndefined, ntDoc, ntSearchResult, ntInputNewDoc, ntStatistic };

// The data of one row. The document is not owned; for a hit row it is the
// document the hit belongs to, and SearchResultIdx the hit's index in its
// SearchResults (-1 for every other row).
struct TQnNodeData {
  TQnNodeType NodeType = TQnNodeType::ntUndefined;
  TQnDoc* Doc = nullptr;
  int SearchResultIdx = -1;
};

// The row's data; nil for nil, for the invisible root and for a node that
// carries something else.
TQnNodeData* QnNodeDataOf(PVirtualNode aNode);
// The document of a document row; nil for every other row.
TQnDoc* QnDocOfDocRow(PVirtualNode aNode);

class TQnPrjTreeControllerBase {
public:
  // The icon of a document row in the title column; nil and -1 for every
  // other row and for documents without one.
  static void GetDocTitleColumnImageIndex(TVirtualStringTree* aTree, PVirtualNode aNode, TVTImageList*& ImageList,
                                          int& ImageIndex);
  // The same for a document: the document-type icon of the project tree
  // list, the common list's folder, Word's icon for ".doc" and ".docx", the
  // shell's small icon of any other extension.
  static void GetDocImageIndex(const TQnDoc* aDoc, TVTImageList*& ImageList, int& ImageIndex);

  // Selection, drop mark and drop target colours.
  static void InitTreeColors(TVirtualStringTree* aTree);

  // The shown row after (before) aStartFrom in display order; without a
  // start the first (last) shown row.
  static PVirtualNode GetNextVisibleNodeVirtically(TVirtualStringTree* aTree, PVirtualNode aStartFrom);
  static PVirtualNode GetPrevVisibleNodeVirtically(TVirtualStringTree* aTree, PVirtualNode aStartFrom);
  // The first node in tree order that is a document row of aDoc; nil when
  // none is.
  static PVirtualNode GetVisibleNodeByDoc(TVirtualStringTree* aTree, const TQnDoc* aDoc);
  // The node at a point of the tree's viewport; nil when none, also when
  // the hit test fails.
  static PVirtualNode GetNodeAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt);
  static TQnNodeData* GetNodeDataAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt);
  // The cell gives the text at least the width it needs.
  static bool IsNodeTextFullyShown(TVirtualStringTree* aTree, PVirtualNode aNode, TColumnIndex aCol);
  // Within one tree update: the node alone selected, focused and its path
  // shown. With aDisableFocusChangeEvent the tree's focus-change handler is
  // taken away meanwhile, so no selection handling runs.
  static void SelectNode(TVirtualStringTree* aTree, PVirtualNode aNode, bool aDisableFocusChangeEvent);
  // Expanding (collapsing) a document row sets (clears) the document's
  // Expanded flag.
  static void OnExpanded(TVirtualStringTree* Sender, PVirtualNode aNode);
  static void OnCollapsed(TVirtualStringTree* Sender, PVirtualNode aNode);
  // The drop target of a point: nowhere without a row; on the row when the
  // point lies on its text; otherwise above the row's vertical middle or,
  // from the middle down, below it. Stored in the tree when it differs from
  // what the tree holds; with aInvalidateTree the tree is then repainted.
  static void SetDropTargetNodeAndMode(TVirtualStringTree* aTree, const QPoint& aClientPt, bool aInvalidateTree);
  // Clears a drop target row or mode; with aInvalidateTree then repaints.
  static void ResetDropTargetNodeAndMode(TVirtualStringTree* aTree, bool aInvalidateTree);
  // The drop mode a point gives over its row (what the above stores).
  static TVTDropMode DropModeAtPos(TVirtualStringTree* aTree, const QPoint& aClientPt, PVirtualNode& aNode);
};
