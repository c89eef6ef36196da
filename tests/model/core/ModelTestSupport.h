// Helpers shared by the model tests: trees built by the test itself, and a
// fake project file that hands out ids and records what it was asked.
#pragma once

#include "QnDocU.h"
#include "QnDocsDbIntfU.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace qnmodeltest {

// Frees a whole tree through its root.
struct TTreeDeleter {
  void operator()(TQnDoc* aRoot) const {
    aRoot->FreeChildren();
    delete aRoot;
  }
};
using TTree = std::unique_ptr<TQnDoc, TTreeDeleter>;

inline TTree NewTree() { return TTree(new TQnDoc()); }

// A new node appended as the last child of aParent.
TQnDoc* AddDoc(TQnDoc* aParent, const QString& aTitle, TQnDocType aType = TQnDocType::dtNormal);

// Titles of a list, in order.
QStringList Titles(const TQnDocList& aList);
// Titles of the children of a node, in sibling order.
QStringList ChildTitles(const TQnDoc* aParent);

// A project file in memory: ids continue from the highest one "stored"
// (1 in a new file, so the first id handed out is 2); every call that
// matters to the model is recorded as text. It has no transactions (a
// wrapped call just runs): tests of what lands together, or not at all, use
// the real project file (TDocsDb) in a temporary folder.
class TFakeDocsDb : public IDocsDb {
public:
  qint64 LastId = 1;
  QStringList Calls;

  bool DeleteDoc(qint64, bool) override { return true; }
  bool TagDoc(TQnDoc*, qint32) override { return true; }
  bool SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) override;
  bool SaveChildrenNoneTextProperties(TQnDoc*, bool) override { return true; }
  bool SaveProjectPropertiesExceptDocs(TQnProject*) override { return true; }
  bool AddDocRef(qint64, qint32, const QString&, const QString&) override { return false; }
  bool AddExternalFileToInbox(TQnDoc*) override { return false; }
  bool CloseDatabase() override { return true; }
  void CommitTrans() override {}
  bool DeleteDocRef(qint32) override { return false; }
  bool DeleteLabel(qint32) override { return false; }
  bool DeleteStatus(qint32) override { return false; }
  bool DeleteTag(qint32) override { return true; }
  bool ReadChildDocs(TQnDoc*, bool) override { return true; }
  bool ReadDocContentToTempFile(TQnDoc*) override { return false; }
  bool IsProjectDbOpened() override { return true; }
  bool LoadProjectProperties(TQnProject*) override { return true; }
  bool OpenDatabase(const QString&, bool, bool) override { return true; }
  void RollbackTrans() override {}
  void SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict*, bool aSaveChildren, TQnProject*, qint64 aParentId) override;
  bool AddStatusList(const TQnDocStatusList&) override { return true; }
  bool AddStatus(const TQnDocStatus&) override { return true; }
  bool AddLabelList(const TQnDocLabelList&) override { return true; }
  bool AddLabel(const TQnDocLabel&) override { return true; }
  qint32 AddTagToProject(const TQnTag&) override { return -1; }
  void CleanUpDb() override {}
  void ClearLastOpnedTabs() override {}
  void CompactDatabase() override {}
  bool DocHasContentInDb(qint64) override { return false; }
  QString GetDataBaseName() override { return {}; }
  QString ReadDocTagNames(qint64, const QString&) override { return {}; }
  bool UpdateStatus(const TQnDocStatus&) override { return true; }
  bool IsInTransaction() override { return false; }
  bool DoesDocMatchSearchString(TQnDoc*, const QString&, bool) override { return false; }
  bool ReadDocTags(TQnDoc*) override { return true; }
  bool ReadStatusList(TQnDocStatusList&) override { return true; }
  bool ReadLabelList(TQnDocLabelList&) override { return true; }
  std::shared_ptr<TQnProjectInfo> ReadProjectInfo(const QString&) override { return nullptr; }
  bool ReadProjectTags(TQnTagArray&) override { return true; }
  bool PlaceholderCheck(const QString&) override { return false; }
  bool SaveDocNoneTextProperties(TQnDoc*, qint64) override { return true; }
  bool SaveDocTextProperties(TQnDoc*, bool) override { return true; }
  bool SaveDocTitle(TQnDoc*) override { return true; }
  bool SaveTabList(TQnTabInfoArray&) override { return true; }
  TQnTabInfoArray ReadTabList(qint32) override { return {}; }
  QString ReadTabSettingStr(qint32, const QString&) override { return {}; }
  QString ReadProjectStrOption(const QString&) override { return {}; }
  bool ReadProjectBoolOption(const QString&, bool aDefault) override { return aDefault; }
  bool ProjectOptionExists(const QString&) override { return false; }
  bool ReadDocText(TQnDoc*) override { return false; }
  qint32 ReadProjectIntOption(const QString&) override { return -1; }
  qint32 ReadTabSettingInt(qint32, const QString&) override { return 0; }
  bool SaveDocNotes(TQnDoc*) override { return true; }
  bool SaveDocSynopsis(TQnDoc*) override { return true; }
  bool SaveDocTargetCharCount(TQnDoc*) override { return true; }
  bool SaveDocTargetWordCount(TQnDoc*) override { return true; }
  bool SaveProjectStrOption(const QString&, const QString&) override { return true; }
  bool SaveProjectBoolOption(const QString&, bool) override { return true; }
  bool SaveProjectIntOption(const QString&, qint32) override { return true; }
  bool SaveTabSetting(qint32, const QString&, const QString&) override { return true; }
  void StartTrans(bool) override {}
  bool UpdateDocStatus(TQnDoc*, qint32) override { return true; }
  bool UnTagDoc(TQnDoc*, qint32) override { return true; }
  bool UpdateDocLabel(TQnDoc*, qint32) override { return true; }
  bool UpdateLabel(const TQnDocLabel&) override { return true; }
  bool UpdateTag(const TQnTag&) override { return true; }
  bool BackupToFile(const QString&, bool) override { return false; }
  void SetDbUserVersion(qint32) override {}
  qint32 GetDbUserVersion() override { return 4; }
  bool DocIdExists(qint64) override { return false; }
  qint64 GetNewDocId() override { return ++LastId; }
  bool SaveDocCursorSelectionPositionToDb(TQnDoc*) override { return true; }
  bool ReadDocContentToStream(qint64, QIODevice&) override { return false; }
  bool SaveDocContentFromStream(qint64, QIODevice&) override { return true; }
  bool ReadDocContentToFile(qint64, const QString&) override { return false; }
  bool SaveDocContentFromFile(qint64, const QString&) override { return true; }
  void WrapWithTransaction(const std::function<void()>& aProc) override { aProc(); }
  bool FullTextIndexContent(const QString&, qint32, qint64) override { return true; }
};

}  // namespace qnmodeltest
