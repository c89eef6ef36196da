// TDocsDb: tags, statuses and labels, and the texts DocsFTS keeps of them
// (the status name, the label name and the tag names of each document).
// Of the recent-project info only the declaration exists so far.
#include "DocsDbU.h"

#include "DocsDbSqlU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <vector>

namespace {

// The documents carrying a tag (read before any of them is changed).
std::vector<qint64> docsWithTag(TSqlDbConnection& c, qint32 aTagId) {
  auto stmt = c.Prepare(QStringLiteral("select distinct DocId from DocTags where Tagid=?"));
  stmt->BindInt64(1, aTagId);
  std::vector<qint64> ids;
  while (stmt->Step()) ids.push_back(stmt->ColumnInt(0));
  return ids;
}

}  // namespace

// ---------------------------------------------------------------- tags

QString TDocsDb::ReadDocTagNames(qint64 aDocId, const QString& aSeparator) {
  // In the document's tag order, each tag once (older files may hold a tag
  // twice for one document).
  auto stmt = Connection().Prepare(QStringLiteral(
      "select group_concat(TagName, ?) from (select TagName from Tags inner join DocTags on Tags.TagId=DocTags.TagId "
      "where DocId=? group by Tags.TagId order by min(DocTags.Idx), Tags.TagId)"));
  stmt->BindAll({aSeparator, aDocId});
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

bool TDocsDb::refreshTagText(qint64 aDocId) {
  const QString names = ReadDocTagNames(aDocId, QStringLiteral(","));
  return ExecAnswered(FProps->MainConnection(),
                      QStringLiteral("Update DocsFTS set Tag=? where (rowid=?) and ((Tag is null) or (Tag<>?))"),
                      {names, aDocId, names});
}

qint32 TDocsDb::AddTagToProject(const TQnTag& aTag) {
  CheckConnected();
  const qint64 id = aTag.TagId == -1 ? GetNextIdFromDb(*FProps, QStringLiteral("Tags"), QStringLiteral("TagId"))
                                     : aTag.TagId;
  if (!ExecAnswered(FProps->MainConnection(), QStringLiteral("insert into Tags(TagId, TagName) values (?, ?)"),
                    {id, aTag.TagName}))
    return -1;
  return qint32(id);
}

bool TDocsDb::UpdateTag(const TQnTag& aTag) {
  CheckConnected();
  if (!ExecAnswered(FProps->MainConnection(),
                    QStringLiteral("update Tags set TagName=? where (TagId=?) and (TagName<>?)"),
                    {aTag.TagName, aTag.TagId, aTag.TagName}))
    return false;
  for (qint64 docId : docsWithTag(FProps->MainConnection(), aTag.TagId)) refreshTagText(docId);
  return true;
}

bool TDocsDb::DeleteTag(qint32 aTagId) {
  CheckConnected();
  TSqlDbConnection& c = FProps->MainConnection();
  const std::vector<qint64> docs = docsWithTag(c, aTagId);
  ExecAnswered(c, QStringLiteral("delete from Tags where TagId=?"), {aTagId});
  // The documents' tag texts no longer list the tag.
  for (qint64 docId : docs) refreshTagText(docId);
  ExecAnswered(c, QStringLiteral("delete from DocTags where Tagid=?"), {aTagId});
  return true;
}

bool TDocsDb::TagDoc(TQnDoc* aDoc, qint32 aTagId) {
  CheckConnected();
  TSqlDbConnection& c = FProps->MainConnection();
  const qint64 docId = aDoc->DocId();
  // DocTags has no unique key: tagging twice must not add a second row.
  if (RowExists(c, QStringLiteral("select 1 from DocTags where DocId=? and TagId=?"), {docId, aTagId}))
    return refreshTagText(docId);
  const qint64 idx = GetNextIdFromDb(*FProps, QStringLiteral("DocTags"), QStringLiteral("Idx"),
                                     QStringLiteral("DocId=?"), {docId});
  if (!ExecAnswered(c, QStringLiteral("replace into DocTags(DocId, TagId, Idx) values (?,?,?)"), {docId, aTagId, idx}))
    return false;
  return refreshTagText(docId);
}

bool TDocsDb::UnTagDoc(TQnDoc* aDoc, qint32 aTagId) {
  CheckConnected();
  if (!ExecAnswered(FProps->MainConnection(), QStringLiteral("delete from DocTags where (DocId=?) and (TagId=?)"),
                    {aDoc->DocId(), aTagId}))
    return false;
  return refreshTagText(aDoc->DocId());
}

bool TDocsDb::ReadDocTags(TQnDoc* aDoc) {
  auto stmt = Connection().Prepare(QStringLiteral(
      "select Tags.TagId, TagName from Tags inner join DocTags on Tags.TagId=DocTags.TagId where DocId=? order by "
      "DocTags.Idx"));
  stmt->BindInt64(1, aDoc->DocId());
  TQnTagArray tags;
  while (stmt->Step()) tags.append(TQnTag{qint32(stmt->ColumnInt(0)), stmt->ColumnText(1), 0});
  aDoc->SetTags(tags);
  return true;
}

bool TDocsDb::ReadProjectTags(TQnTagArray& aTagArray) {
  aTagArray.clear();
  auto stmt = Connection().Prepare(QStringLiteral("select TagId, TagName from Tags order by TagId"));
  while (stmt->Step()) {
    const qint32 id = qint32(stmt->ColumnInt(0));
    const qint64 docs = GetRecordCountFromDb(*FProps, QStringLiteral("DocTags"), QStringLiteral("TagId=?"), {id});
    aTagArray.append(TQnTag{id, stmt->ColumnText(1), qint32(docs)});
  }
  return true;
}

// ---------------------------------------------------------------- statuses and labels

bool TDocsDb::AddStatus(const TQnDocStatus& aStatus) {
  return ExecAnswered(Connection(), QStringLiteral("replace into Statuses(StatusId,Statusname) values (?,?)"),
                      {aStatus.StatusId, aStatus.StatusName});
}

bool TDocsDb::AddStatusList(const TQnDocStatusList& aList) {
  for (const auto& status : aList)
    if (!AddStatus(*status)) return false;
  return true;
}

bool TDocsDb::AddLabel(const TQnDocLabel& aLabel) {
  return ExecAnswered(Connection(), QStringLiteral("replace into Labels(LabelId,LabelName) values (?,?)"),
                      {aLabel.LabelId, aLabel.LabelName});
}

bool TDocsDb::AddLabelList(const TQnDocLabelList& aList) {
  for (const auto& label : aList)
    if (!AddLabel(*label)) return false;
  return true;
}

bool TDocsDb::ReadStatusList(TQnDocStatusList& aList) {
  auto stmt = Connection().Prepare(QStringLiteral("select StatusId, StatusName from Statuses order by StatusId"));
  while (stmt->Step()) aList.Add(new TQnDocStatus(qint32(stmt->ColumnInt(0)), stmt->ColumnText(1)));
  return true;
}

bool TDocsDb::ReadLabelList(TQnDocLabelList& aList) {
  auto stmt = Connection().Prepare(QStringLiteral("select LabelId, LabelName from Labels order by LabelId"));
  while (stmt->Step()) aList.Add(new TQnDocLabel(qint32(stmt->ColumnInt(0)), stmt->ColumnText(1)));
  return true;
}

bool TDocsDb::UpdateStatus(const TQnDocStatus& aStatus) {
  TSqlDbConnection& c = Connection();
  const QString& name = aStatus.StatusName;
  if (!ExecAnswered(c,
                    QStringLiteral("update Statuses set Statusname=? where (StatusId=?) and ((Statusname<>?) or "
                                   "(Statusname is null))"),
                    {name, aStatus.StatusId, name}))
    return false;
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Status=? where (rowid in (select distinct DocId from Docs "
                                     "where Status=?)) and ((Status is null) or (Status<>?))"),
                      {name, aStatus.StatusId, name});
}

bool TDocsDb::UpdateLabel(const TQnDocLabel& aLabel) {
  TSqlDbConnection& c = Connection();
  const QString& name = aLabel.LabelName;
  if (!ExecAnswered(
          c, QStringLiteral("update Labels set Labelname=? where (LabelId=?) and ((Labelname<>?) or (Labelname is null))"),
          {name, aLabel.LabelId, name}))
    return false;
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Label=? where ((Label is null) or (Label<>?)) and (rowid in "
                                     "(select distinct DocId from Docs where Label=?))"),
                      {name, name, aLabel.LabelId});
}

