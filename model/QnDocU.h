// TQnDoc: one node of a project's document tree (the invisible root, a
// built-in folder, the compile output, a user folder or a document whose
// content is a file), with its properties, tree editing, navigation and the
// derived values the views show.
//
// Children are kept as a doubly linked sibling list with a last-child link,
// so appending is O(1). Positions (Idx, VisibleIdx) are numbered lazily per
// sibling list and kept until that list changes, so asking every child of a
// large folder for its position costs one walk, not one walk per child.
//
// Everything runs on the main thread; nothing here is locked.
#pragma once

#include "QnDocListU.h"
#include "QnDocTypesU.h"
#include "QnPropertyU.h"
#include "SysUtilsU.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <memory>
#include <optional>

// What the storage layer knows the project file holds for a node (the
// values it last read or wrote), so that a save writes only what changed.
// The layer derives its own kind; the node only keeps it. Memory only.
class TQnDocStoredState {
public:
  virtual ~TQnDocStoredState() = default;
};

class TQnDoc {
public:
  // Without aRootDoc the node is its own root (DocType dtRootDoc).
  explicit TQnDoc(TQnDoc* aRootDoc = nullptr);
  // For a node whose every value is about to be filled from a file: its
  // created and modified times are left at 0 instead of asking the clock.
  struct TUnstamped {};
  TQnDoc(TQnDoc* aRootDoc, TUnstamped);
  // Deletes the drag-out copy and the drag-out folder this node created.
  // Children are not touched: whoever frees a subtree frees them first
  // (FreeChildren).
  ~TQnDoc();
  TQnDoc(const TQnDoc&) = delete;
  TQnDoc& operator=(const TQnDoc&) = delete;

  // ------------------------------------------------------------ properties
  QN_PROPERTY(QString, Title, {})
  QN_PROPERTY(TDateTime, StartDate, 0)
  QN_PROPERTY(qint32, StatusId, 0)
  QN_PROPERTY(bool, Expanded, false)
  QN_PROPERTY(TDateTime, EndDate, 0)
  QN_PROPERTY(TDateTime, CreatedTime, 0)
  QN_PROPERTY(bool, IncludedInOutput, true)
  QN_PROPERTY(TDateTime, ModifiedTime, 0)
  QN_PROPERTY(TDateTime, ImportedTime, 0)
  QN_PROPERTY(bool, LineBreakBeforeCard, false)
  QN_PROPERTY(TDateTime, PublishedDate, 0)
  QN_PROPERTY(qint32, PageCount, 0)
  QN_PROPERTY(qint32, TargetPageCount, 0)
  QN_PROPERTY(qint32, Bytes, 0)
  QN_PROPERTY(qint32, DocLastTopLine, 0)
  QN_PROPERTY(qint32, DocLastSelectionStart, 0)
  QN_PROPERTY(qint32, DocLastSelectionEnd, 0)
  QN_PROPERTY(qint32, DocLastZoom, 100)
  QN_PROPERTY(QString, Ext, {})
  QN_PROPERTY(QString, Author, {})
  QN_PROPERTY(qint32, CardXPos, -1)
  QN_PROPERTY(qint32, CardYPos, -1)
  QN_PROPERTY(float, InternalDocVer, 0)
  QN_PROPERTY(bool, IsCut, false)
  QN_PROPERTY(QString, ImportedFrom, {})
  QN_PROPERTY(bool, MatchesFilter, true)
  QN_PROPERTY(QString, Notes, {})
  QN_PROPERTY(qint32, ParagraphCount, 0)
  QN_PROPERTY(qint32, LineCount, 0)
  QN_PROPERTY(qint32, LabelId, 0)
  QN_PROPERTY(TQnBreakType, InsertBreakBefore, TQnBreakType::btNoBreak)
  QN_PROPERTY(QString, DocMetaData, {})
  QN_PROPERTY(bool, EverLoadedInEditor, false)
  QN_PROPERTY(TQnSearchResultArray, SearchResults, {})
  QN_PROPERTY(QString, Text, {})
  QN_PROPERTY(bool, CorkboardFreeformMode, false)
  QN_PROPERTY(QString, LastExportedFile, {})
  QN_PROPERTY(QString, CardBkImgName, {})
  QN_PROPERTY(TQnTagArray, Tags, {})
  // A save of the node's own texts (title, synopsis, notes) failed; the next
  // full save of the project writes them. Memory only.
  QN_PROPERTY(bool, TextsSavePending, false)

public:
  // -1 for the root whatever is stored; -1 = not yet saved.
  qint64 DocId() const;
  void SetDocId(qint64 aValue) { FDocId = aValue; }

