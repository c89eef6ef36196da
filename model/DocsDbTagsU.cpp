// TDocsDb: tags, statuses and labels, and their texts in DocsFTS.
//
// DocTags has no unique key and older files may hold a (DocId, TagId) pair
// more than once; every read here treats such duplicates as one tag, and
// TagDoc never adds a second row for a pair.
#include "DocsDbU.h"

#include "DocsDbSqlU.h"
#include "DocsDbTagsU.h"
#include "QnDocLabelU.h"
#include "QnDocStatusU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <algorithm>

namespace {

// Separates the names in the Tag text of DocsFTS. With another separator the stored texts would
// differ from the computed ones until each document is refreshed.
const QString cComma = QStringLiteral(",");

}  // namespace

// Walks depth first and leaves the tags of aParent itself alone.
void QnRemoveTagFromTree(TQnDoc* aParent, qint32 aTagId) {
  for (TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) {
    TQnTagArray tags = d->Tags();
    // The change is made on a copy, and SetTags runs just for documents that carried the tag, so
    // the others are not touched.
    if (tags.removeIf([&](const TQnTag& t) { return t.TagId == aTagId; }) > 0) d->SetTags(tags);
    QnRemoveTagFromTree(d, aTagId);
  }
}

// ------------------------------------------------------------ tags

void TDocsDb::noteTagId(qint64 aTagId) { FHighestTagIdSeen = std::max(FHighestTagIdSeen, aTagId); }

// Rebuilds the whole text from the links in DocTags, so it must run after a link or a tag name has
// changed, not before. A row that already holds the text is not written again and still counts as
// success. The null test is needed because a comparison with null never matches in SQL.
bool TDocsDb::refreshDocTagText(qint64 aDocId) {
  const QString names = ReadDocTagNames(aDocId, cComma);
  return ExecAnswered(Connection(),
                      QStringLiteral("Update DocsFTS set Tag=? where (rowid=?) and ((Tag is null) or (Tag<>?))"),
                      {names, aDocId, names});
}

// A TagId of -1 asks for a new id; any other id is inserted as given. Returns the id stored, or -1
// when the insert fails.
qint32 TDocsDb::AddTagToProject(const TQnTag& aTag) {
  CheckConnected();
  qint64 id = aTag.TagId;
  if (id == -1) {
    // Never hand out again an id a document may still carry in memory
    // (a tag deleted in this session keeps its id retired).
    id = std::max(GetNextIdFromDb(*FProps, QStringLiteral("Tags"), QStringLiteral("TagId")), FHighestTagIdSeen + 1);
  }
  if (!ExecAnswered(Connection(), QStringLiteral("insert into Tags(TagId, TagName) values (?, ?)"),
                    {id, aTag.TagName}))
    return -1;
  noteTagId(id);
  return qint32(id);
}

// Documents hold a copy of the tag's name in DocsFTS, so a rename must reach each one that carries
// the tag. An unchanged name updates no row in Tags, but the texts are still refreshed.
bool TDocsDb::UpdateTag(const TQnTag& aTag) {
  CheckConnected();
  TSqlDbConnection& c = Connection();
  if (!ExecAnswered(c, QStringLiteral("update Tags set TagName=? where (TagId=?) and (TagName<>?)"),
                    {aTag.TagName, aTag.TagId, aTag.TagName}))
    return false;
  bool ok = true;
  // The refresh stands before "&& ok", so one failure does not keep the remaining documents from
  // being refreshed.
  for (qint64 docId : docIdsCarryingTag(aTag.TagId)) ok = refreshDocTagText(docId) && ok;
  return ok;
}

// Collects the ids before the caller writes, so no read on DocTags is under way while rows change.
std::vector<qint64> TDocsDb::docIdsCarryingTag(qint32 aTagId) {
  std::vector<qint64> ids;
  auto r = Connection().Prepare(QStringLiteral("select distinct DocId from DocTags where Tagid=?"));
  r->BindInt64(1, aTagId);
  while (r->Step()) ids.push_back(r->ColumnInt(0));
  return ids;
}

bool TDocsDb::DeleteTag(qint32 aTagId) {
  CheckConnected();
  // The links go first, so the refreshed texts no longer list the tag, and
  // all three steps land together or not at all.
  WrapWithTransaction([&] {
    TSqlDbConnection& c = Connection();
    // Must be read before the links are deleted; afterwards DocTags can no longer tell which
    // documents need a new text.
    const std::vector<qint64> docs = docIdsCarryingTag(aTagId);
    ExecChecked(c, QStringLiteral("delete from DocTags where Tagid=?"), {aTagId});
    ExecChecked(c, QStringLiteral("delete from Tags where TagId=?"), {aTagId});
    for (qint64 docId : docs) refreshDocTagText(docId);
  });
  // Keeps the id retired: if tag 7 was the highest and is deleted, the next new tag gets at least
  // 8, even when the table would offer 7 again.
  noteTagId(aTagId);
  return true;
}

