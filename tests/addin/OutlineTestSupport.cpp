/*
 * Turns the calls a test provokes into comparable text, and builds a real project database around
 * each test. SetUp has the operator write the project file first, and OpenProject then connects to
 * it, registers the observer and loads. NewDoc works through that connection, while QueryText
 * opens a second one, so it sees what has reached the file and not what the objects hold in
 * memory.
 */
#include "OutlineTestSupport.h"

#include "QnAppU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

namespace outlinetest {

namespace {
QString TitleOf(const TQnDoc* aDoc) { return aDoc ? aDoc->Title() : QStringLiteral("nil"); }
}  // namespace

bool TRecordingMainWindow::ActivateDocumentTabWindow(TQnDoc* aDoc) {
  Calls << QStringLiteral("ActivateDocumentTabWindow ") + TitleOf(aDoc);
  return HasTab;
}

QWidget* TRecordingMainWindow::AddDocumentTab(TQnDoc* aDoc) {
  Calls << QStringLiteral("AddDocumentTab ") + TitleOf(aDoc);
  return nullptr;
}

QWidget* TRecordingMainWindow::AddCorkboardViewTab(TQnDoc* aDoc) {
  Calls << QStringLiteral("AddCorkboardViewTab ") + TitleOf(aDoc);
  return nullptr;
}

void TRecordingObserver::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType) {
  Log << QStringLiteral("AfterDocSelected(%1)").arg(TitleOf(aDoc));
}

void TRecordingObserver::OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo) {
  Log << QStringLiteral("OnSelectSearchResultOrReplace(%1,%2)").arg(TitleOf(aDoc), aInfo.Snippet);
}

void OutlineTest::SetUp() {
  AddinTest::SetUp();
  FPrevHost = SetHostApp(PaneHost);
  ASSERT_TRUE(Dir.isValid());
  File = Dir.filePath(QStringLiteral("Outline.qnprj"));
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(File));
  OpenProject();
}

void OutlineTest::TearDown() {
  // A test that has closed the project itself leaves Prj null, and Db may be null then too, so the
  // database is closed only along with a live Prj.
  if (Prj) {
    Prj.reset();
    Db->CloseDatabase();
  }
  Db.reset();
  SetHostApp(FPrevHost);
  AddinTest::TearDown();
}

void OutlineTest::OpenProject() {
  Db = std::make_shared<TDocsDb>();
  ASSERT_TRUE(Db->OpenDatabase(File, false, true));
  Prj = std::make_unique<TQnProject>(File, QString(), Db);
  // Registered ahead of the load, so that what is announced during it can reach the log.
  Prj->RegisterObserver(Observer);
  QString err;
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(QnApp()->GetProjectOperator().LoadProjectFromDb(nullptr, Prj.get(), err)) << err.toStdString();
}

void OutlineTest::CloseProject() {
  QnApp()->GetProjectOperator().CloseProject(nullptr, nullptr, nullptr, Prj.get(), true, false);
  Prj.reset();
  Db->CloseDatabase();
  Db.reset();
}

TQnDoc* OutlineTest::NewDoc(TQnDoc* aParent, const QString& aTitle, bool aFolder, const QString& aExt) {
  TQnDoc* d = QnApp()->GetProjectOperator().AddNewMainDoc(Prj.get(), aParent, aParent->GetLastChild(), aFolder,
                                                            nullptr);
  d->SetTitle(aTitle);
  if (!aExt.isEmpty()) d->SetExt(aExt);
  // The title is set after the operator added the document, so it needs a save of its own.
  Db->SaveDocTitle(d);
  return d;
}

QString OutlineTest::QueryText(const QString& aSql) const {
  TSqlDbConnection c(File);
  c.Connect(true, true);
  auto stmt = c.Prepare(aSql);
  // No row gives a null string, which compares equal to an empty one.
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

}  // namespace outlinetest
