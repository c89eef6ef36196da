// Helpers of the project-operator tests: recording fakes of the observers,
// the application services, the compiler and the main window, a bus
// recorder, a project file that fails on request, and a fixture that makes
// a real project file through the operator and opens it as the application
// does.
#pragma once

#include "AppContextU.h"
#include "DocsDbU.h"
#include "PrjMainWindowIntfU.h"
#include "QnAppServicesU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "QnUserDataU.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace optest {

// Logs every call as "Name.Call" (with a document's title where one is
// passed) into a log shared by all observers of a test.
class TRecordingObserver : public IQnProjectObserver {
public:
  TRecordingObserver(QString aName, QStringList* aLog) : Name(std::move(aName)), Log(aLog) {}

  void AfterProjectLoaded(TQnProject*) override { Note(QStringLiteral("AfterProjectLoaded")); }
  void AfterDocTrashed(TQnDoc* aDoc) override { Note(QStringLiteral("AfterDocTrashed"), aDoc); }
  void AfterProjectSelectionChanged(TQnDocList*) override { Note(QStringLiteral("AfterProjectSelectionChanged")); }
  void AfterDocMoved(TQnDoc* aDoc, TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*) override {
    Note(QStringLiteral("AfterDocMoved"), aDoc);
  }
  void AfterNewDocInserted(TQnSender, TQnDoc* aDoc) override { Note(QStringLiteral("AfterNewDocInserted"), aDoc); }
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType) override { Note(QStringLiteral("AfterDocSelected"), aDoc); }
  void AfterInboxUpdated(TQnProject*) override { Note(QStringLiteral("AfterInboxUpdated")); }
  void AfterProjectClosed(TQnProject*, bool) override { Note(QStringLiteral("AfterProjectClosed")); }
  void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo&) override {
    Note(QStringLiteral("OnSelectSearchResultOrReplace"), aDoc);
  }
  void BeforeCloseProject(bool& aCancel) override {
    Note(QStringLiteral("BeforeCloseProject"));
    if (OnBeforeClose) OnBeforeClose();
    if (CancelClose) aCancel = true;
  }
  void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) override {
    Note(QStringLiteral("BeforeDocDeleted"), aDoc);
    if (CancelDelete) aCancel = true;
  }
  void BeforeSavingToDb(bool aIsClosingPrj) override {
    Note(aIsClosingPrj ? QStringLiteral("BeforeSavingToDb(closing)") : QStringLiteral("BeforeSavingToDb"));
  }
  void AfterProjectFiltered(TQnProject*, const QString&) override { Note(QStringLiteral("AfterProjectFiltered")); }
  QString GetProjectObserverName() override { return Name; }
  void OnRegisteredAsProjectObserver(TQnProject*) override {}
  void OnUnregisteredAsProjectObserver(TQnProject*) override {}

  QString Name;
  QStringList* Log;
  bool CancelClose = false;
  bool CancelDelete = false;
  std::function<void()> OnBeforeClose;

private:
  void Note(const QString& aCall, TQnDoc* aDoc = nullptr) {
    *Log << Name + QLatin1Char('.') + aCall + (aDoc ? QLatin1Char('(') + aDoc->Title() + QLatin1Char(')') : QString());
  }
};

// Records what the operator hands the compiler.
class TFakeCompiler : public IQnDocCompiler {
public:
  bool CompileDocs(QWidget*, TQnDoc* aTargetDoc, TQnProject*, const TQnDocList& aSrcDocList, TQnDoc* aSrcParentDoc,
                   TQnCompileOptions&, bool aVisibleMode) override;
  QStringList Calls;
};

class TFakeMainWindow : public IPrjMainWindowDocTabs {
public:
  bool ActivateDocumentTabWindow(TQnDoc* aDoc) override;
  QWidget* AddDocumentTab(TQnDoc* aDoc) override;
  QStringList Calls;
  bool HasTab = false;
};

class TFakeAppServices : public IQnAppServices {
public:
  QString GetMainDocExt(bool aIncludeDot) override {
    return aIncludeDot ? QStringLiteral(".docx") : QStringLiteral("docx");
  }
  bool IsNativeExt(const QString& aExt) override { return aExt.toLower() == QStringLiteral(".docx"); }
  void Busy() override { ++BusyDepth, ++BusyCalls; }
  void UnBusy() override { --BusyDepth; }
  void ShowInfoAlert(const QString& aMessage, const QString&) override { Alerts << aMessage; }
  TQnUserData* GetUserData() override {
    if (FailUserData) throw Exception(QStringLiteral("injected failure of GetUserData"));
    return UserData;
  }
  IQnDocCompiler* NativeDocCompiler() override { return Compiler; }

