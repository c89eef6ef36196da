// TDocsDb: document rows (Docs and DocsFTS), the tree, deletion and the
// project row.
#include "DocsDbU.h"

#include "DocsDbFtsU.h"
#include "DocsDbSqlU.h"
#include "QnDocU.h"
#include "QnProjectU.h"
#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuLogger.h"
#include "ZuMormotUtils.h"

#include <vector>

namespace {

// The columns of a document row in the order they are bound; DocId last.
const char* const cDocRowColumns[] = {
    "DocType", "ParentId", "Idx", "Expanded", "Status", "StartDate", "EndDate", "PublishedDate", "CreatedTime",
    "ModifiedTime", "ImportedTime", "IncludedInOutput", "PageBreakBefore", "LineBreakBeforeCard", "WordCount",
    "TargetWordCount", "CharCount", "TargetCharCount", "PageCount", "TargetPageCount", "Bytes", "DocLastTopLine",
    "DocLastSelectionStart", "DocLastSelectionEnd", "DocLastZoom", "InternalDocVer", "ParagraphCount", "LineCount",
    "Label", "ImportedFrom", "FileContentModifiedTime", "MetaData", "BreakBefore", "CorkboardFreeformMode",
    "CardXPos", "CardYPos", "CardBkImgName",
};

QString insertDocRowSql() {
  QStringList names, marks;
  for (const char* c : cDocRowColumns) names << QString::fromLatin1(c), marks << QStringLiteral("?");
  names << QStringLiteral("DocId");
  marks << QStringLiteral("?");
  return QStringLiteral("insert into Docs (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
         marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString updateDocRowSql() {
  QStringList sets;
  for (const char* c : cDocRowColumns) sets << QString::fromLatin1(c) + QStringLiteral("=?");
  return QStringLiteral("update Docs set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where DocId=?");
}

double julian(TDateTime aValue) { return DateTimeToJulianDate(aValue); }
TDateTime fromJulian(double aValue) { return TZuDateTimeUtils::SafeJulianDateToDateTime(0, aValue); }

[[noreturn]] void raiseDocIdIsNull() { throw Exception(QStringLiteral("DocId is null(-1)")); }

const char* const cReadChildDocsSql =
    "select Docs.DocId,DocType,Expanded,Docs.Status,StartDate,EndDate,PublishedDate,CreatedTime,ModifiedTime,"
    "ImportedTime,IncludedInOutput,PageBreakBefore,LineBreakBeforeCard,WordCount,TargetWordCount,CharCount,"
    "TargetCharCount,PageCount,TargetPageCount,Bytes,DocLastTopLine,DocLastSelectionStart,DocLastSelectionEnd,"
    "DocLastZoom,Title,Ext,Author,Synopsis,Notes,InternalDocVer,ParagraphCount,LineCount,Docs.Label,ImportedFrom,"
    "FileContentModifiedTime,MetaData,BreakBefore,CorkboardFreeformMode,CardXPos,CardYPos,CardBkImgName from Docs "
    "inner join DocsFTS on Docs.DocId=DocsFTS.RowID where Docs.ParentId=? order by Idx";

// Fills a node from a row of cReadChildDocsSql (PageBreakBefore, column 11,
// is superseded by BreakBefore and not read).
void fillDoc(TQnDoc& d, const TSqlDbStatement& r) {
  auto b = [&](int col) { return r.ColumnInt(col) != 0; };
  auto i = [&](int col) { return qint32(r.ColumnInt(col)); };
  auto t = [&](int col) { return fromJulian(r.ColumnDouble(col)); };
  d.SetDocId(r.ColumnInt(0));
  d.SetDocType(QnDocTypeFromOrdinal(i(1)));
  d.SetExpanded(b(2));
  d.SetStatusId(i(3));
  d.SetStartDate(t(4));
  d.SetEndDate(t(5));
  d.SetPublishedDate(t(6));
  d.SetCreatedTime(t(7));
  d.SetModifiedTime(t(8));
  d.SetImportedTime(t(9));
  d.SetIncludedInOutput(b(10));
  d.SetLineBreakBeforeCard(b(12));
  d.SetWordCount(i(13));
  d.SetTargetWordCount(i(14));
  d.SetCharCount(i(15));
  d.SetTargetCharCount(i(16));
  d.SetPageCount(i(17));
  d.SetTargetPageCount(i(18));
  d.SetBytes(i(19));
  d.SetDocLastTopLine(i(20));
  d.SetDocLastSelectionStart(i(21));
  d.SetDocLastSelectionEnd(i(22));
  d.SetDocLastZoom(i(23));
  d.SetTitle(r.ColumnText(24));
  d.SetExt(r.ColumnText(25));
  d.SetAuthor(r.ColumnText(26));
  d.SetSynopsis(r.ColumnText(27));
  d.SetNotes(r.ColumnText(28));
  d.SetInternalDocVer(float(r.ColumnDouble(29)));
  d.SetParagraphCount(i(30));
  d.SetLineCount(i(31));
  d.SetLabelId(i(32));
  d.SetImportedFrom(r.ColumnText(33));
  // After ModifiedTime: a stored content time (not 0) becomes ModifiedTime.
  d.SetFileContentModifiedTime(t(34));
  d.SetDocMetaData(r.ColumnText(35));
  d.SetInsertBreakBefore(QnBreakTypeFromOrdinal(i(36)));
  d.SetCorkboardFreeformMode(b(37));
  d.SetCardXPos(r.ColumnNull(38) ? -1 : i(38));
  d.SetCardYPos(r.ColumnNull(39) ? -1 : i(39));
  d.SetCardBkImgName(r.ColumnText(40));
}

}  // namespace

// ---------------------------------------------------------------- rows

qint64 TDocsDb::parentIdFor(const TQnDoc* aDoc, qint64 aParentId) const {
  if (aDoc->Parent()) return aDoc->Parent()->DocId();
  if (aParentId == -1)
    throw Exception(QStringLiteral(
        "Param aParentId must be supplied to TDocsDb.SaveDocNoneTextProperties when aDoc.Parent is nil."));
  return aParentId;
}

TSqlValues TDocsDb::docRowValues(TQnDoc* aDoc, qint64 aParentId) const {
  if (aDoc->DocId() == -1) raiseDocIdIsNull();
  return {
      int(aDoc->DocType()), parentIdFor(aDoc, aParentId), aDoc->Idx(), aDoc->Expanded(), aDoc->StatusId(),
      julian(aDoc->StartDate()), julian(aDoc->EndDate()), julian(aDoc->PublishedDate()),
      julian(aDoc->CreatedTime()), julian(aDoc->ModifiedTime()), julian(aDoc->ImportedTime()),
      aDoc->IncludedInOutput(), 0, aDoc->LineBreakBeforeCard(), aDoc->WordCount(),
      // The node's own targets: a folder's derived totals stored as its
      // target would freeze them after the next load.
      aDoc->OwnTargetWordCount(), aDoc->CharCount(), aDoc->OwnTargetCharCount(), aDoc->PageCount(),
      aDoc->TargetPageCount(), aDoc->Bytes(), aDoc->DocLastTopLine(), aDoc->DocLastSelectionStart(),
      aDoc->DocLastSelectionEnd(), aDoc->DocLastZoom(), double(aDoc->InternalDocVer()), aDoc->ParagraphCount(),
      aDoc->LineCount(), aDoc->LabelId(), aDoc->ImportedFrom(), julian(aDoc->FileContentModifiedTime()),
      aDoc->DocMetaData(), int(aDoc->InsertBreakBefore()), aDoc->CorkboardFreeformMode(), aDoc->CardXPos(),
      aDoc->CardYPos(), aDoc->CardBkImgName(), aDoc->DocId()};
}

void TDocsDb::writeDocRow(TQnDoc* aDoc, qint64 aParentId, bool aInsert) {
  ExecChecked(FProps->MainConnection(), aInsert ? insertDocRowSql() : updateDocRowSql(),
              docRowValues(aDoc, aParentId));
}

bool TDocsDb::SaveDocNoneTextProperties(TQnDoc* aDoc, qint64 aParentId) {
  CheckConnected();
  if (DocIdExists(aDoc->DocId())) {
    writeDocRow(aDoc, aParentId, false);
  } else {
    // A node the file does not know yet gets both its rows, as a new
    // document does; a Docs row without its DocsFTS row would never load.
    WrapWithTransaction([&] {
      writeDocRow(aDoc, aParentId, true);
      SaveDocTextProperties(aDoc, true);
    });
  }
  return true;
}

bool TDocsDb::SaveChildrenNoneTextProperties(TQnDoc* aParentDoc, bool aRecursive) {
  CheckConnected();
  // A full save walks every node: the two statements are prepared once for
  // the whole walk instead of once per node.
  TSqlDbConnection& c = FProps->MainConnection();
  auto exists = c.Prepare(QStringLiteral("Select DocId from Docs where DocId = ?"));
  auto update = c.Prepare(updateDocRowSql());
  std::vector<TQnDoc*> pending;
  for (TQnDoc* child = aParentDoc->GetLastChild(); child; child = child->PrevSibling()) pending.push_back(child);
  while (!pending.empty()) {
    TQnDoc* doc = pending.back();
    pending.pop_back();
    exists->BindInt64(1, doc->DocId());
    const bool found = exists->Step();
    exists->Reset();
    if (found) {
      update->BindAll(docRowValues(doc, -1));
      update->StepCode();
      if (!IsLastStepOk(*update)) RaiseUnexpectedStepCode(*update, SqliteCode::Done);
    } else if (!SaveDocNoneTextProperties(doc, -1)) {
      return false;
    }
    if (aRecursive)
      for (TQnDoc* child = doc->GetLastChild(); child; child = child->PrevSibling()) pending.push_back(child);
  }
  return true;
}

bool TDocsDb::SaveDocTextProperties(TQnDoc* aDoc, bool aInsert) {
  CheckConnected();
  const qint64 id = aDoc->DocId();
  if (id == -1) raiseDocIdIsNull();
  TSqlDbConnection& c = FProps->MainConnection();
  const QString sql =
      aInsert ? QStringLiteral("insert into DocsFTS(Title, Ext, Author, Synopsis, Notes, rowid) values (?,?,?,?,?,?)")
              : QStringLiteral("update DocsFTS set Title=?, Ext=?, Author=?, Synopsis=?, Notes=? where (rowid=?) ");
  ExecChecked(c, sql, {aDoc->Title(), aDoc->Ext(), aDoc->Author(), aDoc->Synopsis(), aDoc->Notes(), id});
  ExecChecked(c,
              QStringLiteral("Update DocsFTS set Status = (select StatusName from Statuses  where StatusId = ? limit "
                             "1) where rowid = ?"),
              {aDoc->StatusId(), id});
  ExecChecked(c,
              QStringLiteral("Update DocsFTS set Label = (select LabelName from Labels  where LabelId = ? limit 1) "
                             "where rowid = ?"),
              {aDoc->LabelId(), id});
  return FullTextIndexContent(aDoc->Text(), -1, id);
}

void TDocsDb::SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict* aDocContentDict, bool aSaveChildren, TQnProject* aPrj,
                         qint64 aParentId) {
  CheckConnected();
  const bool isRoot = aDoc->IsRoot() || (aPrj && aDoc == aPrj->RootDoc());
  if (!isRoot) {
    if (aDoc->DocId() == -1) raiseDocIdIsNull();
    if (DocIdExists(aDoc->DocId()))
      throw Exception(Format(QStringLiteral("Document ID already exists: %d: %s"),
                             {aDoc->DocId(), aDoc->TitleAndExt()}));
    writeDocRow(aDoc, aParentId, true);
    SaveDocTextProperties(aDoc, true);
    if (aDocContentDict)
      if (QBuffer* content = aDocContentDict->TryGetValue(aDoc)) SaveDocContentFromStream(aDoc->DocId(), *content);
  }
  if (aSaveChildren)
    for (TQnDoc* child = aDoc->FirstChild(); child; child = child->NextSibling())
      SaveNewDoc(child, aDocContentDict, true, aPrj, -1);
}

bool TDocsDb::SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) {
  CheckConnected();
  const qint64 parentId = aParentDoc->DocId();
  for (TQnDoc* child = aParentDoc->FirstChild(); child; child = child->NextSibling()) {
    if (child->DocId() == -1) raiseDocIdIsNull();
    const qint32 idx = child->Idx();
    const bool expanded = child->Expanded();
    if (!ExecAnswered(FProps->MainConnection(),
                      QStringLiteral("update Docs set ParentId=?, Idx=?, Expanded=? where (DocId = ?) and "
                                     "(ParentId<>? or Idx<>? or Expanded<>?)"),
                      {parentId, idx, expanded, child->DocId(), parentId, idx, expanded}))
      throw Exception(Format(QStringLiteral("saveParentIdAndIndex failed! aChildDoc: %d: %s"),
                             {child->DocId(), child->TitleAndExt()}));
    if (aRecursive) SaveChildrenStructure(child, true);
  }
  return true;
}

