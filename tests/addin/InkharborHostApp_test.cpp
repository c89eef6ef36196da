// The module as the process's IHostApp: opening a project through its
// working document, closing Word documents by name, finding an open project,
// and the pane-instance registry the lookups fill.
#include "InkharborTestSupport.h"

#include "AdxPaneInstanceMgrU.h"
#include "QnGlobalU.h"
#include "QnProjectU.h"
#include "QnTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace addintest;


// The tests call the connected module and the pane registry directly, then read the outcome from
// the fixture: app holds Word's documents, launcher lists what went to the shell, and boxes lists
// the messages shown. Connect comes before the calls under test, since they work on Word's
// documents or on panes tied to them. The registry is one shared instance, reached through
// GetInstance, so a test can see the entries that the module's own lookups leave in it.
TEST_F(InkharborTest, AMissingWorkingDocumentIsWrittenFromTheBlankTemplateAndHandedToTheShell) {
  ASSERT_EQ(Connect(), com::S_OK);
  QTemporaryDir dir;
  const QString prjFile = dir.filePath("Book.qnprj");
  // The content is not a real project: opening goes by the file's existence and its name, so
  // Book.qnprj leads to Book_QNTempWorking.docx in the same folder.
  qntest::WriteFile(prjFile, "x");
  const QString workingDoc = dir.filePath("Book_QNTempWorking.docx");

  // True goes with a working document handed to the shell; the tests below get false both for one
  // already open and for a missing project.
  EXPECT_TRUE(Module().OpenProjectFile(prjFile));
  ASSERT_TRUE(QFileInfo::exists(workingDoc));
  QFile written(workingDoc);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), Module().GetDefaultDocumentTemplate());
  EXPECT_TRUE(Module().GetDefaultDocumentTemplate().startsWith("PK"));  // a .docx is a zip
  const auto calls = launcher->Calls();
  // Checked with ASSERT because calls[0] is read next, and indexing an empty list would be
  // undefined.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, QStringLiteral("open"));
  EXPECT_EQ(calls[0].Args, QStringList{workingDoc});
  // Nothing Word made for the template stays open.
  EXPECT_EQ(app->Documents()->Count(), 0);
}

TEST_F(InkharborTest, AnOpenWorkingDocumentIsActivatedAndTheFileLeftAlone) {
  ASSERT_EQ(Connect(), com::S_OK);
  QTemporaryDir dir;
  const QString prjFile = dir.filePath("Book.qnprj");
  qntest::WriteFile(prjFile, "x");
  const QString workingDoc = dir.filePath("Book_QNTempWorking.docx");
  WriteBlankDocument(workingDoc);
  const word::DocumentPtr working = app->Documents()->Open({workingDoc});
  const word::DocumentPtr other = app->Documents()->Add();
  // Moves the focus away from the working document. Without this the ActiveDocument check could
  // pass although nothing had been activated.
  other->Activate();
  // Time and size are taken after Word has opened the file, so only changes made by
  // OpenProjectFile count. A rewrite of equal length would show in the time alone.
  const QDateTime stamp = QFileInfo(workingDoc).lastModified();
  const qint64 size = QFileInfo(workingDoc).size();

  // False is no failure here: the document was already open, so it came to the front and nothing
  // was launched.
  EXPECT_FALSE(Module().OpenProjectFile(prjFile));
  EXPECT_EQ(app->ActiveDocument(), working);
  EXPECT_TRUE(launcher->Calls().empty());
  EXPECT_EQ(QFileInfo(workingDoc).lastModified(), stamp);
  EXPECT_EQ(QFileInfo(workingDoc).size(), size);
}

TEST_F(InkharborTest, AMissingProjectFileShowsTheErrorAndOpensNothing) {
  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_FALSE(Module().OpenProjectFile(QStringLiteral("/nonexistent/Book.qnprj")));
  ASSERT_EQ(boxes->Shown().size(), 1u);
  // The path stands on its own line of the message, after a space and a line break.
  EXPECT_EQ(boxes->Shown()[0].Request.Message, QStringLiteral("File not found: \n/nonexistent/Book.qnprj"));
  EXPECT_TRUE(launcher->Calls().empty());
}

TEST_F(InkharborTest, AnOpenProjectIsFoundWithoutRegardToCase) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr doc = app->Documents()->Add();
  // The project is found through the pane it is shown in, so the path need not exist on disk.
  TQnProject* prj = ShowProjectIn(doc, QStringLiteral("/data/Books/Novel.qnprj"));
  EXPECT_EQ(Module().GetProjectByProjectFileName(QStringLiteral("/DATA/books/NOVEL.QNPRJ")), prj);
  EXPECT_EQ(Module().GetProjectByProjectFileName(QStringLiteral("/data/Books/Other.qnprj")), nullptr);
  // With the project manager pane disabled, even the exact spelling of the path finds nothing,
  // although the document stays open.
  Module().TaskPanes().SetEnabled(pkPrjMgr, false);
  EXPECT_EQ(Module().GetProjectByProjectFileName(QStringLiteral("/data/Books/Novel.qnprj")), nullptr);
}