bool TDocsDb::refreshStatusText(qint64 aDocId, qint32 aStatusId, bool aRaise) {
  const QString sql = QStringLiteral(
      "Update DocsFTS set Status = (select StatusName from Statuses  where StatusId = ? limit 1) where rowid = ?");
  if (aRaise) return ExecChecked(FProps->MainConnection(), sql, {aStatusId, aDocId}) >= 0;
  return ExecAnswered(FProps->MainConnection(), sql, {aStatusId, aDocId});
}

bool TDocsDb::refreshLabelText(qint64 aDocId, qint32 aLabelId, bool aRaise) {
  const QString sql = QStringLiteral(
      "Update DocsFTS set Label = (select LabelName from Labels  where LabelId = ? limit 1) where rowid = ?");
  if (aRaise) return ExecChecked(FProps->MainConnection(), sql, {aLabelId, aDocId}) >= 0;
  return ExecAnswered(FProps->MainConnection(), sql, {aLabelId, aDocId});
}

bool TDocsDb::UpdateDocStatus(TQnDoc* aDoc, qint32 aStatusId) {
  ExecChecked(Connection(), QStringLiteral("update Docs set Status=? where (DocId=?) and (Status<>?)"),
              {aStatusId, aDoc->DocId(), aStatusId});
  return refreshStatusText(aDoc->DocId(), aStatusId);
}

bool TDocsDb::UpdateDocLabel(TQnDoc* aDoc, qint32 aLabelId) {
  ExecChecked(Connection(), QStringLiteral("update Docs set Label=? where (DocId=?) and (Label<>?)"),
              {aLabelId, aDoc->DocId(), aLabelId});
  return refreshLabelText(aDoc->DocId(), aLabelId);
}

std::shared_ptr<TQnProjectInfo> TDocsDb::ReadProjectInfo(const QString&) {
  // The recent-project record belongs to the per-user data, which is not
  // built yet; failing loudly beats an empty answer.
  throw ENotImplemented(QStringLiteral("TDocsDb.ReadProjectInfo is not implemented yet"));
}
