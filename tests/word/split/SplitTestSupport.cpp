/*
 * Writes the source documents for the split tests, runs the importer on them and reads the outcome
 * back. A test calls Source, then Split, and then compares Outline, taken from the documents in
 * memory, with OutlineInFile, taken from the project file's rows. Both use the same notation, so
 * one expected string serves for the two. SetUp has to run first, since the application, the open
 * project and the destination folder are shared by these steps.
 */
#include "SplitTestSupport.h"

#include "DocsDbU.h"
#include "QnDocU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "WordHelperU.h"

#include <QFile>

namespace splittest {

void WriteSource(const word::ApplicationPtr& aApp, const QString& aPath, const TParas& aParas) {
  word::DocumentPtr doc = aApp->Documents()->Add({.Visible = false});
  QStringList texts;
  for (const TPara& p : aParas) texts << p.text;
  // The carriage return is Word's paragraph mark, so entry i of the list becomes paragraph i + 1,
  // which the loop below relies on. A text holding a carriage return itself would shift the styles
  // after it.
  doc->Content()->SetText(texts.join(QLatin1Char('\r')));
  word::ParagraphsPtr paras = doc->Paragraphs();
  for (int i = 0; i < aParas.size(); ++i)
    if (aParas[i].level < 10)
      paras->Item(i + 1)->Range()->SetStyle(TMSWordHelper::GetHeadingStyleByLevel(aParas[i].level));
  doc->SaveAs({.FileName = aPath});
  doc->Close();
}

QString Outline(TQnDoc* aParent) {
  QStringList parts;
  for (TQnDoc* d = aParent->GetFirstChild(false); d; d = d->GetNextSibling(false)) {
    QString s = QLatin1Char('[') + d->Title() + QLatin1Char(']');
    if (d->GetFirstChild(false)) s += QLatin1Char('(') + Outline(d) + QLatin1Char(')');
    parts << s;
  }
  return parts.join(QLatin1Char(','));
}

namespace {

QString OutlineOf(TSqlDbConnection& aDb, qint64 aParentId) {
  // The rows are read in full and the statement released at the end of the block before the
  // recursion prepares its own on the same connection.
  QVector<QPair<qint64, QString>> rows;
  {
    // The inner join leaves out a document that has no text row, and with it everything below.
    auto stmt = aDb.Prepare(QStringLiteral("select d.DocId, f.Title from Docs d join DocsFTS f on f.rowid = d.DocId "
                                           "where d.ParentId = ? order by d.Idx"));
    stmt->BindAll({aParentId});
    while (stmt->Step()) rows.append({stmt->ColumnInt(0), stmt->ColumnText(1)});
  }
  QStringList parts;
  for (const auto& [id, title] : rows) {
    QString s = QLatin1Char('[') + title + QLatin1Char(']');
    const QString below = OutlineOf(aDb, id);
    // A row with an empty title still gives "[]", so an empty string means there are no children.
    if (!below.isEmpty()) s += QLatin1Char('(') + below + QLatin1Char(')');
    parts << s;
  }
  return parts.join(QLatin1Char(','));
}

}  // namespace

QString OutlineInFile(const QString& aPrjFile, qint64 aParentId) {
  TSqlDbConnection c(aPrjFile);
  c.Connect(true, true);
  return OutlineOf(c, aParentId);
}

qint64 DocRowCount(const QString& aPrjFile) {
  return optest::QueryInt(aPrjFile, QStringLiteral("select count(*) from Docs"));
}

void SplitTest::SetUp() {
  optest::OperatorTest::SetUp();
  AddObserver(QStringLiteral("Tree"));
  OpenProject();
  App = wordtest::NewApplication();
  // Needs the project opened above.
  Dest = Top(TQnDocType::dtDraftsFolder);
  ASSERT_NE(Dest, nullptr);
}

void SplitTest::TearDown() {
  App.reset();
  optest::OperatorTest::TearDown();
}

QString SplitTest::Source(const TParas& aParas, const QString& aName) {
  const QString path = Dir.filePath(aName);
  WriteSource(App, path, aParas);
  return path;
}

bool SplitTest::Split(const QString& aFile, QString& aErrMsg, IQnProgressSink* aSink, TQnDoc* aAfter) {
  TWordAddinSplitMsWordImporter importer(nullptr, App, Prj.get());
  return importer.Import(aFile, Dest, aAfter, aErrMsg, aSink);
}

QString SplitTest::ContentFile(TQnDoc* aDoc) {
  QBuffer content;
  content.open(QIODevice::ReadWrite);
  EXPECT_TRUE(Db->ReadDocContentToStream(aDoc->DocId(), content));
  // The id in the name keeps the files of several documents apart within one test; a second call
  // for the same document overwrites its file.
  const QString path = Dir.filePath(QStringLiteral("content-%1.docx").arg(aDoc->DocId()));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content.data());
  return path;
}

}  // namespace splittest
