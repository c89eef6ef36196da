// The nodes of the system's trees, without any widget: each node knows its
// parent, children, sibling index, states and one data reference. Children
// are made on demand (virtual mode): a parent is told how many children it
// has, and each child is initialised by a callback the first time it is
// needed.
#pragma once

#include "ZuObjectU.h"

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The data of a node: a reference to an object the tree does not own. Any
// pointer fits; QObjects and TZuObjects can also be asked for by a base class
// (As<T>) and have their properties read by name.
class TNodeData {
public:
  TNodeData() = default;
  template <class T>
  TNodeData(T* aObj) {  // NOLINT: implicit, so any object pointer can be passed
    if (!aObj) return;
    FPtr = const_cast<std::remove_const_t<T>*>(aObj);
    FType = &typeid(T);
    if constexpr (std::is_polymorphic_v<T>)
      FIdentity = dynamic_cast<const void*>(aObj);
    else
      FIdentity = FPtr;
    if constexpr (std::is_base_of_v<QObject, T>) FQObject = const_cast<std::remove_const_t<T>*>(aObj);
    if constexpr (std::is_base_of_v<TZuObject, T>) FZuObject = const_cast<std::remove_const_t<T>*>(aObj);
  }
  TNodeData(std::nullptr_t) {}  // NOLINT

  bool IsEmpty() const { return FPtr == nullptr; }
  explicit operator bool() const { return !IsEmpty(); }
  // The object's address as its most derived class sees it: two references
  // to one object compare equal whatever base they were given as.
  const void* Identity() const { return FIdentity; }
  QObject* AsQObject() const { return FQObject; }
  TZuObject* AsZuObject() const { return FZuObject; }

  // The object as a T: when it was stored as a T, or T is a QObject or
  // TZuObject class the object derives from; nullptr otherwise.
  template <class T>
  T* As() const {
    if (!FPtr) return nullptr;
    if (FType && *FType == typeid(T)) return static_cast<T*>(FPtr);
    if constexpr (std::is_base_of_v<QObject, T>) {
      if (FQObject) return dynamic_cast<T*>(FQObject);
    }
    if constexpr (std::is_base_of_v<TZuObject, T>) {
      if (FZuObject) return dynamic_cast<T*>(FZuObject);
    }
    return nullptr;
  }

  bool operator==(const TNodeData& o) const { return FIdentity == o.FIdentity; }

private:
  void* FPtr = nullptr;
  const void* FIdentity = nullptr;
  const std::type_info* FType = nullptr;
  QObject* FQObject = nullptr;
  TZuObject* FZuObject = nullptr;
};

enum class TCheckState { csUncheckedNormal, csCheckedNormal, csMixedNormal };
enum class TCheckType { ctNone, ctCheckBox };

// States a node is given by its initialisation callback.
enum TVirtualNodeInitState : unsigned {
  ivsNone = 0,
  ivsHasChildren = 1,
  ivsExpanded = 2,
  ivsSelected = 4,
  ivsMultiline = 8,
  ivsDisabled = 16,
};
using TVirtualNodeInitStates = unsigned;

// Where a node goes relative to a target node.
enum class TVTNodeAttachMode { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };

struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  std::vector<std::unique_ptr<TVirtualNode>> Children;
  int Index = 0;  // among its siblings
  int Height = 0;
  bool Initialized = false;
  bool HasChildren = false;  // may have children not yet made
  bool ChildrenInitialized = false;
  bool Expanded = false;
  bool Selected = false;
  bool MultiLine = false;
  bool Disabled = false;
  bool Hidden = false;  // left out of the shown rows with its subtree
  bool HeightMeasured = false;
  TCheckType CheckType = TCheckType::ctNone;
  TCheckState CheckState = TCheckState::csUncheckedNormal;
  TNodeData Data;
  quint64 SelectionOrder = 0;  // when it was selected, for the last-selected question
  int FlatRow = -1;            // its row among the shown rows; -1 when hidden

  int ChildCount() const { return int(Children.size()); }
};
using PVirtualNode = TVirtualNode*;

