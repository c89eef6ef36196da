// TDocsDb: document rows (Docs and DocsFTS), the tree, deletion and the
// project row.
#include "DocsDbU.h"

#include "DocsDbFtsU.h"
#include "DocsDbRowU.h"
#include "DocsDbSqlU.h"
#include "QnDocU.h"
#include "QnProjectU.h"
#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuLogger.h"
#include "ZuMormotUtils.h"

#include <QBuffer>

#include <vector>

namespace {

double julian(TDateTime aValue) { return DateTimeToJulianDate(aValue); }
TDateTime fromJulian(double aValue) { return TZuDateTimeUtils::SafeJulianDateToDateTime(0, aValue); }

[[noreturn]] void raiseDocIdIsNull() { throw Exception(QStringLiteral("DocId is null(-1)")); }

}  // namespace

// ---------------------------------------------------------------- rows

qint64 TDocsDb::parentIdFor(const TQnDoc* aDoc, qint64 aParentId) const {
  if (aDoc->Parent()) return aDoc->Parent()->DocId();
  if (aParentId == -1)
    throw Exception(QStringLiteral(
        "Param aParentId must be supplied to TDocsDb.SaveDocNoneTextProperties when aDoc.Parent is nil."));
  return aParentId;
}

TDocsDbRow TDocsDb::rowOf(const TQnDoc* aDoc, qint64 aParentId) const {
  if (aDoc->DocId() == -1) raiseDocIdIsNull();
  return TDocsDbRow::Of(*aDoc, parentIdFor(aDoc, aParentId));
}

void TDocsDb::rememberRow(TQnDoc* aDoc, const TDocsDbRow& aRow) {
  const TSqlDbConnection& c = FProps->MainConnection();
  auto state = std::make_unique<TDocsDbStoredRow>();
  state->Row = aRow;
  state->DocId = aDoc->DocId();
  state->Connection = c.InstanceId();
  state->TransactionSerial = c.TransactionSerial();
  state->DeletionGeneration = FDeletionGeneration;
  aDoc->SetStoredState(std::move(state));
}

const TDocsDbStoredRow* TDocsDb::knownRow(const TQnDoc* aDoc) const {
  const auto* state = dynamic_cast<const TDocsDbStoredRow*>(aDoc->StoredState());
  if (!state || !FProps) return nullptr;
  const TSqlDbConnection& c = FProps->MainConnection();
  if (state->Connection != c.InstanceId() || state->DocId != aDoc->DocId() ||
      c.IsRolledBack(state->TransactionSerial))
    return nullptr;
  return state;
}

void TDocsDb::writeDocRow(TQnDoc* aDoc, qint64 aParentId, bool aInsert, const QByteArray* aContent) {
  const TDocsDbRow row = rowOf(aDoc, aParentId);
  TSqlDbConnection& c = FProps->MainConnection();
  if (aContent && aContent->size() > c.MaxValueLength()) raiseTooLarge(aContent->size(), c.MaxValueLength());
  auto stmt = c.Prepare(aContent  ? TDocsDbRow::InsertWithContentSql()
                        : aInsert ? TDocsDbRow::InsertSql()
                                  : TDocsDbRow::UpdateSql());
  row.Bind(*stmt);
  stmt->BindInt64(TDocsDbRow::cColumnCount + 1, aDoc->DocId());
  // Empty content is an empty blob, not NULL: the document has content.
  if (aContent)
    stmt->BindBlobRef(TDocsDbRow::cColumnCount + 2, aContent->isEmpty() ? "" : aContent->constData(), aContent->size());
  stmt->StepCode();
  // The whole row must fit SQLite's limit, not only the content.
  if (aContent && stmt->LastStepReturnedValue() == SqliteCode::TooBig)
    raiseTooLarge(aContent->size(), c.MaxValueLength());
  if (!IsLastStepOk(*stmt)) RaiseUnexpectedStepCode(*stmt, SqliteCode::Done);
  rememberRow(aDoc, row);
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
  // Only rows whose values differ from what the file is known to hold are
  // written: a save with nothing changed writes no row, and an unchanged
  // row's content (in the same row) is never read or rewritten. A node the
  // file holds no known row for is updated, or inserted when the update
  // finds no row.
  TSqlDbConnection& c = FProps->MainConnection();
  std::unique_ptr<TSqlDbStatement> update;
  std::vector<TQnDoc*> pending;
  for (TQnDoc* child = aParentDoc->GetLastChild(); child; child = child->PrevSibling()) pending.push_back(child);
  while (!pending.empty()) {
    TQnDoc* doc = pending.back();
    pending.pop_back();
    if (aRecursive)
      for (TQnDoc* child = doc->GetLastChild(); child; child = child->PrevSibling()) pending.push_back(child);
    const TDocsDbRow row = rowOf(doc, -1);
    const TDocsDbStoredRow* known = knownRow(doc);
    const bool current = known && known->DeletionGeneration == FDeletionGeneration;
    if (known && known->Row == row) {
      if (current) continue;
      // Rows were deleted since: a row still there needs nothing.
      if (DocIdExists(doc->DocId())) {
        rememberRow(doc, row);
        continue;
      }
    } else {
      if (!update) update = c.Prepare(TDocsDbRow::UpdateSql());
      row.Bind(*update);
      update->BindInt64(TDocsDbRow::cColumnCount + 1, doc->DocId());
      update->StepCode();
      if (!IsLastStepOk(*update)) RaiseUnexpectedStepCode(*update, SqliteCode::Done);
      if (c.Changes() > 0) {
        rememberRow(doc, row);
        continue;
      }
    }
    if (!SaveDocNoneTextProperties(doc, -1)) return false;
  }
  return true;
}