// ---------------------------------------------------------------- reading the tree

void TDocsDb::noteDamage(const QString& aText) {
  const QString text = Format(QStringLiteral("Damaged project file %s: %s"), {GetDataBaseName(), aText});
  FLastReadDamage << text;
  if (auto log = TZuLogger::GlobalLogger()) log->Log(text, TZuLogLevel::Warning);
}

bool TDocsDb::ReadChildDocs(TQnDoc* aParentDoc, bool aRecursive) {
  CheckConnected();
  FLastReadDamage.clear();
  // Ids already in memory above the nodes read here: a row pointing back at
  // one of them would make the tree endless.
  std::unordered_set<qint64> visited;
  for (const TQnDoc* d = aParentDoc; d; d = d->Parent()) visited.insert(d->DocId());
  readChildLevel(aParentDoc, aRecursive, visited);
  return true;
}

void TDocsDb::readChildLevel(TQnDoc* aParentDoc, bool aRecursive, std::unordered_set<qint64>& aVisited) {
  auto rows = FProps->MainConnection().Prepare(QString::fromLatin1(cReadChildDocsSql));
  // Without recursion in C++: a damaged file may hold very deep chains.
  std::vector<TQnDoc*> pending{aParentDoc};
  while (!pending.empty()) {
    TQnDoc* parent = pending.back();
    pending.pop_back();
    std::vector<TQnDoc*> level;
    rows->BindInt64(1, parent->DocId());
    while (rows->Step()) {
      const qint64 id = rows->ColumnInt(0);
      // Real ids start at 2 (1 is the seed of AllocatedDocIds, -1 the root).
      if (id <= 1) {
        noteDamage(Format(QStringLiteral("a document row has the id %d; it was skipped"), {id}));
        continue;
      }
      if (!aVisited.insert(id).second) {
        noteDamage(Format(QStringLiteral("document %d is reached twice (under %d); it was skipped"),
                          {id, parent->DocId()}));
        continue;
      }
      const qint64 type = rows->ColumnInt(1);
      if (type < 0 || type >= QnDocTypeCount) {
        noteDamage(Format(QStringLiteral("document %d has the unknown type %d; it was skipped"), {id, type}));
        continue;
      }
      auto doc = std::make_unique<TQnDoc>(aParentDoc->RootDoc());
      fillDoc(*doc, *rows);
      parent->AddChild(doc.get(), parent->GetLastChild());
      level.push_back(doc.release());
    }
    if (aRecursive)
      for (auto it = level.rbegin(); it != level.rend(); ++it) pending.push_back(*it);
  }
}

