/*
 * Provides the fixtures and query helpers the importer tests share. A project fixture opens a
 * database file in its own temporary folder, builds the project object on it and hands out new
 * nodes, while the query helpers read straight from the same connection and so see what an import
 * wrote, inside an open transaction too. A host scope swaps the global host application and puts
 * the earlier one back when it ends.
 */
#include "ImporterTestSupport.h"

#include "QnDocU.h"
#include "TobrinUtils.h"
#include "WordHelperU.h"
#include "ZuMormotUtils.h"

#include <QDir>

namespace importtest {

QString TStandInHost::GetMainDocExt(bool aIncludeDot) {
  return FApp ? TMSWordHelper::GetWordDocDefaultExt(FApp, aIncludeDot)
              : (aIncludeDot ? QStringLiteral(".docx") : QStringLiteral("docx"));
}

THostScope::THostScope(word::ApplicationPtr aApp)
    : FHost(std::make_shared<TStandInHost>(std::move(aApp))), FPrevious(SetHostApp(FHost)) {}

THostScope::~THostScope() { SetHostApp(FPrevious); }

TProjectFixture::TProjectFixture() : FDb(std::make_shared<TDocsDb>()) {
  const QString file = FDir.filePath(QStringLiteral("Import.qnprj"));
  // A throw here skips the destructor, since the object was never finished; only the members built
  // so far are destroyed.
  if (!FDb->OpenDatabase(file, true, true)) throw Exception(QStringLiteral("OpenDatabase failed"));
  FPrj = std::make_unique<TQnProject>(file, QString(), FDb);
}

TProjectFixture::~TProjectFixture() {
  // The project works on the database, so it goes before the connection is closed. FDir is
  // declared first and therefore removes the folder last.
  FPrj.reset();
  FDb->CloseDatabase();
}

TQnDoc* TProjectFixture::NewDoc() {
  auto* doc = new TQnDoc(FPrj->RootDoc());
  doc->SetDocId(FDb->GetNewDocId());
  FPrj->RootDoc()->AddChild(doc, FPrj->RootDoc()->GetLastChild());
  return doc;
}

qint64 TProjectFixture::QueryInt(const QString& aSql, qint64 aDocId) {
  return SelectInt64(FDb->Connection(), aSql, {aDocId});
}

qint64 TProjectFixture::QueryInt(const QString& aSql) { return SelectInt64(FDb->Connection(), aSql); }

QStringList TProjectFixture::QueryTexts(const QString& aSql) {
  auto stmt = FDb->Connection().Prepare(aSql);
  QStringList rows;
  while (stmt->Step()) rows << stmt->ColumnText(0);
  return rows;
}

QStringList TProjectFixture::IndexRows(qint64 aDocId) {
  auto stmt = FDb->Connection().Prepare(QStringLiteral(
      "select DocFtsIds.PageNum, ContentFts.Content from DocFtsIds "
      "inner join ContentFts on ContentFts.rowid = DocFtsIds.ContentId where DocFtsIds.DocId = ? "
      "order by DocFtsIds.PageNum"));
  stmt->BindInt64(1, aDocId);
  QStringList rows;
  while (stmt->Step()) rows << QString::number(stmt->ColumnInt(0)) + QLatin1Char(':') + stmt->ColumnText(1).simplified();
  return rows;
}

QStringList TempEntries() {
  QStringList entries =
      QDir(TZuHelper::GetTempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  // The stand-in Word's LibreOffice profile lives as long as that Word.
  entries.removeIf([](const QString& e) { return e.startsWith(QStringLiteral("qn-soffice-profile-")); });
  return entries;
}

}  // namespace importtest