  TQnDocType DocType() const { return FDocType; }
  // On a change: when the node becomes a folder, its Ext becomes "folder".
  void SetDocType(TQnDocType aValue);

  // A folder answers with the totals of its visible children.
  qint32 WordCount() const;
  void SetWordCount(qint32 aValue) { FWordCount = aValue; }
  qint32 CharCount() const;
  void SetCharCount(qint32 aValue) { FCharCount = aValue; }
  // A folder answers with its own target when that is not 0, else with the
  // total of its children's targets.
  qint32 TargetWordCount() const;
  void SetTargetWordCount(qint32 aValue) { FTargetWordCount = aValue; }
  qint32 TargetCharCount() const;
  void SetTargetCharCount(qint32 aValue) { FTargetCharCount = aValue; }
  // The targets set on the node itself (0 = none), without the totals a
  // folder answers with; what the project file stores.
  qint32 OwnTargetWordCount() const { return FTargetWordCount; }
  qint32 OwnTargetCharCount() const { return FTargetCharCount; }

  // The stored flag, but always false for an Inbox without children.
  bool IsVisible() const;
  void SetIsVisible(bool aValue);

  const QString& Synopsis() const { return FSynopsis; }
  void SetSynopsis(const QString& aValue);

  TDateTime FileContentModifiedTime() const { return FFileContentModifiedTime; }
  // A new value also becomes ModifiedTime.
  void SetFileContentModifiedTime(TDateTime aValue);

  // Kept on the top-level ancestor (the node itself when top level or
  // without one): every node of a top-level folder reads and writes it there.
  bool EntireTopLevelFolderShareStyles() const;
  void SetEntireTopLevelFolderShareStyles(bool aValue);
  QString TemplateFile() const;
  void SetTemplateFile(const QString& aValue);
  // The value kept on this node itself.
  const QString& OwnTemplateFile() const { return FTemplateFile; }

  // ------------------------------------------------------------ tree links
  TQnDoc* RootDoc() const { return FRootDoc; }
  TQnDoc* Parent() const { return FParent; }
  TQnDoc* FirstChild() const { return FFirstChild; }
  TQnDoc* NextSibling() const { return FNextSibling; }
  TQnDoc* PrevSibling() const { return FPrevSibling; }
  // Position among all siblings from 0; -1 without parent.
  qint32 Idx() const;
  // Position among the visible siblings (the number of visible siblings
  // before this node); -1 without parent.
  qint32 VisibleIdx() const;

  // ------------------------------------------------------------ tree editing
  // Links aChild under this node: first when aInsertAfter is nil, else right
  // after aInsertAfter, which must be a child of this node (else the tree is
  // left unchanged and an exception is raised). A child still linked
  // elsewhere is unlinked from there first; a node cannot go under itself or
  // its own descendant. aChild's RootDoc is not changed.
  void AddChild(TQnDoc* aChild, TQnDoc* aInsertAfter);
  void AddNextSibling(TQnDoc* aSibling);
  void AddPrevSibling(TQnDoc* aSibling);
  // Unlinks the node from its parent and siblings; its own sibling links and
  // its children stay as they are.
  void ExtractFromTree();
  bool CanMoveTo(TQnDoc* aNewParent, TQnDoc* aNewPrevSibling) const;
  // Moves the node when CanMoveTo agrees; otherwise nothing happens. An
  // aNewPrevSibling that is not a child of aNewParent raises before anything
  // changes.
  void MoveTo(TQnDoc* aNewParent, TQnDoc* aNewPrevSibling);
  // Unlinks and frees every child with its whole subtree. Returns true.
  bool DeleteChildren(bool aRecursive);
  // Frees the whole subtree below the node and leaves it childless.
  void FreeChildren();

