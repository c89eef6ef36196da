// Importing a list of files into a real project file: order, failures,
// cancel, the transaction, and what an importer that raises leaves behind.
#include "ImporterTestSupport.h"
#include "QnAppServicesU.h"
#include "QnDocImportRunU.h"
#include "QnDocImporterClassListU.h"
#include "QnDocImportersU.h"
#include "QnDocU.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include "DocFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Counts the busy cursor's calls.
class TRecordingServices : public IQnAppServices {
public:
  // Goes up with Busy and down with UnBusy, so zero after a run means the calls were paired, also
  // on the path where an importer raises.
  int BusyDepth = 0;
  QString GetMainDocExt(bool aIncludeDot) override { return aIncludeDot ? ".docx" : "docx"; }
  bool IsNativeExt(const QString& aExt) override { return aExt.toLower() == ".docx"; }
  void Busy() override { ++BusyDepth; }
  void UnBusy() override { --BusyDepth; }
  void ShowInfoAlert(const QString&, const QString&) override {}
  TQnUserData* GetUserData() override { return nullptr; }
  IQnDocCompiler* NativeDocCompiler() override { return nullptr; }
};

// Calls back on the file given, as a Cancel click would come in.
class TProgress : public IQnImportProgress {
public:
  // Optional. It gets the zero-based index of the file being announced.
  std::function<void(int)> OnFile;
  QStringList Shown;
  void ShowProgress(const QString& aFile, int aIndex, int aCount) override {
    // The index counts from zero and is shown from one, so index 0 of 3 gives "1 of 3: one.txt".
    // Only the file name is kept, which leaves the test folder's path out of the expected text.
    Shown << QStringLiteral("%1 of %2: %3").arg(aIndex + 1).arg(aCount).arg(QFileInfo(aFile).fileName());
    // Called before the file is imported, so a test can cancel or change the selection at that
    // point.
    if (OnFile) OnFile(aIndex);
  }
  void ProcessEvents() override {}
};

// Runs the import without a form: services, message boxes and the host are test objects, while the
// project and its database are real. Each replaced object is kept in a member so that TearDown can
// put it back.
struct ImportRun : testing::Test {
  TProjectFixture fx;
  THostScope host{wordtest::NewApplication()};
  std::shared_ptr<TRecordingServices> services = std::make_shared<TRecordingServices>();
  std::shared_ptr<IQnAppServices> previousServices = SetQnAppServices(services);
  std::shared_ptr<TScriptedMsgBoxPresenter> boxes = std::make_shared<TScriptedMsgBoxPresenter>();
  std::shared_ptr<IMsgBoxPresenter> previousBoxes = SetMsgBoxPresenter(boxes);

  void SetUp() override {
    TQnDocImporterClassList::FreeInstance();
    // The registry is emptied first, so each test starts with just the standard importers,
    // whatever an earlier test registered.
    RegisterQnDocImporterClasses();
  }
  void TearDown() override {
    TQnDocImporterClassList::FreeInstance();
    SetMsgBoxPresenter(previousBoxes);
    SetQnAppServices(previousServices);
  }
  // The content is derived from the name, so a check can tell which file's text reached which
  // document.
  QString Text(const QString& aName) { return fx.Write(aName, ("text of " + aName).toUtf8()); }
  TQnDoc* Root() { return fx.Project()->RootDoc(); }
  // The titles under the root, in memory and in the file.
  QStringList TreeTitles() {
    QStringList t;
    for (TQnDoc* d = Root()->FirstChild(); d; d = d->NextSibling()) t << d->Title();
    return t;
  }
  // Reads the titles from the database, not from the tree. The filter on ImportedFrom leaves out
  // documents the project had from the start, and Idx gives the sibling order.
  QStringList FileTitles() {
    return fx.QueryTexts(QStringLiteral("select DocsFTS.Title from Docs inner join DocsFTS on DocsFTS.rowid = "
                                        "Docs.DocId where Docs.ImportedFrom <> '' order by Docs.Idx"));
  }
  qint64 Count(const QString& aTable) {
    return fx.QueryInt(QStringLiteral("select count(*) from %1").arg(aTable));
  }
};

