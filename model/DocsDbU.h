// TDocsDb: a project file (".qnprj", an SQLite database) behind IDocsDb.
//
// One main connection serves every operation; the online backup reads the
// file through a connection of its own, so an open transaction on the main
// connection is neither disturbed nor copied. The class is split over a few
// source files: DocsDbU.cpp (opening, transactions, ids, maintenance),
// DocsDbDocsU.cpp (document rows and the project row), DocsDbContentU.cpp
// (document content and its text index). DocsDbSchemaU holds the schema and
// its upgrade.
//
// Transactions. Whether one is open is always asked of SQLite. When a COMMIT
// fails and SQLite keeps the transaction open (a busy lock, a synced folder
// holding the file), the transaction is "pending": IsInTransaction answers
// false for it, so the next operation that follows the nesting rule (a
// retried save) takes it over with StartTrans and commits it together with
// its own writes. CloseDatabase refuses to drop an open or pending
// transaction silently.
#pragma once

#include "DocsDbErrorsU.h"
#include "DocsDbTreeRowsU.h"
#include "QnDocsDbIntfU.h"
#include "SQLite3DbU.h"
#include "SysUtilsU.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class TSqlDbConnection;
class TSqlDbConnectionProperties;
class TSqlDbStatement;
class TDocsDbRow;
class TDocsDbStoredRow;
class TSqlDbBackup;

// An operation the project file cannot do in its current state (a
// transaction still open at close, compaction inside a transaction).
QN_DECLARE_EXCEPTION(EDocsDbStateError, Exception)
// Content larger than a project file can hold in one document.
QN_DECLARE_EXCEPTION(EDocsDbContentTooLarge, Exception)

class TDocsDb : public IDocsDb {
public:
  TDocsDb();
  // Closes the main connection when it is still open (an open transaction is
  // then rolled back by SQLite and the loss is reported).
  ~TDocsDb() override;
  TDocsDb(const TDocsDb&) = delete;
  TDocsDb& operator=(const TDocsDb&) = delete;

  // ------------------------------------------------------------ opening
  // A missing file without aCreateNewDbIfNotExist gives false. An existing
  // file is refused, untouched, with the classes of DocsDbErrorsU.h when it
  // is not a project file, is damaged, cannot be read, or it or its folder
  // cannot be written; a new file is refused when its folder is missing or
  // read-only.
  bool OpenDatabase(const QString& aFile, bool aCreateNewDbIfNotExist, bool aTryUpgradeDbSchema) override;
  // Builds the schema of a new, empty file in one transaction. On a failure
  // the connection is closed, the half-made file and its -wal/-shm/-journal
  // files are deleted and the exception propagates.
  static bool CreateStructureForNewDb(TSqlDbConnectionProperties& aDb);
  bool CloseDatabase() override;
  bool IsProjectDbOpened() override;
  // Some TDocsDb of this process has aFile (also when reached through
  // another name) connected.
  static bool IsFileOpenInThisProcess(const QString& aFile);
  QString GetDataBaseName() override;
  qint32 GetDbUserVersion() override;
  void SetDbUserVersion(qint32 aValue) override;

  // ------------------------------------------------------------ transactions
  void StartTrans(bool aMaximizeSpeed) override;
  void CommitTrans() override;
  void RollbackTrans() override;
  bool IsInTransaction() override;
  void WrapWithTransaction(const std::function<void()>& aProc) override;
  void WrapWithSavepoint(const std::function<void()>& aProc) override;
  // A COMMIT failed and SQLite still holds that transaction open.
  bool HasPendingTransaction() const;

