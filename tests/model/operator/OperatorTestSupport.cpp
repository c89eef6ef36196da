/*
 * Supplies the fakes, recorders and file queries the operator tests run on, and the fixture that
 * ties them together. SetUp installs the fake services and message boxes and creates Book.qnprj;
 * TearDown puts the previous ones back. In between, OpenProject loads the file through a database
 * that can be told to fail, and DropProject discards both project and database without saving. The
 * fakes and recorders note calls as plain strings for tests to compare, and the queries use
 * connections of their own, so they see only committed data.
 */
#include "OperatorTestSupport.h"

#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

namespace optest {

namespace {
// Lists the set properties by name, joined with commas. The position in the table is the enum
// value, so values 1 and 4 give "Title,Status", and the table must keep the order of TQnDocProp.
QString propsText(TQnDocProps aProps) {
  static const char* const names[] = {"All",      "Title", "Notes",           "Synopsis",          "Status",
                                      "Label",    "Tags",  "Refs",            "Text",              "TargetWords",
                                      "TargetChars", "Included", "Break", "DocType"};
  QStringList out;
  // The bound is the number of names in the table; the two have to grow together.
  for (int i = 0; i < 14; ++i)
    if (aProps.Contains(TQnDocProp(i))) out << QString::fromLatin1(names[i]);
  return out.join(QLatin1Char(','));
}
}  // namespace

bool TFakeCompiler::CompileDocs(QWidget*, TQnDoc* aTargetDoc, TQnProject*, const TQnDocList& aSrcDocList,
                                TQnDoc* aSrcParentDoc, TQnCompileOptions&, bool aVisibleMode) {
  QStringList titles;
  for (TQnDoc* d : aSrcDocList) titles << d->Title();
  // All four values are filled in by one arg call, so a title that contains something like %2 is
  // not taken for a placeholder.
  Calls << QStringLiteral("Compile %1 from %2 [%3]%4")
               .arg(aTargetDoc->Title(), aSrcParentDoc->Title(), titles.join(QLatin1Char(',')),
                    aVisibleMode ? QStringLiteral(" visible") : QString());
  return true;
}

bool TFakeMainWindow::ActivateDocumentTabWindow(TQnDoc* aDoc) {
  Calls << QStringLiteral("Activate ") + aDoc->Title();
  // The test sets HasTab to decide whether the operator finds a tab already open.
  return HasTab;
}

QWidget* TFakeMainWindow::AddDocumentTab(TQnDoc* aDoc) {
  Calls << QStringLiteral("AddTab ") + aDoc->Title();
  // No widget is made, so the operator gets a null tab back.
  return nullptr;
}

TBusRecorder::TBusRecorder() {
  TAppEventBus* bus = GetAppContext()->AppEventBus();
  // Each handler appends to Events and Senders together, so the same index in both lists belongs
  // to the same event.
  bus->RegisterSubscriber<TAfterDocModifiedEvent, TBusRecorder>(this, [this](TAfterDocModifiedEvent& e) {
    Events << QStringLiteral("Modified(%1)[%2]").arg(e.Doc()->Title(), propsText(e.ModifiedProps()));
    Senders << e.Sender();
  });
  bus->RegisterSubscriber<TAfterDocTrashedEvent, TBusRecorder>(this, [this](TAfterDocTrashedEvent& e) {
    Events << QStringLiteral("Trashed(%1)").arg(e.Doc()->Title());
    Senders << e.Sender();
  });
}

// The handlers hold a pointer to this object; left on the bus, they would write to it after its
// end.
TBusRecorder::~TBusRecorder() { GetAppContext()->AppEventBus()->Unregister(this); }

void TFailingDocsDb::Check(const char* aName) const {
  // The comparison is exact, so a misspelled name in Fail injects nothing.
  if (Fail.contains(QString::fromLatin1(aName)))
    throw Exception(QStringLiteral("injected failure of ") + QString::fromLatin1(aName));
}

// Defines an override that runs Check and then passes the call to TDocsDb. The method's own name
// becomes the text looked up in Fail. Params and Args are given in parentheses so that their
// commas do not split them into more macro arguments.
#define QN_FAILING(Ret, Name, Params, Args) \
  Ret TFailingDocsDb::Name Params {         \
    Check(#Name);                           \
    return TDocsDb::Name Args;              \
  }
QN_FAILING(bool, SaveDocTitle, (TQnDoc * aDoc), (aDoc))
QN_FAILING(bool, SaveDocSynopsis, (TQnDoc * aDoc), (aDoc))
QN_FAILING(bool, SaveDocNotes, (TQnDoc * aDoc), (aDoc))
QN_FAILING(bool, SaveDocTargetWordCount, (TQnDoc * aDoc), (aDoc))
QN_FAILING(bool, UpdateDocStatus, (TQnDoc * aDoc, qint32 aStatusId), (aDoc, aStatusId))
QN_FAILING(bool, UpdateDocLabel, (TQnDoc * aDoc, qint32 aLabelId), (aDoc, aLabelId))
QN_FAILING(bool, TagDoc, (TQnDoc * aDoc, qint32 aTagId), (aDoc, aTagId))
QN_FAILING(qint32, AddTagToProject, (const TQnTag& aTag), (aTag))
QN_FAILING(bool, DeleteDoc, (qint64 aDocId, bool aDeleteChildrenOnly), (aDocId, aDeleteChildrenOnly))
QN_FAILING(bool, DeleteTag, (qint32 aTagId), (aTagId))
QN_FAILING(void, SaveNewDoc,
           (TQnDoc * aDoc, TQnDocContentDict* aDocContentDict, bool aSaveChildren, TQnProject* aPrj, qint64 aParentId),
           (aDoc, aDocContentDict, aSaveChildren, aPrj, aParentId))
QN_FAILING(bool, SaveChildrenStructure, (TQnDoc * aParentDoc, bool aRecursive), (aParentDoc, aRecursive))
QN_FAILING(bool, SaveProjectBoolOption, (const QString& aOptionKey, bool aOptionValue), (aOptionKey, aOptionValue))
QN_FAILING(bool, SaveDocTextProperties, (TQnDoc * aDoc, bool aInsert), (aDoc, aInsert))
QN_FAILING(bool, SaveDocContentFromStream, (qint64 aDocId, QIODevice & aStream), (aDocId, aStream))
QN_FAILING(void, CommitTrans, (), ())
#undef QN_FAILING

bool TFailingDocsDb::SaveTabList(TQnTabInfoArray& aTabArray) {
  // This one fails by returning false, not by throwing, and the base method is then not called.
  return !Fail.contains(QStringLiteral("SaveTabList")) && TDocsDb::SaveTabList(aTabArray);
}

qint64 QueryInt(const QString& aFile, const QString& aSql, const TSqlValues& aValues) {
  TSqlDbConnection c(aFile);
  c.Connect(true, true);
  return SelectInt64(c, aSql, aValues);
}

QString QueryText(const QString& aFile, const QString& aSql, const TSqlValues& aValues) {
  TSqlDbConnection c(aFile);
  c.Connect(true, true);
  auto stmt = c.Prepare(aSql);
  stmt->BindAll(aValues);
  // Without a row the result is a null string, which compares equal to an empty one.
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

// ---------------------------------------------------------------- fixture

void OperatorTest::SetUp() {
  ASSERT_TRUE(Dir.isValid());
  File = Dir.filePath(QStringLiteral("Book.qnprj"));
  UserData = std::make_unique<TQnUserData>(Dir.filePath(QStringLiteral("user_options.qnfile")));
  // The services get plain pointers to objects the fixture owns, so they are usable only while the
  // fixture lives.
  Services->UserData = UserData.get();
  Services->Compiler = &Compiler;
  FPreviousServices = SetQnAppServices(Services);
  FPreviousPresenter = SetMsgBoxPresenter(MsgBoxes);
  // This comes last because creating a project asks the installed services for the per-user
  // defaults. The project is created but not opened; each test does that itself.
  ASSERT_TRUE(Op.CreateAndSaveNewProject(File));
}

void OperatorTest::TearDown() {
  // The project and database are dropped while the fakes are still installed, and only then are
  // the previous services restored.
  DropProject();
  SetMsgBoxPresenter(FPreviousPresenter);
  SetQnAppServices(FPreviousServices);
}

void OperatorTest::OpenProject() {
  // Every opening gets a new database object, whose Fail list starts out empty.
  Db = std::make_shared<TFailingDocsDb>();
  ASSERT_TRUE(Db->OpenDatabase(File, false, true));
  Prj = std::make_unique<TQnProject>(File, QString(), Db);
  Prj->DefaultDocumentTemplate().setData(QByteArray("TEMPLATE"));
  // The recorders outlive a project, so after a reopen the same ones are registered again and go
  // on writing to the same log.
  for (const auto& o : Observers) Prj->RegisterObserver(o);
  QString err;
  ASSERT_TRUE(Op.LoadProjectFromDb(nullptr, Prj.get(), err));
}

void OperatorTest::DropProject() {
  // The project works on the database, so it goes first. Calling this again with nothing open does
  // no harm, which lets TearDown follow a test that has already dropped its project.
  Prj.reset();
  if (Db) {
    // A failure still set by the test must not strike during the rollback and close.
    Db->Fail.clear();
    Db->RollbackTrans();
    Db->CloseDatabase();
  }
  Db.reset();
}

std::shared_ptr<TRecordingObserver> OperatorTest::AddObserver(const QString& aName) {
  auto o = std::make_shared<TRecordingObserver>(aName, &Log);
  Observers.push_back(o);
  // With no project open yet, OpenProject does the registering later.
  if (Prj) Prj->RegisterObserver(o);
  return o;
}

TQnDoc* OperatorTest::NewDoc(TQnDoc* aParent, const QString& aTitle, bool aFolder) {
  // Adding after the current last child keeps documents in the order of the calls.
  TQnDoc* d = Op.AddNewMainDoc(Prj.get(), aParent, aParent->GetLastChild(), aFolder, nullptr);
  d->SetTitle(aTitle);
  // SetTitle changes only the object; this writes the title to the file. It bypasses the operator,
  // so an injected failure of SaveDocTitle would throw here instead of showing a box.
  Db->SaveDocTitle(d);
  return d;
}

QStringList OperatorTest::Boxes() const {
  QStringList out;
  for (const TScriptedMsgBox& b : MsgBoxes->Shown()) out << b.Request.Message;
  return out;
}

}  // namespace optest