// ---------------------------------------------------------------- deleting

bool TDocsDb::DeleteDoc(qint64 aDocId, bool aDeleteChildrenOnly) {
  CheckConnected();
  // One recursive query over the tree, the root id bound; UNION (not UNION
  // ALL) drops ids met again, so a damaged loop ends. Docs is cleared last,
  // as the query walks it.
  const QString ids = QStringLiteral(
      "(with recursive Tree(Id) as (select ? union select Docs.DocId from Docs inner join Tree on Docs.ParentId = "
      "Tree.Id) select Id from Tree where (? = 0) or (Id <> ?))");
  const TSqlValues values = {aDocId, aDeleteChildrenOnly ? 1 : 0, aDocId};
  const char* const statements[] = {
      "Delete from ContentFts where RowId in (select ContentId from DocFtsIds where DocId in %1)",
      "Delete from DocFtsIds where DocId in %1",
      "Delete from Refs where DocId in %1",
      "Delete from DocTags where DocId in %1",
      "Delete from DocsFTS where rowid in %1",
      "Delete from Docs where DocId in %1",
  };
  WrapWithTransaction([&] {
    for (const char* sql : statements) ExecChecked(FProps->MainConnection(), QString::fromLatin1(sql).arg(ids), values);
  });
  return true;
}

