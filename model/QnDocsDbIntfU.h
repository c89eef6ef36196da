// IDocsDb: every operation on a project file, in slot order (the numbers are
// the operations' places in the interface). TDocsDb implements it over
// SQLite; the rest of the system holds a project file only through it.
//
// Unless an operation says otherwise it raises "Not connected to the Docs
// database!" on a closed file, binds every value as a parameter, opens no
// transaction of its own (callers nest: start one only when IsInTransaction
// is false) and returns whether its last statement succeeded.
#pragma once

#include "QnDocLabelU.h"
#include "QnDocListU.h"
#include "QnDocStatusU.h"
#include "QnDocTypesU.h"
#include "QnInterfaceU.h"
#include "QnProjectTypesU.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TQnDoc;
class TQnProject;
class TQnProjectInfo;

// A document the content search found, with its hits when they were asked
// for.
struct TQnDocMatch {
  qint64 DocId = -1;
  TQnSearchResultArray Hits;
};
using TQnDocMatches = std::vector<TQnDocMatch>;

class IDocsDb : public virtual IQnInterface {
public:
  /* 1 */ virtual bool DeleteDoc(qint64 aDocId, bool aDeleteChildrenOnly) = 0;
  /* 2 */ virtual bool TagDoc(TQnDoc* aDoc, qint32 aTagId) = 0;
  /* 3 */ virtual bool SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) = 0;
  /* 4 */ virtual bool SaveChildrenNoneTextProperties(TQnDoc* aParentDoc, bool aRecursive) = 0;
  /* 5 */ virtual bool SaveProjectPropertiesExceptDocs(TQnProject* aProject) = 0;
  /* 6 */ virtual bool AddDocRef(qint64 aDocId, qint32 aRefId, const QString& aName, const QString& aUrl) = 0;
  /* 7 */ virtual bool AddExternalFileToInbox(TQnDoc* aDoc) = 0;
  /* 8 */ virtual bool CloseDatabase() = 0;
  /* 9 */ virtual void CommitTrans() = 0;
  /* 10 */ virtual bool DeleteDocRef(qint32 aRefId) = 0;
  /* 11 */ virtual bool DeleteLabel(qint32 aLabelId) = 0;
  /* 12 */ virtual bool DeleteStatus(qint32 aStatusId) = 0;
  /* 13 */ virtual bool DeleteTag(qint32 aTagId) = 0;
  /* 14 */ virtual bool ReadChildDocs(TQnDoc* aParentDoc, bool aRecursive) = 0;
  /* 15 */ virtual bool ReadDocContentToTempFile(TQnDoc* aDoc) = 0;
  /* 16 */ virtual bool IsProjectDbOpened() = 0;
  /* 17 */ virtual bool LoadProjectProperties(TQnProject* aProject) = 0;
  /* 18 */ virtual bool OpenDatabase(const QString& aFile, bool aCreateNewDbIfNotExist, bool aTryUpgradeDbSchema) = 0;
  /* 19 */ virtual void RollbackTrans() = 0;
  // aDocContentDict may be nil; aParentId is used for a node without parent.
  /* 20 */ virtual void SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict* aDocContentDict, bool aSaveChildren,
                                   TQnProject* aPrj, qint64 aParentId) = 0;
  /* 21 */ virtual bool AddStatusList(const TQnDocStatusList& aList) = 0;
  /* 22 */ virtual bool AddStatus(const TQnDocStatus& aStatus) = 0;
  /* 23 */ virtual bool AddLabelList(const TQnDocLabelList& aList) = 0;
  /* 24 */ virtual bool AddLabel(const TQnDocLabel& aLabel) = 0;
  // The tag's id (a new one when aTag.TagId is -1), or -1 on failure.
  /* 25 */ virtual qint32 AddTagToProject(const TQnTag& aTag) = 0;
  /* 26 */ virtual void CleanUpDb() = 0;
  /* 27 */ virtual void ClearLastOpnedTabs() = 0;
  /* 28 */ virtual void CompactDatabase() = 0;
  /* 29 */ virtual bool DocHasContentInDb(qint64 aDocId) = 0;
  /* 30 */ virtual QString GetDataBaseName() = 0;
  /* 31 */ virtual QString ReadDocTagNames(qint64 aDocId, const QString& aSeparator) = 0;
  /* 32 */ virtual bool UpdateStatus(const TQnDocStatus& aStatus) = 0;
  /* 33 */ virtual bool IsInTransaction() = 0;
  /* 34 */ virtual bool DoesDocMatchSearchString(TQnDoc* aDoc, const QString& aFilterStr,
                                                 bool aReadMatchingSnippets) = 0;
  /* 35 */ virtual bool ReadDocTags(TQnDoc* aDoc) = 0;
  // Appends to aList (which is not cleared first).
  /* 36 */ virtual bool ReadStatusList(TQnDocStatusList& aList) = 0;
  /* 37 */ virtual bool ReadLabelList(TQnDocLabelList& aList) = 0;
  // A new info object for the caller, or nil when the file is missing or
  // its project row is. (A shared reference, so this declaration needs only
  // the name of the info class.)
  /* 38 */ virtual std::shared_ptr<TQnProjectInfo> ReadProjectInfo(const QString& aFileName) = 0;
  // Cleared, then filled with every tag and its document count.
  /* 39 */ virtual bool ReadProjectTags(TQnTagArray& aTagArray) = 0;
  /* 40 */ virtual bool PlaceholderCheck(const QString& aValue) = 0;
  /* 41 */ virtual bool SaveDocNoneTextProperties(TQnDoc* aDoc, qint64 aParentId) = 0;
  /* 42 */ virtual bool SaveDocTextProperties(TQnDoc* aDoc, bool aInsert) = 0;
  /* 43 */ virtual bool SaveDocTitle(TQnDoc* aDoc) = 0;
  // Sets each entry's TabUidInDb to its new row id.
  /* 44 */ virtual bool SaveTabList(TQnTabInfoArray& aTabArray) = 0;
  /* 45 */ virtual TQnTabInfoArray ReadTabList(qint32 aTabGroup) = 0;
  /* 46 */ virtual QString ReadTabSettingStr(qint32 aTabUid, const QString& aSettingId) = 0;
  /* 47 */ virtual QString ReadProjectStrOption(const QString& aOptionKey) = 0;
  /* 48 */ virtual bool ReadProjectBoolOption(const QString& aOptionKey, bool aDefault) = 0;
  /* 49 */ virtual bool ProjectOptionExists(const QString& aOptionKey) = 0;
  /* 50 */ virtual bool ReadDocText(TQnDoc* aDoc) = 0;
  /* 51 */ virtual qint32 ReadProjectIntOption(const QString& aOptionKey) = 0;
  /* 52 */ virtual qint32 ReadTabSettingInt(qint32 aTabUid, const QString& aSettingId) = 0;
  /* 53 */ virtual bool SaveDocNotes(TQnDoc* aDoc) = 0;
  /* 54 */ virtual bool SaveDocSynopsis(TQnDoc* aDoc) = 0;
  /* 55 */ virtual bool SaveDocTargetCharCount(TQnDoc* aDoc) = 0;
  /* 56 */ virtual bool SaveDocTargetWordCount(TQnDoc* aDoc) = 0;
  /* 57 */ virtual bool SaveProjectStrOption(const QString& aOptionKey, const QString& aOptionValue) = 0;
  /* 58 */ virtual bool SaveProjectBoolOption(const QString& aOptionKey, bool aOptionValue) = 0;
  /* 59 */ virtual bool SaveProjectIntOption(const QString& aOptionKey, qint32 aOptionValue) = 0;
  /* 60 */ virtual bool SaveTabSetting(qint32 aTabUid, const QString& aSettingId, const QString& aSettingValue) = 0;
  // aMaximizeSpeed has no effect.
  /* 61 */ virtual void StartTrans(bool aMaximizeSpeed) = 0;
  /* 62 */ virtual bool UpdateDocStatus(TQnDoc* aDoc, qint32 aStatusId) = 0;
  /* 63 */ virtual bool UnTagDoc(TQnDoc* aDoc, qint32 aTagId) = 0;
  /* 64 */ virtual bool UpdateDocLabel(TQnDoc* aDoc, qint32 aLabelId) = 0;
  /* 65 */ virtual bool UpdateLabel(const TQnDocLabel& aLabel) = 0;
  /* 66 */ virtual bool UpdateTag(const TQnTag& aTag) = 0;
  /* 67 */ virtual bool BackupToFile(const QString& aDestFile, bool aWaitUntilFinished) = 0;
  /* 68 */ virtual void SetDbUserVersion(qint32 aValue) = 0;
  /* 69 */ virtual qint32 GetDbUserVersion() = 0;
  /* 70 */ virtual bool DocIdExists(qint64 aDocId) = 0;
  /* 71 */ virtual qint64 GetNewDocId() = 0;
  /* 72 */ virtual bool SaveDocCursorSelectionPositionToDb(TQnDoc* aDoc) = 0;
  // The content is written into aStream, whose position is then 0.
  /* 73 */ virtual bool ReadDocContentToStream(qint64 aDocId, QIODevice& aStream) = 0;
  // Stores aStream's whole content (read from position 0).
  /* 74 */ virtual bool SaveDocContentFromStream(qint64 aDocId, QIODevice& aStream) = 0;
  /* 75 */ virtual bool ReadDocContentToFile(qint64 aDocId, const QString& aFileName) = 0;
  /* 76 */ virtual bool SaveDocContentFromFile(qint64 aDocId, const QString& aFileName) = 0;
  // Runs aProc, inside a transaction of its own when none is open (committed
  // after it, rolled back when it raises; the exception propagates).
  /* 77 */ virtual void WrapWithTransaction(const std::function<void()>& aProc) = 0;
  /* 78 */ virtual bool FullTextIndexContent(const QString& aContent, qint32 aPageNum, qint64 aDocId) = 0;

  // Beyond the slots: runs aProc so that none of its writes stay when it
  // raises. Inside an open transaction it runs under a savepoint, undone on
  // an exception while the transaction stays open (unless the file could
  // only undo the whole transaction, which then ends); otherwise it runs as
  // WrapWithTransaction runs it. The exception propagates.
  virtual void WrapWithSavepoint(const std::function<void()>& aProc) { WrapWithTransaction(aProc); }
  // Beyond the slots: how many documents the last ReadChildDocs could not
  // reach from the root and placed in the Inbox (0 for a sound file).
  virtual qint32 LastReadRecoveredCount() const { return 0; }
  // Beyond the slots: the outline filter's pass in one call. Every document
  // whose content matches aFilterStr, by ascending id, with its hits when
  // aReadMatchingSnippets (else none): what DoesDocMatchSearchString answers
  // for each document (true, and the search results it sets), so a pass
  // costs in proportion to the matches, not to the tree. A syntax error in
  // the filter raises, as it does there.
  virtual TQnDocMatches DocsMatchingSearchString(const QString& aFilterStr, bool aReadMatchingSnippets) {
    (void)aFilterStr;
    (void)aReadMatchingSnippets;
    return {};
  }
};

using IDocsDbPtr = std::shared_ptr<IDocsDb>;