  // ------------------------------------------------------------ type tests
  bool IsRoot() const { return FRootDoc == this; }
  bool IsNormalDoc() const { return FDocType == TQnDocType::dtNormal; }
  bool IsUserFolder() const { return FDocType == TQnDocType::dtFolder; }
  bool IsTrashFolder() const { return FDocType == TQnDocType::dtTrashFolder; }
  bool IsInbox() const { return FDocType == TQnDocType::dtInbox; }
  bool IsBuiltInFolder() const;
  bool IsBuiltInDoc() const;
  bool IsBuiltIn() const { return IsBuiltInFolder() || IsBuiltInDoc(); }
  bool IsFolder() const { return IsBuiltInFolder() || IsUserFolder(); }
  bool IsTopLevel() const { return FParent && FParent == FRootDoc; }
  bool IsTopLevelFolder() const { return IsTopLevel() && IsFolder(); }
  bool HasParent() const { return FParent != nullptr; }
  bool IsTrashed() const;
  bool IsInDraftsFolder() const;
  bool IsInNotesFolder() const;
  bool CanBeDeleted() const;
  bool CanBeMoved() const { return !IsBuiltIn(); }
  bool CanAddNewBlankChildDocByEndUser(bool aConsiderTrashedStatus) const;
  bool ContainsStyleSet() const;
  bool SupportsWorkMode(TQnWorkMode aMode) const;
  bool ShouldBeIncludedInOutput() const { return true; }
  static TQnDocTypes GetExportableDocTypes();
  bool IsChildOf(const TQnDoc* aParent, bool aRecursive) const;
  bool IsTargetWordCountReached() const;
  bool IsTargetCharCountReached() const;
  bool TagExists(const QString& aTagName) const;
  bool TagExists(qint32 aTagId) const;

  // ------------------------------------------------------------ navigation
  TQnDoc* GetFirstChild(bool aVisibleOnly) const;
  TQnDoc* GetNextSibling(bool aVisibleOnly) const;
  TQnDoc* GetPrevSibling(bool aVisibleOnly) const;
  TQnDoc* GetLastChild() const { return FLastChild; }
  TQnDoc* GetFirstVisibleChild() const { return GetFirstChild(true); }
  TQnDoc* GetNextVisibleSibling() const { return GetNextSibling(true); }
  TQnDoc* GetPrevVisibleSibling() const { return GetPrevSibling(true); }
  TQnDoc* GetLastVisibleChild() const;
  TQnDoc* GetFirstChildMatchesFilter() const;
  TQnDoc* GetNextSiblingMatchesFilter() const;
  TQnDoc* GetChildByIdx(qint32 aIdx) const;
  // Raises when aIdx is not below the visible child count.
  TQnDoc* GetVisibleChildByIdx(qint32 aIdx) const;
  qint32 GetChildCount(bool aVisibleOnly) const;
  qint32 GetVisibleChildCount(bool aRecursive) const;
  qint32 GetChildCountOfType(TQnDocType aType, bool aRecursive, bool aIncludeTrash) const;
  bool HasChildren(bool aVisibleOnly) const { return GetFirstChild(aVisibleOnly) != nullptr; }
  bool HasVisibleChild() const { return HasChildren(true); }
  bool HasChildOfType(TQnDocType aType, bool aRecursive) const;
  bool HasHiddenChild(TQnDocTypes aDocTypes) const;
  bool HasSearchResult() const { return !FSearchResults.isEmpty(); }
  bool HasVisibleChildWithSearchResults() const;
  qint32 GetSearchResultCount() const { return qint32(FSearchResults.size()); }
  void ClearSearchResults() { FSearchResults.clear(); }
  // Adds aShiftedCharCount to MatchStart of every hit from that index on.
  void UpdateSearchResultsMatchingPositions(qint32 aStartFromMatchingIdx, qint32 aShiftedCharCount);