TEST_F(InkharborTest, ClosingByNameClosesTheLastMatchWithoutTheModulesBeforeClose) {
  // Create runs on its own first, so that the counting handler can be put in place before Connect.
  Create();
  int moduleSaw = 0;
  Module().WordEvents().DocumentBeforeClose = [&moduleSaw](word::DocumentPtr, bool&) { ++moduleSaw; };
  ASSERT_EQ(Connect(), com::S_OK);
  QTemporaryDir dir;
  // Two files whose names differ only in case: one name to Word's compare.
  const QString lower = dir.filePath("chapter.docx"), upper = dir.filePath("CHAPTER.docx");
  // The two paths are separate files only on a case-sensitive file system.
  WriteBlankDocument(lower);
  WriteBlankDocument(upper);
  const word::DocumentPtr first = app->Documents()->Open({lower});
  const word::DocumentPtr second = app->Documents()->Open({upper});
  ASSERT_NE(first, second);
  moduleSaw = 0;  // the template's hidden document was closed through it

  // The name given is that of the first document, yet the second one goes: both match, the last
  // match is taken, and one call closes just one document, so the count falls from 2 to 1.
  Module().CloseWordDocuments(lower);
  ASSERT_EQ(app->Documents()->Count(), 1);
  EXPECT_EQ(app->Documents()->Item(1), first);
  EXPECT_EQ(moduleSaw, 0);
  // Screen updating must be on once the call returns, or Word's window would stay frozen for the
  // user.
  EXPECT_TRUE(app->ScreenUpdating());

  // The handler is attached again afterwards.
  first->Close(0);
  EXPECT_EQ(moduleSaw, 1);
}

TEST_F(InkharborTest, RegistryEntriesAreMadeByTheFirstPaneAndFilledByTheOthers) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr doc = app->Documents()->Add();
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  // The registry keeps the addresses of these local panes, so the entry has to be removed before
  // they go out of scope; UnregisterTaskPanes does that at the end.
  addin::TaskPane tabs, prjMgr;
  TWordDocInfo* entry = registry->RegisterTabsPane(app, doc, &tabs);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(registry->Count(), 1);
  // The same entry comes back because entries are kept per document: a second kind of pane fills
  // another slot, and the count stays 1.
  EXPECT_EQ(registry->RegisterPrjMgrPane(app, doc, &prjMgr), entry);
  EXPECT_EQ(registry->Count(), 1);
  EXPECT_EQ(registry->GetTabsPane(doc), &tabs);
  EXPECT_EQ(registry->GetPrjMgrPaneByWordDoc(doc), &prjMgr);
  EXPECT_EQ(registry->GetMetaDataPane(doc), nullptr);

  // A null document or project gives null from the lookups, and registering a pane for a null
  // document makes no entry.
  EXPECT_EQ(registry->GetTabsPane(nullptr), nullptr);
  EXPECT_EQ(registry->GetWordDocInfo(nullptr), nullptr);
  EXPECT_EQ(registry->RegisterMetaDataPane(app, nullptr, &tabs), nullptr);
  EXPECT_EQ(registry->GetPrjMgrPaneByProject(nullptr), nullptr);
  EXPECT_EQ(Module().GetTabsPane(nullptr), nullptr);
  EXPECT_EQ(Module().GetMetaDataPane(nullptr), nullptr);

  // One call drops the document's whole entry, with both panes in it.
  registry->UnregisterTaskPanes(doc);
  EXPECT_EQ(registry->Count(), 0);
  EXPECT_EQ(registry->GetTabsPane(doc), nullptr);
}

TEST_F(InkharborTest, TheModulesLookupRegistersTheFrameworksCurrentPane) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr doc = app->Documents()->Add();
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  // Adding a document does not register its pane; the module's lookup below does.
  EXPECT_EQ(registry->GetPrjMgrPaneByWordDoc(doc), nullptr);
  addin::TaskPane* pane = Module().GetPrjMgrPane(nullptr);  // nil: the active document
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane, PrjMgrPaneOf(doc));
  EXPECT_EQ(registry->GetPrjMgrPaneByWordDoc(doc), pane);
  EXPECT_NE(qobject_cast<TFakeTabsPane*>(Module().GetTabsPane(doc)), nullptr);
  // Two lookups for one document, first the project manager pane and then the tabs pane, share a
  // single entry.
  EXPECT_EQ(registry->Count(), 1);
}