// Writes the link and the search text; the tag list aDoc holds in memory is left to the caller. A
// document that already has the tag gets no new row, but its text is still refreshed.
bool TDocsDb::TagDoc(TQnDoc* aDoc, qint32 aTagId) {
  CheckConnected();
  const qint64 docId = aDoc->DocId();
  TSqlDbConnection& c = Connection();
  if (!RowExists(c, QStringLiteral("select 1 from DocTags where (DocId=?) and (TagId=?)"), {docId, aTagId})) {
    // Idx is taken among this document's own links and records the order of tagging, which the
    // reads sort by.
    const qint64 idx = GetNextIdFromDb(*FProps, QStringLiteral("DocTags"), QStringLiteral("Idx"),
                                       QStringLiteral("DocId=?"), {docId});
    if (!ExecAnswered(c, QStringLiteral("insert into DocTags(DocId, TagId, Idx) values (?,?,?)"),
                      {docId, aTagId, idx}))
      return false;
  }
  noteTagId(aTagId);
  return refreshDocTagText(docId);
}

// Deletes duplicate links of the pair as well. Removing a tag the document does not carry deletes
// nothing and is no failure.
bool TDocsDb::UnTagDoc(TQnDoc* aDoc, qint32 aTagId) {
  CheckConnected();
  if (!ExecAnswered(Connection(), QStringLiteral("delete from DocTags where (DocId=?) and (TagId=?)"),
                    {aDoc->DocId(), aTagId}))
    return false;
  return refreshDocTagText(aDoc->DocId());
}

QString TDocsDb::ReadDocTagNames(qint64 aDocId, const QString& aSeparator) {
  CheckConnected();
  // One name per tag, in the order the document was tagged.
  auto r = Connection().Prepare(QStringLiteral(
      "select group_concat(TagName, ?) from (select Tags.TagName from Tags inner join DocTags on "
      "Tags.TagId=DocTags.TagId where DocTags.DocId=? group by Tags.TagId order by min(DocTags.Idx), Tags.TagId)"));
  // The separator is bound first because its placeholder stands in the outer select, ahead of the
  // document id.
  r->BindAll({aSeparator, aDocId});
  // Without tags group_concat still returns one row, holding null, so a successful step alone does
  // not mean there are names.
  if (!r->Step() || r->ColumnNull(0)) return {};
  return r->ColumnText(0);
}

bool TDocsDb::ReadDocTags(TQnDoc* aDoc) {
  CheckConnected();
  TQnTagArray tags;
  // Grouping folds duplicate links into one tag, placed by its lowest Idx: links to tag 5 at Idx 1
  // and 3 and to tag 3 at Idx 2 give 5, then 3. A link whose tag has no row in Tags is dropped by
  // the join.
  auto r = Connection().Prepare(QStringLiteral(
      "select Tags.TagId, TagName from Tags inner join DocTags on Tags.TagId=DocTags.TagId where DocId=? "
      "group by Tags.TagId order by min(DocTags.Idx), Tags.TagId"));
  r->BindInt64(1, aDoc->DocId());
  while (r->Step()) {
    // The last field is the document count that ReadProjectTags fills; it is not counted here.
    tags.append(TQnTag{qint32(r->ColumnInt(0)), r->ColumnText(1), 0});
    noteTagId(tags.last().TagId);
  }
  aDoc->SetTags(tags);
  return true;
}

bool TDocsDb::ReadProjectTags(TQnTagArray& aTagArray) {
  CheckConnected();
  aTagArray.clear();
  // A document counts once per tag, also where an older file holds a
  // duplicate link.
  auto r = Connection().Prepare(QStringLiteral(
      "select TagId, TagName, (select count(distinct DocId) from DocTags where DocTags.TagId=Tags.TagId) "
      "from Tags order by TagId"));
  while (r->Step()) {
    aTagArray.append(TQnTag{qint32(r->ColumnInt(0)), r->ColumnText(1), qint32(r->ColumnInt(2))});
    // Ids read from the file also raise the mark that AddTagToProject numbers above.
    noteTagId(aTagArray.last().TagId);
  }
  return true;
}

// ------------------------------------------------------------ statuses and labels

bool TDocsDb::AddStatusList(const TQnDocStatusList& aList) {
  // Stops at the first failure; entries written before it stay unless the caller's transaction is
  // rolled back.
  for (const auto& s : aList)
    if (!AddStatus(*s)) return false;
  return true;
}

