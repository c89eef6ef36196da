// A small tree of captioned nodes whose position is also a path: the captions
// from the top node down, joined by a delimiter ("\" unless set otherwise).
// A node may carry an object (owned or not) and a data provider (shared), and
// answers a tree view's questions about its cells.
//
// Ownership: a node owns its children list, and the list owns the children.
// A top node belongs to whoever created it. Deleting a node takes it out of
// its parent's children first, so no list is left holding a deleted node.
#pragma once

#include "ZuObjectList.h"
#include "ZuUtils.h"

#include <functional>
#include <memory>

// What a tree view asks of the object behind a row.
class IVirtualTreeNodeDataObject {
public:
  virtual ~IVirtualTreeNodeDataObject() = default;
  virtual QString GetCellText(int aColumn) const = 0;
  virtual QString GetCellHtmlText(const QString& aSearchText, int aColumn) const = 0;
  virtual int GetCellImageIndex(int aColumn, int& aOverlayIndex) const = 0;
  virtual QString GetCellAltText(int aColumn) const = 0;
  virtual QString GetCellHint(int aColumn) const = 0;
};

enum TNodeInsertMode { nimUndefined, nimInsertAbove, nimInsertBelow, nimInsertAsLastChild };

class TZuTreeNode;
class TZuTreeNodeList;

// Visitor of a walk: true to go on, false to stop the whole walk.
using TZuTreeNodeVisitor = std::function<bool(TZuTreeNode* aNode)>;

class TZuTreeNode : public TNonRefCountingObj, public IVirtualTreeNodeDataObject {
public:
  explicit TZuTreeNode(std::shared_ptr<void> ADataProvider = {}, bool aOwnsDataObj = false,
                       TZuObject* ADataObj = nullptr);
  ~TZuTreeNode() override;

  static const TZuFieldTable& StaticFieldTable();
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  // The virtual constructor: a new, empty node of the same class.
  TZuObject* NewInstance() const override { return new TZuTreeNode; }

  // ---- properties
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& aCaption) { FCaption = aCaption; }
  // Created on first access.
  TZuTreeNodeList* Children();
  TZuTreeNode* Parent() const { return FParent; }
  // Low level: sets the pointer only. MoveTo and the list operations move a
  // node between children lists.
  void SetParent(TZuTreeNode* aParent) { FParent = aParent; }
  const std::shared_ptr<void>& DataProvider() const { return FDataProvider; }
  void SetDataProvider(std::shared_ptr<void> aProvider) { FDataProvider = std::move(aProvider); }
  TZuObject* DataObj() const { return FDataObj; }
  bool OwnsDataObj() const { return FOwnsDataObj; }
  QString FullPath() const { return GetFullPath(); }
  // "\" after creation; an empty value reads as "\".
  QString PathDelimiter() const;
  void SetPathDelimiter(const QString& aDelimiter) { FPathDelimiter = aDelimiter; }
  // When set, adding the node to a list does not make the list's owner its parent.
  bool NeverSetParent() const { return FNeverSetParent; }
  void SetNeverSetParent(bool aValue) { FNeverSetParent = aValue; }
  virtual bool GetExpanded() const { return FExpanded; }
  virtual void SetExpanded(bool aValue) { FExpanded = aValue; }

  // ---- the tree view's questions
  QString GetCellText(int aColumn) const override;
  QString GetCellAltText(int aColumn) const override;
  // The caption as HTML in "<p>...</p>", every occurrence of the search text
  // (ignoring case) in red. The caption is escaped, and the red parts show
  // the caption's own characters.
  QString GetCellHtmlText(const QString& aSearchText, int aColumn) const override;
  int GetCellImageIndex(int aColumn, int& aOverlayIndex) const override;
  QString GetCellHint(int aColumn) const override;

  // ---- paths and structure
  virtual QString GetFullPath() const;
  // The caption this node contributes to its own full path.
  virtual QString GetCaptionForConstructingPath() const { return FCaption; }
  virtual bool CanInsertChild(QString& aErrMsg) const;
  // Copies caption and provider; with aCopyObjRefs also takes over the
  // source's children (they move here, the source is left without).
  virtual void CopyValuesFrom(TZuTreeNode* aSrc, bool aCopyObjRefs);
  // This node or, in order, a child (with aRecursive: a descendant) whose
  // full path equals the path without regard to case; nullptr when none.
  virtual TZuTreeNode* FindByPath(const QString& aFilePath, bool aRecursive);
  // Makes the node the last child of aNewParent. False when nothing moved:
  // the parent is already aNewParent, aNewParent is missing, or it is this
  // node or lies below it (which would cut the subtree off in a loop).
  virtual bool MoveTo(TZuTreeNode* aNewParent);

  int GetChildrenCount(bool aRecursive) const;
  bool HasChildren() const;
  bool Contains(const TZuTreeNode* aNode, bool aRecursive) const;
  // Moves the node by aIncrement places among its siblings, clamped to the
  // list; true when it moved; false for a top node.
  bool IncreasePosition(int aIncrement);
  // Position among the siblings; -1 for a top node.
  int GetIndex() const;
  int GetLevel() const;
  bool IsTopParent() const { return FParent == nullptr; }
  // aNode lies below this node.
  bool IsParentOrAncestorOf(const TZuTreeNode* aNode) const;

  // ---- navigation (nullptr where there is none)
  TZuTreeNode* GetFirstChild() const;
  TZuTreeNode* GetLastChild() const;
  TZuTreeNode* GetNextSibing() const;
  TZuTreeNode* GetPrevSibing() const;
  // The next sibling, else the next sibling of the nearest ancestor that has one.
  TZuTreeNode* GetNextSibingOfAnyParent() const;
  // The last descendant reached through last children.
  TZuTreeNode* GetBottomMostChild() const;
  TZuTreeNode* GetNextVertically() const;
  // The row above: the parent when this is the first sibling; else the last
  // row of the previous sibling's subtree, where with aOnlyVisibleNodes only
  // expanded nodes are opened.
  TZuTreeNode* GetPrevVertically(bool aOnlyVisibleNodes) const;
  TZuTreeNode* GetNodeToSelectIfSelfIsDeleted(bool aOnlyVisibleNodes) const;

  // Walks the subtree below this node; with aIncludeSelf the node itself too.
  // nvoPostOrder: each child's subtree, then the child; the node last (its
  // answer does not count). nvoPreOrder: the node first, then each child
  // followed by its subtree. nvoInOrder: the first child's subtree, the node,
  // then the other children's subtrees. A visitor answering false ends the
  // whole walk; the result is then false.
  bool IterateTree(const TZuTreeNodeVisitor& aProc, TNodeVisitOrder aOrder, bool aIncludeSelf);
  // Deletes the children list and with it the children.
  void FreeChildren();