// ---------------------------------------------------------------- single values

bool TDocsDb::DocIdExists(qint64 aDocId) {
  return RowExists(Connection(), QStringLiteral("Select DocId from Docs where DocId = ?"), {aDocId});
}

bool TDocsDb::SaveDocTitle(TQnDoc* aDoc) {
  return ExecAnswered(Connection(), QStringLiteral("update DocsFTS set Title=? where (DocId=?) and (Title<>?)"),
                      {aDoc->Title(), aDoc->DocId(), aDoc->Title()});
}

bool TDocsDb::SaveDocNotes(TQnDoc* aDoc) {
  return ExecAnswered(Connection(), QStringLiteral("update DocsFTS set Notes=? where (DocId=?) and (Notes<>?)"),
                      {aDoc->Notes(), aDoc->DocId(), aDoc->Notes()});
}

bool TDocsDb::SaveDocSynopsis(TQnDoc* aDoc) {
  return ExecAnswered(Connection(),
                      QStringLiteral("update DocsFTS set Synopsis=? where (DocId=?) and (Synopsis<>?)"),
                      {aDoc->Synopsis(), aDoc->DocId(), aDoc->Synopsis()});
}

bool TDocsDb::SaveDocTargetCharCount(TQnDoc* aDoc) {
  return ExecAnswered(Connection(),
                      QStringLiteral("update Docs set TargetCharCount=? where (DocId=?) and (TargetCharCount<>?)"),
                      {aDoc->OwnTargetCharCount(), aDoc->DocId(), aDoc->OwnTargetCharCount()});
}