// The node tree with its invisible root. Callbacks set by the owner
// initialise nodes and tell it about deletions.
class TVirtualNodeStore {
public:
  // Initialises a new node: data and initial states.
  std::function<void(PVirtualNode aParent, PVirtualNode aNode, TVirtualNodeInitStates& aStates)> InitNodeProc;
  // Asks how many children a node with ivsHasChildren has, when first needed.
  std::function<void(PVirtualNode aNode, int& aChildCount)> InitChildrenProc;
  // Told before a node (and, before it, each of its descendants) is freed.
  std::function<void(PVirtualNode aNode)> FreeNodeProc;

  TVirtualNodeStore();
  ~TVirtualNodeStore();
  TVirtualNodeStore(const TVirtualNodeStore&) = delete;
  TVirtualNodeStore& operator=(const TVirtualNodeStore&) = delete;

  PVirtualNode Root() const { return FRoot.get(); }
  int DefaultNodeHeight = 18;

  // Makes the parent have aCount children: new ones uninitialised, surplus
  // ones (from the end) freed.
  void SetChildCount(PVirtualNode aParent, int aCount);
  void InitNode(PVirtualNode aNode);
  void InitChildren(PVirtualNode aNode);
  // A new initialised node with the data, placed by the mode.
  PVirtualNode InsertNode(PVirtualNode aTarget, TVTNodeAttachMode aMode, const TNodeData& aData);
  PVirtualNode AddChild(PVirtualNode aParent, const TNodeData& aData);
  void DeleteNode(PVirtualNode aNode);
  void DeleteChildren(PVirtualNode aNode);
  void Clear();
  // Moves the node (with its subtree) to the target; false when the target
  // lies inside the node.
  bool MoveTo(PVirtualNode aNode, PVirtualNode aTarget, TVTNodeAttachMode aMode);
  void SortChildren(PVirtualNode aParent, const std::function<int(PVirtualNode, PVirtualNode)>& aCompare,
                    bool aAscending, bool aRecursive);

  // Walking. Walks that descend make a node's pending children first.
  PVirtualNode GetFirst();
  PVirtualNode GetLast(PVirtualNode aNode = nullptr);
  PVirtualNode GetNext(PVirtualNode aNode);
  PVirtualNode GetPrevious(PVirtualNode aNode);
  PVirtualNode GetFirstChild(PVirtualNode aNode);
  PVirtualNode GetLastChild(PVirtualNode aNode);
  PVirtualNode GetNextSibling(PVirtualNode aNode) const;
  PVirtualNode GetPreviousSibling(PVirtualNode aNode) const;
  // Shown nodes: every ancestor expanded, neither it nor an ancestor hidden.
  // The visible walks skip hidden nodes with their subtrees.
  bool IsVisiblePath(PVirtualNode aNode) const;
  PVirtualNode GetNextVisible(PVirtualNode aNode);
  PVirtualNode GetPreviousVisible(PVirtualNode aNode);
  PVirtualNode GetFirstVisible();
  PVirtualNode GetLastVisible();
  int GetNodeLevel(PVirtualNode aNode) const;
  bool IsAncestorOf(PVirtualNode aAncestor, PVirtualNode aNode) const;
  int TotalCount() const { return FTotalCount; }

private:
  std::unique_ptr<TVirtualNode> NewNode(PVirtualNode aParent, int aIndex);
  void FreeSubtree(PVirtualNode aNode);
  // The node after aNode's subtree in tree order.
  PVirtualNode NextAfterSubtree(PVirtualNode aNode);
  PVirtualNode PreviousOf(PVirtualNode aNode, bool aVisibleOnly);
  std::unique_ptr<TVirtualNode> Detach(PVirtualNode aNode);
  void Attach(std::unique_ptr<TVirtualNode> aNode, PVirtualNode aParent, int aIndex);
  static void Renumber(PVirtualNode aParent, int aFrom);

  std::unique_ptr<TVirtualNode> FRoot;
  int FTotalCount = 0;
};