private:
  friend class TZuTreeNodeList;
  bool walkChildrenPostOrder(const TZuTreeNodeVisitor& aProc);
  bool walkPreOrder(const TZuTreeNodeVisitor& aProc, bool aIncludeSelf);
  bool walkInOrder(const TZuTreeNodeVisitor& aProc, bool aIncludeSelf);
  TZuTreeNodeList* siblings() const;

  QString FCaption;
  TZuTreeNodeList* FChildren = nullptr;
  TZuTreeNode* FParent = nullptr;
  std::shared_ptr<void> FDataProvider;
  TZuObject* FDataObj = nullptr;
  bool FOwnsDataObj = false;
  QString FPathDelimiter = QStringLiteral("\\");
  bool FNeverSetParent = false;
  bool FExpanded = false;
};

// A list of tree nodes (nothing else may be added through the base list).
// As a node's children list it owns the nodes and has that node as Parent;
// a list without a parent (e.g. a flat selection) usually does not own them.
class TZuTreeNodeList : public TZuObjectList {
public:
  explicit TZuTreeNodeList(bool AOwnsObjects = true, TZuTreeNode* aParent = nullptr);

  TZuTreeNode* Parent() const { return FParent; }
  TZuTreeNode* Items(int aIdx) const { return static_cast<TZuTreeNode*>(TZuObjectList::Items(aIdx)); }
  TZuTreeNode* operator[](int aIdx) const { return Items(aIdx); }
  TZuTreeNode* First() const { return static_cast<TZuTreeNode*>(TZuObjectList::First()); }
  TZuTreeNode* Last() const { return static_cast<TZuTreeNode*>(TZuObjectList::Last()); }
  TZuTreeNode* Extract(TZuTreeNode* aNode) { return static_cast<TZuTreeNode*>(TZuObjectList::Extract(aNode)); }
  int Add(TZuTreeNode* aNode) { return TZuObjectList::Add(aNode); }
  void Insert(int aIdx, TZuTreeNode* aNode) { TZuObjectList::Insert(aIdx, aNode); }

  // Inserts aFso above or below the anchor (among the anchor's siblings) or
  // as the anchor's last child, and makes the owner of the list it lands in
  // its parent. A node that sits in another parent's children is taken out
  // of them first. Raises Exception "parentFso is nil in
  // TZuTreeNodeList.InsertNode!" when the anchor has no parent to insert
  // into, and EInvalidOperation when aFso is the anchor or lies above it.
  virtual void InsertNode(TZuTreeNode* aAnchorFso, TNodeInsertMode aInsertMode, TZuTreeNode* aFso);
  // Makes the list's parent the node's parent (taking the node out of its
  // old parent's children) and inserts it at the index; a node already in
  // the list moves to the index. A list without a parent leaves the node's
  // parent as it is.
  virtual void InsertNodeByIndex(int aIdx, TZuTreeNode* aFso);

  // The first node whose full path equals the path without regard to case;
  // with aRecursive each node's subtree is searched before the next node.
  TZuTreeNode* FindByPath(const QString& aFilePath, bool aRecursive) const;
  // The full paths joined with the delimiter, each subtree's after its node;
  // paths shorter than aMinLen characters are left out (aMinLen > 0).
  QString GetAllFullPaths(bool aRecursive, const QString& aDelimiter, int aMinLen) const;
  QString GetAllCaptionsAsCsv(const QString& aDelimiter) const;
  // aComparer(a, b) < 0 puts a first; stable.
  void SortItems(const std::function<int(TZuTreeNode*, TZuTreeNode*)>& aComparer, bool aRecursive);
  // Appends the source's nodes, with aRecursive each followed by its
  // descendants. Meant for a list that does not own its items.
  void AddFromNodeList(const TZuTreeNodeList& aSrcList, bool aRecursive);
  // Calls the visitor for each node in order; false as soon as it does.
  bool IterateItems(const TZuTreeNodeVisitor& aProc) const;
  // Removes (deleting when owning) every node that lies below another node
  // of the list.
  void RemoveChildNodesOfOtherNodes();

protected:
  void Notify(TZuObject* aItem, TListNotification aAction) override;

private:
  friend class TZuTreeNode;
  void collectFullPaths(QStringList& aPaths, bool aRecursive, int aMinLen) const;
  TZuTreeNode* FParent;
};