bool TDocsDb::SaveDocTextProperties(TQnDoc* aDoc, bool aInsert) {
  CheckConnected();
  const qint64 id = aDoc->DocId();
  if (id == -1) raiseDocIdIsNull();
  TSqlDbConnection& c = FProps->MainConnection();
  if (aInsert) {
    // One write of the new index row, status and label names included:
    // each write to the full-text table rewrites the row's index entries.
    ExecChecked(c,
                QStringLiteral("insert into DocsFTS(Title, Ext, Author, Synopsis, Notes, Status, Label, rowid) values "
                               "(?,?,?,?,?,(select StatusName from Statuses  where StatusId = ? limit 1),"
                               "(select LabelName from Labels  where LabelId = ? limit 1),?)"),
                {aDoc->Title(), aDoc->Ext(), aDoc->Author(), aDoc->Synopsis(), aDoc->Notes(), aDoc->StatusId(),
                 aDoc->LabelId(), id});
    return FullTextIndexContent(aDoc->Text(), -1, id);
  }
  ExecChecked(c, QStringLiteral("update DocsFTS set Title=?, Ext=?, Author=?, Synopsis=?, Notes=? where (rowid=?) "),
              {aDoc->Title(), aDoc->Ext(), aDoc->Author(), aDoc->Synopsis(), aDoc->Notes(), id});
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
    // Content in memory goes into the new row itself: one write of the row
    // instead of an insert and an update that rewrites it.
    QBuffer* content = aDocContentDict ? aDocContentDict->TryGetValue(aDoc) : nullptr;
    if (content) {
      const QByteArray bytes = content->data();  // shared, not copied
      if (content->isOpen()) content->seek(0);
      writeDocRow(aDoc, aParentId, true, &bytes);
    } else {
      writeDocRow(aDoc, aParentId, true);
    }
    SaveDocTextProperties(aDoc, true);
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
    int changed = 0;
    if (!ExecAnswered(FProps->MainConnection(),
                      QStringLiteral("update Docs set ParentId=?, Idx=?, Expanded=? where (DocId = ?) and "
                                     "(ParentId<>? or Idx<>? or Expanded<>?)"),
                      {parentId, idx, expanded, child->DocId(), parentId, idx, expanded}, &changed))
      throw Exception(Format(QStringLiteral("saveParentIdAndIndex failed! aChildDoc: %d: %s"),
                             {child->DocId(), child->TitleAndExt()}));
    // The row changed behind the stored values: the next full save writes it.
    if (changed > 0) child->ForgetStoredState();
    if (aRecursive) SaveChildrenStructure(child, true);
  }
  return true;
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
  // Rows known from before may be gone now: a full save checks that a row
  // is still there before it relies on what it knew of it.
  ++FDeletionGeneration;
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
  aDoc->ForgetStoredState();  // the row changes behind the stored values
  return ExecAnswered(Connection(),
                      QStringLiteral("update Docs set TargetCharCount=? where (DocId=?) and (TargetCharCount<>?)"),
                      {aDoc->OwnTargetCharCount(), aDoc->DocId(), aDoc->OwnTargetCharCount()});
}

bool TDocsDb::SaveDocTargetWordCount(TQnDoc* aDoc) {
  aDoc->ForgetStoredState();  // the row changes behind the stored values
  return ExecAnswered(Connection(),
                      QStringLiteral("update Docs set TargetWordCount=? where (DocId=?) and (TargetWordCount<>?)"),
                      {aDoc->OwnTargetWordCount(), aDoc->DocId(), aDoc->OwnTargetWordCount()});
}

bool TDocsDb::SaveDocCursorSelectionPositionToDb(TQnDoc* aDoc) {
  aDoc->ForgetStoredState();  // the row changes behind the stored values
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