bool TDocsDb::SaveDocTargetWordCount(TQnDoc* aDoc) {
  return ExecAnswered(Connection(),
                      QStringLiteral("update Docs set TargetWordCount=? where (DocId=?) and (TargetWordCount<>?)"),
                      {aDoc->OwnTargetWordCount(), aDoc->DocId(), aDoc->OwnTargetWordCount()});
}

bool TDocsDb::SaveDocCursorSelectionPositionToDb(TQnDoc* aDoc) {
  return ExecAnswered(Connection(),
                      QStringLiteral("update Docs set DocLastTopLine=?, DocLastSelectionStart=?, "
                                     "DocLastSelectionEnd=?, DocLastZoom=? where DocId=?"),
                      {aDoc->DocLastTopLine(), aDoc->DocLastSelectionStart(), aDoc->DocLastSelectionEnd(),
                       aDoc->DocLastZoom(), aDoc->DocId()});
}

// ---------------------------------------------------------------- project row

bool TDocsDb::SaveProjectPropertiesExceptDocs(TQnProject* aProject) {
  CheckConnected();
  // Both statements or neither: a failure between them would leave a file
  // without its project row.
  WrapWithTransaction([&] {
    TSqlDbConnection& c = FProps->MainConnection();
    ExecChecked(c, QStringLiteral("delete from Project"));
    auto idOf = [](const TQnDoc* d) { return d ? d->DocId() : qint64(-1); };
    ExecChecked(
        c,
        QStringLiteral("replace into Project(ProjectTitle, ProjectNotes, Created, Modified, LastClosedTime,Deadline, "
                       "LastTopMostDoc, LastSelectedDoc, LastActiveTab, IsOpened, PrjMetaData)values(?,?,?,?,?,?,?,?,?,"
                       "?,?)"),
        {aProject->Title(), aProject->Notes(), julian(aProject->CreatedTime()), julian(aProject->ModifiedTime()),
         julian(aProject->LastClosedTime()), julian(aProject->Deadline()), idOf(aProject->LastTopMostDoc()),
         idOf(aProject->LastSelectedDoc()), int(aProject->LastActiveTab()), 0, aProject->PrjMetaData()});
  });
  return true;
}

bool TDocsDb::LoadProjectProperties(TQnProject* aProject) {
  auto r = Connection().Prepare(QStringLiteral(
      "Select ProjectTitle, ProjectNotes, Created, Modified, Deadline, LastTopMostDoc, LastSelectedDoc, "
      "LastActiveTab, PrjMetaData from Project"));
  if (!r->Step()) throw Exception(QStringLiteral("Error: Table \"Project\" is empty in the database!"));
  auto docById = [&](qint64 aId) { return aId <= 1 ? nullptr : aProject->RootDoc()->FindChildById(aId, true); };
  aProject->SetTitle(r->ColumnText(0));
  aProject->SetNotes(r->ColumnText(1));
  aProject->SetCreatedTime(fromJulian(r->ColumnDouble(2)));
  aProject->SetModifiedTime(fromJulian(r->ColumnDouble(3)));
  aProject->SetDeadline(fromJulian(r->ColumnDouble(4)));
  aProject->SetLastTopMostDoc(docById(r->ColumnInt(5)));
  aProject->SetLastSelectedDoc(docById(r->ColumnInt(6)));
  aProject->SetLastActiveTab(quint16(r->ColumnInt(7)));
  aProject->SetPrjMetaData(r->ColumnText(8));
  return true;
}
