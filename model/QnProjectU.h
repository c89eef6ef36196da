// TQnProject: an open project in memory (its document tree, built-in
// folders, tags, statuses, labels, metadata, file names, project file and
// observers), with the observer iterator and the project list. The project
// holds state and answers questions; the project operator changes it and
// tells the observers.
#pragma once

#include "QnDocLabelU.h"
#include "QnDocStatusU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectObserverU.h"
#include "QnProjectTypesU.h"

#include <QBuffer>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

// A project's observer list. Entries are interface references; those that
// are not IQnProjectObserver are skipped by the iterator.
using TQnObserverList = std::vector<std::shared_ptr<IQnInterface>>;

class TQnProject {
public:
  TQnProject(const QString& aPrjFileName, const QString& aTempWorkingFile, IDocsDbPtr aDb);
  // Frees the whole document tree and deletes the temporary folder when the
  // project made it.
  ~TQnProject();
  TQnProject(const TQnProject&) = delete;
  TQnProject& operator=(const TQnProject&) = delete;

  // ------------------------------------------------------------ properties
  TQnDoc* RootDoc() const { return FRootDoc; }
  // The file's name without folder and extension while no title is set.
  QString Title() const;
  void SetTitle(const QString& aValue) { FTitle = aValue; }
  QN_PROPERTY(QString, Notes, {})
  QN_PROPERTY(TDateTime, CreatedTime, 0)
  QN_PROPERTY(TDateTime, LastClosedTime, 0)
  QN_PROPERTY(TDateTime, ModifiedTime, 0)
  QN_PROPERTY(TDateTime, Deadline, 0)
  QN_PROPERTY(TQnDoc*, LastTopMostDoc, nullptr)
  QN_PROPERTY(TQnDoc*, LastSelectedDoc, nullptr)
  QN_PROPERTY(bool, IsReadonly, false)
  QN_PROPERTY(bool, ContentModifiedInThisSession, false)
  QN_PROPERTY(TWordSelectionInfo, LastMainTextSelectionInfo, {})
  QN_PROPERTY(quint16, LastActiveTab, 0)
  QN_PROPERTY(qint32, StatusListUpdateCount, 1)
  QN_PROPERTY(QString, PrjMetaData, {})

public:
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& aValue) {
    if (aValue != FFileName) FFileName = aValue;
  }
  // Raises when FileName is empty.
  QString WorkingDocFileName() const;
  void SetWorkingDocFileName(const QString& aValue) { FWorkingDocFileName = aValue; }
  // A private folder made on first use and deleted with the project.
  QString TempFolder();
  // The stored value, without making anything.
  const QString& TempFolderIfMade() const { return FTempFolder; }
  const IDocsDbPtr& Db() const { return FDb; }
  // The project file; raises when the project has none.
  IDocsDb& RequireDb() const;
  void SetDb(IDocsDbPtr aDb) { FDb = std::move(aDb); }
  // Content given to new Word documents; owned by the project.
  QBuffer& DefaultDocumentTemplate() { return FDefaultDocumentTemplate; }
  TQnDocStatusList& StatusList() { return FStatusList; }
  TQnDocLabelList& LabelList() { return FLabelList; }
  // The view whose document occupies the working Word document; clears
  // itself when that view is destroyed.
  QObject* CurrentWordDocBelongsTo() const { return FCurrentWordDocBelongsTo; }
  void SetCurrentWordDocBelongsTo(QObject* aView) { FCurrentWordDocBelongsTo = aView; }

  // The top-level Inbox; made (as the root's first child) and saved at once
  // when there is none.
  TQnDoc* Inbox();
  // The top-level compile-output node; made in memory right before the
  // Trash when there is none. Nil without a Trash folder.
  TQnDoc* NativeCompileOutput();

  // Public fields.
  TWordSelectionInfo CurrMSWordSelectionInfo;
  TQnTagArray Tags;

  // ------------------------------------------------------------ operations
  // Builds Inbox, Drafts, Research, Notes and Trash under an empty root,
  // with ids from the project file. Nothing is saved.
  void CreateDefaultProjectStructure();
  TQnDoc* GetDraftsFolder() const;
  QString GetProjectFileNameWithoutPathAndExt() const;
  QString GetWorkingDocFileExt() const;
  bool IsProjectEmpty() const;

  // Nil is ignored; an observer already registered is not added again.
  void RegisterObserver(const std::shared_ptr<IQnProjectObserver>& aObserver);
  void UnregisterObserver(IQnProjectObserver* aObserver);
  void UnregisterObserver(const std::shared_ptr<IQnProjectObserver>& aObserver) {
    UnregisterObserver(aObserver.get());
  }
  TQnObserverList& Observers() { return FObservers; }

  bool TagExists(const QString& aTagName) const;
  // A copy of the tag, or one with TagId -1 and an empty name.
  TQnTag GetTagById(qint32 aTagId) const;
  bool HasTags() const { return !Tags.isEmpty(); }
  bool IsAnyDocSelected(const TQnDocList& aDocs) const;
  bool IsAnyChildDocSelected(const TQnDoc* aParent) const;
  void SaveLastMainTextSelectionInfo();
  void UpdateProjectModifiedTime(const TQnDoc* aDoc);
  std::optional<QJsonObject> GetPrjMetaDataAsJSON(bool aCreateIfEmpty);
  qint32 GetCountOfDocWhoseContentIsModified() const { return 0; }
  QJsonObject ToJsonObject() const;
  QString ToJson() const;

private:
  TQnDoc* FindTopLevel(TQnDocType aType) const { return FRootDoc->FindChildByType(aType, false); }
  TQnDoc* NewTopLevelFolder(TQnDocType aType, const QString& aTitle, bool aExpanded);
  TQnDoc* CreateInbox();
  qsizetype IndexOfObserver(const IQnProjectObserver* aObserver) const;

  TQnDoc* FRootDoc;
  QString FTitle;
  QString FFileName;
  QString FWorkingDocFileName;
  QString FTempFolder;
  // Set only when this project made FTempFolder itself.
  bool FMadeTempFolder = false;
  IDocsDbPtr FDb;
  QBuffer FDefaultDocumentTemplate;
  TQnDocStatusList FStatusList;
  TQnDocLabelList FLabelList;
  QPointer<QObject> FCurrentWordDocBelongsTo;
  TQnObserverList FObservers;
};

// Walks a project's observer list forwards or backwards, skipping entries
// that are not observers. Observers may unregister (themselves or others)
// during a walk: the list is reread at every step and the walk goes on from
// where the current entry stood, so no remaining observer is skipped.
class TQnPrjObserverIterator {
public:
  explicit TQnPrjObserverIterator(TQnProject* aPrj);
  // Before the first entry, or (aToEnd) after the last.
  void Reset(bool aToEnd);
  bool Next();
  bool Prev();
  // The observer at the position, or nil outside the list. The reference
  // keeps it alive while it is being called.
  std::shared_ptr<IQnProjectObserver> CurrentItem() const;

private:
  qsizetype Resync() const;
  TQnObserverList& FList;
  qsizetype FPos = -1;
  // The entry at FPos, to find the place again after the list changed. By
  // identity: an entry may be a reference that does not own its view (a
  // pane's form), which a weak reference would take for gone at once.
  const IQnInterface* FCurrent = nullptr;
};

// A list of projects that never owns them.
class TQnProjectList : public TQnPtrList<TQnProject> {
public:
  TQnProjectList() = default;
  explicit TQnProjectList(bool /*aOwnsObjects*/) {}
};