  int BusyDepth = 0;
  int BusyCalls = 0;
  QStringList Alerts;
  TQnUserData* UserData = nullptr;
  bool FailUserData = false;
  IQnDocCompiler* Compiler = nullptr;
};

// The events posted on the application bus, as "Kind(title)[props]".
class TBusRecorder {
public:
  TBusRecorder();
  ~TBusRecorder();
  TBusRecorder(const TBusRecorder&) = delete;
  TBusRecorder& operator=(const TBusRecorder&) = delete;
  QStringList Events;
  QList<TQnSender> Senders;
};

// A real project file that raises, on request, in the named operations
// (before touching the file).
class TFailingDocsDb : public TDocsDb {
public:
  QSet<QString> Fail;
  bool SaveDocTitle(TQnDoc* aDoc) override;
  bool SaveDocSynopsis(TQnDoc* aDoc) override;
  bool SaveDocNotes(TQnDoc* aDoc) override;
  bool SaveDocTargetWordCount(TQnDoc* aDoc) override;
  bool UpdateDocStatus(TQnDoc* aDoc, qint32 aStatusId) override;
  bool UpdateDocLabel(TQnDoc* aDoc, qint32 aLabelId) override;
  bool TagDoc(TQnDoc* aDoc, qint32 aTagId) override;
  qint32 AddTagToProject(const TQnTag& aTag) override;
  bool DeleteDoc(qint64 aDocId, bool aDeleteChildrenOnly) override;
  bool DeleteTag(qint32 aTagId) override;
  void SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict* aDocContentDict, bool aSaveChildren, TQnProject* aPrj,
                  qint64 aParentId) override;
  bool SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) override;
  // Answers false, writing nothing, when Fail holds "SaveTabList" (the
  // file's layer reports a failed write that way).
  bool SaveTabList(TQnTabInfoArray& aTabArray) override;
  bool SaveProjectBoolOption(const QString& aOptionKey, bool aOptionValue) override;
  bool SaveDocTextProperties(TQnDoc* aDoc, bool aInsert) override;
  bool SaveDocContentFromStream(qint64 aDocId, QIODevice& aStream) override;
  void CommitTrans() override;

private:
  void Check(const char* aName) const;
};

// The first column of the first row of a query, through a connection of
// its own (what the file holds once committed).
qint64 QueryInt(const QString& aFile, const QString& aSql, const TSqlValues& aValues = {});
QString QueryText(const QString& aFile, const QString& aSql, const TSqlValues& aValues = {});

// A folder per test, the services and a message-box script installed; a
// project file made by the operator and opened as the application does.
class OperatorTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens File (upgrading it) into Prj and loads it.
  void OpenProject();
  // Closes and frees the project and its file.
  void DropProject();
  std::shared_ptr<TRecordingObserver> AddObserver(const QString& aName);
  // A document or folder under aParent, saved through the operator.
  TQnDoc* NewDoc(TQnDoc* aParent, const QString& aTitle, bool aFolder = false);
  TQnDoc* Top(TQnDocType aType) const { return Prj->RootDoc()->FindChildByType(aType, false); }
  QStringList Boxes() const;

  QTemporaryDir Dir;
  QString File;
  TQnProjectOperator Op;
  std::shared_ptr<TFakeAppServices> Services = std::make_shared<TFakeAppServices>();
  std::shared_ptr<TScriptedMsgBoxPresenter> MsgBoxes = std::make_shared<TScriptedMsgBoxPresenter>();
  std::unique_ptr<TQnUserData> UserData;
  TFakeCompiler Compiler;
  std::shared_ptr<TFailingDocsDb> Db;
  std::unique_ptr<TQnProject> Prj;
  QStringList Log;
  std::vector<std::shared_ptr<TRecordingObserver>> Observers;

private:
  std::shared_ptr<IQnAppServices> FPreviousServices;
  std::shared_ptr<IMsgBoxPresenter> FPreviousPresenter;
};

}  // namespace optest