TEST_F(ImportRun, AFileThatFailsIsListedAndTheOthersAreSaved) {
  // The missing file stands in the middle, so the test shows that the run goes on after a failure
  // and that the two good files end up next to each other.
  const QStringList files = {Text("one.txt"), fx.File("missing.txt"), Text("three.md")};
  TQnDocImportRun run(fx.Project(), Root(), nullptr, files);
  TProgress progress;
  run.SetProgress(&progress);
  // True means at least one file was imported, not that all were.
  EXPECT_TRUE(run.Execute());
  EXPECT_EQ(progress.Shown, QStringList({"1 of 3: one.txt", "2 of 3: missing.txt", "3 of 3: three.md"}));
  ASSERT_EQ(boxes->ShownCount(), 1);
  const TMsgBoxRequest box = boxes->Shown().front().Request;
  EXPECT_EQ(box.Message, "2 files imported, but 1 files were failed:\r\n" + fx.File("missing.txt"));
  // The mask separates the icon from the other bits in the options, such as the buttons.
  EXPECT_EQ(box.Options & MB_ICONMASK, MB_ICONWARNING);
  EXPECT_EQ(TreeTitles(), QStringList({"one", "three"}));
  EXPECT_EQ(FileTitles(), QStringList({"one", "three"}));
  EXPECT_EQ(fx.QueryTexts("select Content from Docs where ImportedFrom <> '' order by Idx"),
            QStringList({"text of one.txt", "text of three.md"}));
  // The text is indexed for search under the document (page -1: no page).
  EXPECT_EQ(fx.IndexRows(Root()->GetLastChild()->DocId()), QStringList({"-1:text of three.md"}));
  EXPECT_TRUE(fx.Project()->ContentModifiedInThisSession());
  // With no transaction open beforehand, the run starts its own and has to close it.
  EXPECT_FALSE(fx.Db().IsInTransaction());
  EXPECT_TRUE(host.Host().ScreenUpdating);
  EXPECT_EQ(services->BusyDepth, 0);
  EXPECT_FALSE(run.IsImporting());
}

TEST_F(ImportRun, CancelLetsTheCurrentFileFinishAndFailsTheRest) {
  QStringList files;
  for (int i = 1; i <= 5; ++i) files << Text(QStringLiteral("f%1.txt").arg(i));
  TQnDocImportRun run(fx.Project(), Root(), nullptr, files);
  TProgress progress;
  progress.OnFile = [&](int aIndex) {
    // Index 1 is the second file. The request arrives as that file is announced, it is still
    // imported, and the run stops before the third.
    if (aIndex == 1) run.RequestCancel();
  };
  run.SetProgress(&progress);
  EXPECT_TRUE(run.Execute());
  // mid(2) is f3 to f5, the three files that were not started.
  EXPECT_EQ(run.FailedFiles(), files.mid(2));
  EXPECT_EQ(FileTitles(), QStringList({"f1", "f2"}));
  ASSERT_EQ(boxes->ShownCount(), 1);
  EXPECT_TRUE(boxes->Shown().front().Request.Message.startsWith("2 files imported, but 3 files were failed:\r\n"));
}

TEST_F(ImportRun, WhenEveryFileFailsTheRunAnswersFalseAndTheFileIsUnchanged) {
  // The project has rows of its own, so the counts are compared with those from before the run and
  // not with zero.
  const qint64 docsBefore = Count("Docs");
  const qint64 idsBefore = Count("AllocatedDocIds");
  TQnDocImportRun run(fx.Project(), Root(), nullptr, {fx.File("a.txt"), fx.File("b.pdf")});
  EXPECT_FALSE(run.Execute());
  EXPECT_EQ(Count("Docs"), docsBefore);
  // The search table holds one row per document, which is why it is compared with the count of
  // Docs.
  EXPECT_EQ(Count("DocsFTS"), docsBefore);
  EXPECT_EQ(Root()->GetChildCount(false), 0);
  EXPECT_EQ(boxes->ShownCount(), 1);
  EXPECT_EQ(Count("AllocatedDocIds"), idsBefore) << "not even the ids handed out stay in the file";
  // Nothing to import: nothing happens.
  TQnDocImportRun empty(fx.Project(), Root(), nullptr, {});
  // An empty list answers false like a run that failed, but shows no message: the box count stays
  // at the one from the run above.
  EXPECT_FALSE(empty.Execute());
  EXPECT_EQ(boxes->ShownCount(), 1);
}