  // Depth first: a node's own subtree is searched before its next sibling.
  TQnDoc* FindChildById(qint64 aId, bool aRecursive) const;
  TQnDoc* FindChildByType(TQnDocType aDocType, bool aRecursive) const;
  // Compares with the drag-out paths already made; never makes one.
  TQnDoc* FindChildByDraggingFileName(const QString& aFileName, bool aRecursive) const;
  // Walks the names from the last to the first; with aDelMatchedFileName
  // each matched name is deleted from aFileNames.
  TQnDocList FindChildrenByDraggingFileNames(QStringList& aFileNames, bool aDelMatchedFileName) const;
  TQnDoc* FindChildByDiskFileName(const QString&) const { return nullptr; }
  bool DeleteQnDocTempContentFileNames() { return false; }
  void GetChildrenWhoseContentIsChanged(TQnDocList&) const {}

  // The list builders add to aDocList and return whether it is non-empty
  // afterwards. ChildFirst puts each child after its own descendants and
  // takes every type for an empty set; ParentFirst puts each child before
  // its descendants and takes only the types in the set.
  bool GetChildList_ChildFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const;
  bool GetVisibleChildList_ChildFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const;
  bool GetChildList_ParentFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const;
  bool GetVisibleChildList_ParentFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const;
  bool GetChildListMatchesFilter_ChildFirst(TQnDocList& aDocList, bool aRecursive) const;
  bool GetChildListMatchesFilter_ParentFirst(TQnDocList& aDocList, bool aRecursive) const;
  bool GetAllVisibleNextSiblings(TQnDocList& aDocList) const;

  // Compilation order under the given options.
  TQnDoc* GetFirstChildForCompilation(const TQnCompileOptions& aOptions) const;
  TQnDoc* GetNextSiblingForCompilation(const TQnCompileOptions& aOptions) const;
  bool GetChildList_ForCompilation(TQnDocList& aDocList, const TQnCompileOptions& aOptions, bool aRecursive) const;
  bool HasChildrenMeetCompilationOptions(const TQnCompileOptions& aOptions, bool aRecursive) const;

  TQnDoc* GetTopLevelParent() const;
  TQnDoc* GetTrashFolder() const;
  qint32 GetLevel() const { return GetLevelFromParent(FRootDoc); }
  qint32 GetLevelFromParent(const TQnDoc* aParent) const;
  QString GetLevelStr() const { return QString::number(GetLevel()); }
  TQnDoc* WhatDocToSelectIfSelfIsDeleted(bool aSiblingsOnly) const;

  // The totals of the visible children: a folder child is always descended
  // into (its own value is not added); any other child adds its value and is
  // descended into only when aRecursive.
  qint32 GetTotalWordCountOfVisibleChild(bool aRecursive) const;
  qint32 GetTotalCharCountOfVisibleChild(bool aRecursive) const;
  qint32 GetTotalTargetWordCountOfVisibleChild(bool aRecursive) const;
  qint32 GetTotalTargetCharCountOfVisibleChild(bool aRecursive) const;

  // ------------------------------------------------------------ texts
  QString TitleAndExt() const { return FTitle + FExt; }
  QString ExtLowerCase() const { return FExt.toLower(); }
  QString CreatedTimeAsString() const;
  QString ModifiedTimeTimeAsString() const;
  QString GetBreakTypeName() const;
  // The outline number ("3.1.2"): the positions plus 1 of the node and its
  // ancestors below the root, outermost first. aCalcFromParent has no effect.
  QString GetNumberingStr(bool aCalcFromParent, bool aVisibleOnly, const QString& aSeparator) const;
  QString GetReadableChildrenStruct() const;
  QString GetReadableRelations() const;
  QJsonObject ToJsonObject() const;
  QString ToJson() const;

