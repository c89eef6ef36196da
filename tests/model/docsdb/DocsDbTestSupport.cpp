/*
 * Supplies the project-file tests with documents and files, and turns trees, search hits and query
 * results into plain values they can compare. Documents get into a file in two ways: AddDoc makes
 * nodes that a test then saves through TDocsDb, while InsertRawDoc writes rows with SQL and so can
 * store parents that don't exist. Results are read either on TDocsDb's own connection, which sees
 * its uncommitted writes, or through a separate one, which sees only committed data.
 */
#include "DocsDbSqlU.h"
#include "DocsDbTestSupport.h"

#include "ZuMormotUtils.h"

#include <QDir>
#include <QFileInfo>

namespace docsdbtest {

// QTemporaryDir replaces the XXXXXX with random characters, so tests running side by side don't
// share files, and deletes the folder when it is destroyed.
TTempFolder::TTempFolder() : FDir(QDir::tempPath() + QStringLiteral("/qn-docsdb-XXXXXX")) {}

TQnDoc* AddDoc(TQnDoc* aParent, qint64 aId, const QString& aTitle, TQnDocType aType) {
  auto* doc = new TQnDoc(aParent->RootDoc());
  doc->SetDocId(aId);
  doc->SetTitle(aTitle);
  doc->SetDocType(aType);
  if (aType == TQnDocType::dtNormal) doc->SetExt(QStringLiteral(".docx"));
  // The tree owns the node from here on; callers keep the returned pointer only while the tree
  // lives.
  aParent->AddChild(doc, aParent->GetLastChild());
  return doc;
}

std::shared_ptr<TDocsDb> OpenProjectDb(const QString& aFile, bool aUpgrade) {
  auto db = std::make_shared<TDocsDb>();
  // Throwing from SetUp ends the test there, so no test body runs on a file that failed to open.
  if (!db->OpenDatabase(aFile, true, aUpgrade)) throw Exception(QStringLiteral("OpenDatabase failed"));
  return db;
}

qint64 QueryInt(TDocsDb& aDb, const QString& aSql) { return SelectInt64(aDb.Connection(), aSql); }

qint64 QueryIntOutside(const QString& aFile, const QString& aSql) {
  TSqlDbConnection c(aFile);
  c.Connect(true, true);
  return SelectInt64(c, aSql);
}

QStringList DescribeTree(const TQnDoc* aParent) {
  QStringList lines;
  auto n = [](auto v) { return QString::number(v); };
  // Six decimals of a day are steps of 0.0864 seconds; times closer than that can print alike.
  auto t = [](TDateTime v) { return QString::number(v, 'f', 6); };
  for (const TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) {
    const QStringList fields = {
        n(d->DocId()), d->Title(), d->Ext(), n(int(d->DocType())), n(d->Expanded()), n(d->StatusId()),
        n(d->LabelId()), n(d->IncludedInOutput()), n(d->LineBreakBeforeCard()), t(d->StartDate()),
        t(d->EndDate()), t(d->PublishedDate()), t(d->CreatedTime()), t(d->ModifiedTime()), t(d->ImportedTime()),
        t(d->FileContentModifiedTime()), n(d->WordCount()), n(d->OwnTargetWordCount()), n(d->CharCount()),
        n(d->OwnTargetCharCount()), n(d->PageCount()), n(d->TargetPageCount()), n(d->Bytes()),
        n(d->ParagraphCount()), n(d->LineCount()), n(double(d->InternalDocVer())), n(d->DocLastTopLine()),
        n(d->DocLastSelectionStart()), n(d->DocLastSelectionEnd()), n(d->DocLastZoom()), n(d->CardXPos()),
        n(d->CardYPos()), n(d->CorkboardFreeformMode()), d->CardBkImgName(), n(int(d->InsertBreakBefore())),
        d->Author(), d->Synopsis(), d->Notes(), d->ImportedFrom(), d->DocMetaData()};
    // The indent comes from the node's own level, not the recursion depth, so a subtree described
    // alone keeps its place in the whole tree.
    lines << QString(d->GetLevel() * 2, QLatin1Char(' ')) + fields.join(QStringLiteral(" | "));
    lines << DescribeTree(d);
  }
  return lines;
}

void InsertRawDoc(TSqlDbConnection& aConnection, qint64 aId, qint64 aParentId, qint64 aIdx, qint64 aType,
                  const QString& aTitle) {
  ExecChecked(aConnection,
              QStringLiteral("insert into Docs (DocId, ParentId, Idx, Expanded, Status, Label, StartDate, "
                             "PublishedDate, ImportedTime, CharCount, PageCount, TargetPageCount, Bytes, "
                             "DocLastTopLine, DocType) values (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
              {aId, aParentId, aIdx, aType});
  // The test is for null, not empty: an empty title still gets a DocsFTS row.
  if (!aTitle.isNull())
    ExecChecked(aConnection, QStringLiteral("insert into DocsFTS (rowid, Title) values (?, ?)"), {aId, aTitle});
}

bool AnyDbFileExists(const QString& aFile) {
  // SQLite uses -wal and -shm in WAL mode and -journal with a rollback journal, so leftovers of
  // either mode are found.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (QFileInfo::exists(aFile + QLatin1String(suffix))) return true;
  return false;
}

QStringList DescribeHits(const TQnDoc* aDoc) {
  QStringList lines;
  // The last two texts go in with a single arg call, so a "%8" inside the matched string isn't
  // taken for the snippet's place.
  for (const auto& h : aDoc->SearchResults())
    lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                 .arg(h.PageNum)
                 .arg(h.Idx)
                 .arg(h.MatchStart)
                 .arg(h.MatchLen)
                 .arg(h.TermIdx)
                 .arg(int(h.MatchDocProp))
                 .arg(h.ExactMatchingStr, h.Snippet);
  return lines;
}

}  // namespace docsdbtest