// Writes just the Statuses row; UpdateStatus is the one that also renews the texts in DocsFTS.
bool TDocsDb::AddStatus(const TQnDocStatus& aStatus) {
  return ExecAnswered(Connection(), QStringLiteral("replace into Statuses(StatusId,Statusname) values (?,?)"),
                      {aStatus.StatusId, aStatus.StatusName});
}

bool TDocsDb::AddLabelList(const TQnDocLabelList& aList) {
  for (const auto& l : aList)
    if (!AddLabel(*l)) return false;
  return true;
}

bool TDocsDb::AddLabel(const TQnDocLabel& aLabel) {
  return ExecAnswered(Connection(), QStringLiteral("replace into Labels(LabelId,LabelName) values (?,?)"),
                      {aLabel.LabelId, aLabel.LabelName});
}

bool TDocsDb::UpdateStatus(const TQnDocStatus& aStatus) {
  CheckConnected();
  TSqlDbConnection& c = Connection();
  const QString& name = aStatus.StatusName;
  if (!ExecAnswered(c,
                    QStringLiteral("update Statuses set Statusname=? where (StatusId=?) and ((Statusname<>?) or "
                                   "(Statusname is null))"),
                    {name, aStatus.StatusId, name}))
    return false;
  // Inside the subquery Status is the id in Docs, outside it is the name in DocsFTS. This runs
  // even when the name was already stored, so a differing text is brought in line too.
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Status=? where (rowid in (select distinct DocId from Docs "
                                     "where Status=?)) and ((Status is null) or (Status<>?))"),
                      {name, aStatus.StatusId, name});
}

bool TDocsDb::UpdateLabel(const TQnDocLabel& aLabel) {
  CheckConnected();
  TSqlDbConnection& c = Connection();
  const QString& name = aLabel.LabelName;
  if (!ExecAnswered(c,
                    QStringLiteral("update Labels set Labelname=? where (LabelId=?) and ((Labelname<>?) or "
                                   "(Labelname is null))"),
                    {name, aLabel.LabelId, name}))
    return false;
  // The text test comes before the subquery here, so the id is bound last, unlike in UpdateStatus.
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Label=? where ((Label is null) or (Label<>?)) and (rowid in "
                                     "(select distinct DocId from Docs where Label=?))"),
                      {name, name, aLabel.LabelId});
}

// Docs stores the status id and DocsFTS its name, so both rows are written.
bool TDocsDb::UpdateDocStatus(TQnDoc* aDoc, qint32 aStatusId) {
  CheckConnected();
  aDoc->ForgetStoredState();  // the row changes behind the stored values
  TSqlDbConnection& c = Connection();
  ExecAnswered(c, QStringLiteral("update Docs set Status=? where (DocId=?) and ((Status is null) or (Status<>?))"),
               {aStatusId, aDoc->DocId(), aStatusId});
  // The name is looked up by id; an id without a row in Statuses sets the text to null.
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Status = (select StatusName from Statuses  where StatusId = "
                                     "? limit 1) where rowid = ?"),
                      {aStatusId, aDoc->DocId()});
}

bool TDocsDb::UpdateDocLabel(TQnDoc* aDoc, qint32 aLabelId) {
  CheckConnected();
  aDoc->ForgetStoredState();  // the row changes behind the stored values
  TSqlDbConnection& c = Connection();
  ExecAnswered(c, QStringLiteral("update Docs set Label=? where (DocId=?) and ((Label is null) or (Label<>?))"),
               {aLabelId, aDoc->DocId(), aLabelId});
  return ExecAnswered(c,
                      QStringLiteral("Update DocsFTS set Label = (select LabelName from Labels  where LabelId = ? "
                                     "limit 1) where rowid = ?"),
                      {aLabelId, aDoc->DocId()});
}

// Adds to what aList already holds; unlike ReadProjectTags it does not clear first.
bool TDocsDb::ReadStatusList(TQnDocStatusList& aList) {
  CheckConnected();
  auto r = Connection().Prepare(QStringLiteral("select StatusId, StatusName from Statuses order by StatusId"));
  while (r->Step()) aList.Add(new TQnDocStatus(qint32(r->ColumnInt(0)), r->ColumnText(1)));
  return true;
}

bool TDocsDb::ReadLabelList(TQnDocLabelList& aList) {
  CheckConnected();
  auto r = Connection().Prepare(QStringLiteral("select LabelId, LabelName from Labels order by LabelId"));
  while (r->Step()) aList.Add(new TQnDocLabel(qint32(r->ColumnInt(0)), r->ColumnText(1)));
  return true;
}