  // ------------------------------------------------------------ documents
  bool DeleteDoc(qint64 aDocId, bool aDeleteChildrenOnly) override;
  bool SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) override;
  bool SaveChildrenNoneTextProperties(TQnDoc* aParentDoc, bool aRecursive) override;
  bool ReadChildDocs(TQnDoc* aParentDoc, bool aRecursive) override;
  void SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict* aDocContentDict, bool aSaveChildren, TQnProject* aPrj,
                  qint64 aParentId) override;
  bool SaveDocNoneTextProperties(TQnDoc* aDoc, qint64 aParentId) override;
  bool SaveDocTextProperties(TQnDoc* aDoc, bool aInsert) override;
  bool SaveDocTitle(TQnDoc* aDoc) override;
  bool SaveDocNotes(TQnDoc* aDoc) override;
  bool SaveDocSynopsis(TQnDoc* aDoc) override;
  bool SaveDocTargetCharCount(TQnDoc* aDoc) override;
  bool SaveDocTargetWordCount(TQnDoc* aDoc) override;
  bool SaveDocCursorSelectionPositionToDb(TQnDoc* aDoc) override;
  bool DocIdExists(qint64 aDocId) override;
  qint64 GetNewDocId() override;
  // What the last ReadChildDocs found damaged: rows skipped (an impossible
  // id, a row met twice, an unknown document type) and rows the root could
  // not reach, placed in the Inbox; empty when the tree was sound. Each
  // entry is also written to the debug log.
  const QStringList& LastReadDamage() const { return FLastReadDamage; }
  qint32 LastReadRecoveredCount() const override { return FLastReadRecovered; }
  // The query that reads the whole tree (every row with its texts, by
  // parent and position), for measuring the load against the file.
  static const QString& TreeQuerySql();

  // ------------------------------------------------------------ project row
  bool SaveProjectPropertiesExceptDocs(TQnProject* aProject) override;
  bool LoadProjectProperties(TQnProject* aProject) override;
  std::shared_ptr<TQnProjectInfo> ReadProjectInfo(const QString& aFileName) override;

  // ------------------------------------------------------------ content
  bool DocHasContentInDb(qint64 aDocId) override;
  bool ReadDocContentToStream(qint64 aDocId, QIODevice& aStream) override;
  bool SaveDocContentFromStream(qint64 aDocId, QIODevice& aStream) override;
  bool ReadDocContentToFile(qint64 aDocId, const QString& aFileName) override;
  bool SaveDocContentFromFile(qint64 aDocId, const QString& aFileName) override;
  bool ReadDocContentToTempFile(TQnDoc* aDoc) override;
  bool FullTextIndexContent(const QString& aContent, qint32 aPageNum, qint64 aDocId) override;
  bool ReadDocText(TQnDoc* aDoc) override;
  bool DoesDocMatchSearchString(TQnDoc* aDoc, const QString& aFilterStr, bool aReadMatchingSnippets) override;
  TQnDocMatches DocsMatchingSearchString(const QString& aFilterStr, bool aReadMatchingSnippets) override;
  // How long a kept search answer may miss a commit of another connection
  // (this connection's own writes are seen at once). The clock is read only
  // once every cAnswersPerClockRead answers (reading it costs more than an
  // answer), so such a commit is seen after cOtherWritersCheckMs and at most
  // that many answers more.
  static constexpr qint64 cOtherWritersCheckMs = 250;
  static constexpr int cAnswersPerClockRead = 64;
  // The text of the last content search (memory only).
  const QString& LastSearchText() const { return FLastSearchText; }
  // Appends the hits of one content row (its offsets() text, its text and
  // page number) to aDoc's search results; true when there was a hit.
  bool ReadDocFTSMatchingSnippets(TQnDoc* aDoc, const QByteArray& aSqliteOffsets, const QString& aTextContent,
                                  qint32 aPageNum, const QString& aFilterStr);

  // ------------------------------------------------------------ maintenance
  void CleanUpDb() override;
  void CompactDatabase() override;
  bool BackupToFile(const QString& aDestFile, bool aWaitUntilFinished) override;

  // ------------------------------------------------------------ no effect
  bool AddDocRef(qint64 aDocId, qint32 aRefId, const QString& aName, const QString& aUrl) override;
  bool AddExternalFileToInbox(TQnDoc* aDoc) override;
  bool DeleteDocRef(qint32 aRefId) override;
  bool DeleteLabel(qint32 aLabelId) override;
  bool DeleteStatus(qint32 aStatusId) override;
  bool PlaceholderCheck(const QString& aValue) override;

  // ------------------------------------------------------------ tags, statuses, labels
  bool TagDoc(TQnDoc* aDoc, qint32 aTagId) override;
  bool UnTagDoc(TQnDoc* aDoc, qint32 aTagId) override;
  bool DeleteTag(qint32 aTagId) override;
  qint32 AddTagToProject(const TQnTag& aTag) override;
  bool UpdateTag(const TQnTag& aTag) override;
  QString ReadDocTagNames(qint64 aDocId, const QString& aSeparator) override;
  bool ReadDocTags(TQnDoc* aDoc) override;
  bool ReadProjectTags(TQnTagArray& aTagArray) override;
  bool AddStatusList(const TQnDocStatusList& aList) override;
  bool AddStatus(const TQnDocStatus& aStatus) override;
  bool AddLabelList(const TQnDocLabelList& aList) override;
  bool AddLabel(const TQnDocLabel& aLabel) override;
  bool UpdateStatus(const TQnDocStatus& aStatus) override;
  bool UpdateLabel(const TQnDocLabel& aLabel) override;
  bool UpdateDocStatus(TQnDoc* aDoc, qint32 aStatusId) override;
  bool UpdateDocLabel(TQnDoc* aDoc, qint32 aLabelId) override;
  bool ReadStatusList(TQnDocStatusList& aList) override;
  bool ReadLabelList(TQnDocLabelList& aList) override;

  // ------------------------------------------------------------ options and tabs
  QString ReadProjectStrOption(const QString& aOptionKey) override;
  bool ReadProjectBoolOption(const QString& aOptionKey, bool aDefault) override;
  qint32 ReadProjectIntOption(const QString& aOptionKey) override;
  bool ProjectOptionExists(const QString& aOptionKey) override;
  bool SaveProjectStrOption(const QString& aOptionKey, const QString& aOptionValue) override;
  bool SaveProjectBoolOption(const QString& aOptionKey, bool aOptionValue) override;
  bool SaveProjectIntOption(const QString& aOptionKey, qint32 aOptionValue) override;
  void ClearLastOpnedTabs() override;
  bool SaveTabList(TQnTabInfoArray& aTabArray) override;
  TQnTabInfoArray ReadTabList(qint32 aTabGroup) override;
  QString ReadTabSettingStr(qint32 aTabUid, const QString& aSettingId) override;
  qint32 ReadTabSettingInt(qint32 aTabUid, const QString& aSettingId) override;
  bool SaveTabSetting(qint32 aTabUid, const QString& aSettingId, const QString& aSettingValue) override;

  // The main connection, for maintenance code and tests of this layer;
  // raises "Not connected to the Docs database!" while closed.
  TSqlDbConnection& Connection();