  // ------------------------------------------------------------ metadata JSON
  // The parsed DocMetaData object. When it holds no object: with
  // aCreateIfEmpty DocMetaData becomes "{}" and an empty object is returned,
  // otherwise nothing.
  std::optional<QJsonObject> GetDocMetaDataAsJSON(bool aCreateIfEmpty);
  void SaveJSONAsDocMetaData(const QJsonObject& aJson);
  QString GetHeadersAsJSONString() const;
  QString GetFootersAsJSONString() const;
  bool HeadersAreSameWith(const TQnDoc* aDoc) const;
  bool FootersAreSameWith(const TQnDoc* aDoc) const;
  // The member "Sections" (undefined when absent).
  QJsonValue GetWordDocSectionsInfoAsJSON();

  // ------------------------------------------------------------ drag-out copy
  // A new private folder under the temporary folder, made on first use.
  QString DraggingFileFolder();
  // That folder + the document's file name made safe (never leaving the
  // folder), made unique when taken; kept once computed.
  QString DraggingFile();
  bool IsDraggingFileAvailable() const;
  // The stored values, without making anything.
  const QString& DraggingFileIfMade() const { return FDraggingFile; }
  const QString& DraggingFileFolderIfMade() const { return FDraggingFileFolder; }

  // ------------------------------------------------------------ stored state
  TQnDocStoredState* StoredState() const { return FStoredState.get(); }
  void SetStoredState(std::unique_ptr<TQnDocStoredState> aState) { FStoredState = std::move(aState); }
  // The next save writes the node's row whatever it compares with.
  void ForgetStoredState() { FStoredState.reset(); }

  // ------------------------------------------------------------ other
  bool AssignDocProps(const TQnDoc* aSrc);
  // Only while the synopsis is blank: the first 200 characters of Text,
  // trimmed, without line breaks; "..." appended at 200 characters or more.
  void ExtractSynopsisFromText();

private:
  void LinkChild(TQnDoc* aChild, TQnDoc* aInsertAfter);
  void ChildListChanged(bool aPositionsKept);
  void VisibilityChanged();
  void NumberChildren() const;
  void NumberVisibleChildren() const;
  TQnDoc* TopLevelOrSelf();
  const TQnDoc* TopLevelOrSelf() const;
  QString MetaDataMemberAsJSONString(const QString& aName) const;
  template <typename Get>
  qint32 VisibleChildTotal(bool aRecursive, Get aGet) const;

  qint64 FDocId = -1;
  TQnDocType FDocType = TQnDocType::dtNormal;
  qint32 FWordCount = 0;
  qint32 FCharCount = 0;
  qint32 FTargetWordCount = 0;
  qint32 FTargetCharCount = 0;
  bool FIsVisible = true;
  QString FSynopsis;
  TDateTime FFileContentModifiedTime = 0;
  bool FEntireTopLevelFolderShareStyles = true;
  QString FTemplateFile;
  QString FDraggingFile;
  QString FDraggingFileFolder;
  // Set only when this node made FDraggingFileFolder itself.
  bool FMadeDraggingFileFolder = false;
  std::unique_ptr<TQnDocStoredState> FStoredState;

  TQnDoc* FRootDoc = nullptr;
  TQnDoc* FParent = nullptr;
  TQnDoc* FFirstChild = nullptr;
  TQnDoc* FLastChild = nullptr;
  TQnDoc* FNextSibling = nullptr;
  TQnDoc* FPrevSibling = nullptr;
  qint32 FChildCount = 0;

  // Lazily numbered positions; the parent's flags say whether its children's
  // numbers are current.
  mutable qint32 FIdx = 0;
  mutable qint32 FVisibleIdx = 0;
  mutable qint32 FVisibleChildCount = 0;
  mutable bool FChildIdxValid = true;
  mutable bool FVisibleIdxValid = true;
};