TEST_F(ImportRun, DocumentsGoAfterThePreviousSiblingInListOrder) {
  TQnDocImportRun first(fx.Project(), Root(), nullptr, {Text("a.txt"), Text("b.txt")});
  ASSERT_TRUE(first.Execute());
  TQnDoc* a = Root()->FirstChild();
  // With a as the previous sibling, c and d go between a and b. Each new document follows the one
  // before it, otherwise d would come out ahead of c.
  TQnDocImportRun after(fx.Project(), Root(), a, {Text("c.txt"), Text("d.txt")});
  ASSERT_TRUE(after.Execute());
  // A null previous sibling means the front of the list, not the end. The order goes from a, b to
  // a, c, d, b and then to e, a, c, d, b.
  TQnDocImportRun atFront(fx.Project(), Root(), nullptr, {Text("e.txt")});
  ASSERT_TRUE(atFront.Execute());
  const QStringList expected = {"e", "a", "c", "d", "b"};
  EXPECT_EQ(TreeTitles(), expected);
  EXPECT_EQ(FileTitles(), expected);
  EXPECT_EQ(boxes->ShownCount(), 0);
}

TEST_F(ImportRun, InsideAnOpenTransactionTheRunNeitherCommitsNorRollsBack) {
  // The test owns this transaction, so the run has to work inside it and leave the decision to the
  // caller.
  fx.Db().StartTrans(false);
  TQnDocImportRun run(fx.Project(), Root(), nullptr, {Text("a.txt")});
  ASSERT_TRUE(run.Execute());
  EXPECT_TRUE(fx.Db().IsInTransaction());
  // If the run had committed, the imported row would survive this rollback.
  fx.Db().RollbackTrans();
  EXPECT_EQ(FileTitles(), QStringList());
}

TEST_F(ImportRun, AnImporterThatRaisesLeavesNothingOfTheRun) {
  const QStringList files = {Text("a.txt"), fx.Write("broken.pdf", "%PDF-1.4 no pdf"), Text("c.txt")};
  TQnDocImportRun run(fx.Project(), Root(), nullptr, files);
  // Starts from no selection, so the check for null below shows that the selection did not keep
  // pointing at a node the run removed.
  fx.Project()->SetLastSelectedDoc(nullptr);
  TProgress progress;
  progress.OnFile = [&](int aIndex) {
    // The document of the first file is selected while the second imports.
    if (aIndex == 1) fx.Project()->SetLastSelectedDoc(Root()->FirstChild());
  };
  run.SetProgress(&progress);
  // The importer's exception reaches the caller, but only after the run has cleaned up, as the
  // checks below show.
  EXPECT_THROW(run.Execute(), Exception);
  EXPECT_EQ(Root()->GetChildCount(false), 0) << "no node of the run stays in the tree";
  EXPECT_EQ(fx.Project()->LastSelectedDoc(), nullptr);
  EXPECT_EQ(FileTitles(), QStringList());
  // The search index ids are rolled back together with the documents.
  EXPECT_EQ(Count("DocFtsIds"), 0);
  EXPECT_FALSE(fx.Db().IsInTransaction());
  EXPECT_TRUE(host.Host().ScreenUpdating);
  EXPECT_EQ(services->BusyDepth, 0);
  EXPECT_FALSE(run.IsImporting());
  ASSERT_EQ(boxes->ShownCount(), 1);
  // Each file is reported as failed: a.txt was imported but rolled back, broken.pdf raised, and
  // c.txt was not reached.
  EXPECT_EQ(boxes->Shown().front().Request.Message,
            "0 files imported, but 3 files were failed:\r\n" + files.join("\r\n"));
}

// The counterpart of the test above. The run may not roll back a transaction it did not start, so
// the rows of a.txt stay, and its node has to stay too or the tree and the database would
// disagree.
TEST_F(ImportRun, AnImporterThatRaisesInsideAnOpenTransactionLeavesItsDocumentsWithTheirRows) {
  fx.Db().StartTrans(false);
  TQnDocImportRun run(fx.Project(), Root(), nullptr, {Text("a.txt"), fx.Write("broken.pdf", "%PDF")});
  EXPECT_THROW(run.Execute(), Exception);
  // The outer transaction is still open after the exception, so the caller can commit or roll
  // back.
  EXPECT_TRUE(fx.Db().IsInTransaction());
  EXPECT_EQ(TreeTitles(), QStringList({"a"}));
  EXPECT_EQ(FileTitles(), QStringList({"a"}));
  // After the commit the document is still there, so nothing of it was lost when the run failed.
  fx.Db().CommitTrans();
  EXPECT_EQ(FileTitles(), QStringList({"a"}));
}

}  // namespace