private:
  // Raises "Not connected to the Docs database!" unless connected.
  void CheckConnected() const;
  bool IsConnected() const;
  // Connects the main connection; an existing file is checked before the
  // first statement that writes (DocsDbCheckU.h).
  void connectMain(bool aExisting);
  // The page check of an existing file on a connection of its own while the
  // main connection reads the tree rows for the load that follows; raises
  // the refusal of a damaged file.
  void checkPagesWhileReadingTree(TSqlDbConnection& aConnection, const QString& aFile);
  void disconnectMain();
  void upgradeSchema();
  static void commitOn(TSqlDbConnection& aConnection, const QString& aFileName);

  // Documents.
  // Inserts or updates aDoc's row; an insert with aContent stores that as
  // the content in the same statement.
  void writeDocRow(TQnDoc* aDoc, qint64 aParentId, bool aInsert, const QByteArray* aContent = nullptr);
  // The values a save writes for the node (raises for a node without id).
  TDocsDbRow rowOf(const TQnDoc* aDoc, qint64 aParentId) const;
  qint64 parentIdFor(const TQnDoc* aDoc, qint64 aParentId) const;
  // Keeps on the node what the file now holds for it.
  void rememberRow(TQnDoc* aDoc, const TDocsDbRow& aRow);
  // What the file is known to hold for the node, when that is still true
  // of this connection (see TDocsDbStoredRow); nullptr otherwise.
  const TDocsDbStoredRow* knownRow(const TQnDoc* aDoc) const;
  void readChildLevel(TQnDoc* aParentDoc, bool aRecursive, std::unordered_set<qint64>& aVisited);
  void readWholeTree(TQnDoc* aRoot);
  // A node from a row of the tree query, or nullptr for a damaged row
  // (noted); aParentId gets the row's parent id.
  std::unique_ptr<TQnDoc> loadDoc(TQnDoc* aRootDoc, const struct TDocsDbTreeRow& aRow, qint64& aParentId);
  void noteDamage(const QString& aText);

  // Content.
  bool storeContent(qint64 aDocId, QIODevice& aSource, qint64 aSize);
  bool writeContentCell(qint64 aDocId, const void* aData, qint64 aSize);
  [[noreturn]] static void raiseTooLarge(qint64 aSize, qint64 aLimit);
  bool copyContentTo(qint64 aDocId, QIODevice& aDest);

  // Tags, options, search.
  void noteTagId(qint64 aTagId);
  bool refreshDocTagText(qint64 aDocId);
  std::vector<qint64> docIdsCarryingTag(qint32 aTagId);
  bool writeOption(const QString& aOptionKey, const QString& aOptionValue);
  class TDocsDbSearchCache& searchCache();
  // The kept answer is for aFilterStr (with every document's hits when
  // aWithHits) and the file has not changed under it.
  bool searchAnswerCurrent(const QString& aFilterStr, bool aWithHits);
  void buildSearchAnswer(const QString& aFilterStr, bool aWithHits);
  // The kept answer for aFilterStr, built first when it is not current.
  const struct TDocsDbSearchAnswer& keptSearchAnswer(const QString& aFilterStr, bool aWithHits);

  std::unique_ptr<TSqlDbConnectionProperties> FProps;
  // The file as entered in the process-wide list of open project files
  // while connected; empty otherwise.
  QString FOpenFileKey;
  QString FLastSearchText;
  QStringList FLastReadDamage;
  qint32 FLastReadRecovered = 0;
  // Moves on with every deletion of document rows: a stored row read or
  // written before may be gone.
  quint64 FDeletionGeneration = 0;
  // The highest id GetNewDocId handed out on this connection: a rolled-back
  // allocation is never handed out again while a node may still hold it.
  qint64 FHighestIdHandedOut = 0;
  // A COMMIT failed and left SQLite's transaction open (see above).
  bool FCommitPending = false;
  // The highest tag id met on this connection: DeleteTag retires an id a
  // loaded document may still carry, so AddTagToProject never reuses it.
  qint64 FHighestTagIdSeen = -1;
  // The answer to the last filter text, for the outline's per-document
  // filter pass (DocsDbSearchU.cpp); holds a statement of the connection.
  std::shared_ptr<class TDocsDbSearchCache> FSearchCache;
  // The backup started last, so the object can report on it.
  std::shared_ptr<TSqlDbBackup> FLastBackup;
  // The tree rows read while the open checked the file, until the load
  // takes them (or finds them out of date).
  std::optional<TDocsDbTreeRows> FTreePrefetch;
};
