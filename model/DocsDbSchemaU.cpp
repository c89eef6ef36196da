/*
 * Keeps the SQL of a project file as text and runs it statement by statement on the main
 * connection. A new file gets the whole list from NewFileStatements. An older one goes through
 * Upgrade, which first adds what a look at the file shows to be missing and then runs the steps
 * chosen by user_version. Both paths share the constants for whole tables, so a table added later
 * matches one in a new file. Added columns have their own alter texts, which must be kept in step
 * with the create statements by hand.
 */
#include "DocsDbSchemaU.h"

#include "DocsDbFtsU.h"
#include "DocsDbSqlU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <QHash>
#include <QSet>

namespace {

const char* const cProjectDdl =
    "CREATE TABLE [Project] ([ProjectId] INTEGER NOT NULL PRIMARY KEY, [ProjectTitle] TEXT NOT NULL, "
    "[ProjectNotes] TEXT NOT NULL DEFAULT '', [Created] REAL NOT NULL, [Modified] REAL NOT NULL, "
    "[LastClosedTime] REAL NOT NULL, [Deadline] REAL NOT NULL DEFAULT 0, [LastTopMostDoc] INTEGER NOT NULL, "
    "[LastSelectedDoc] INTEGER NOT NULL, [IsOpened] INTEGER NOT NULL, [LastActiveTab] INTEGER, "
    "[DbStructVerNo] INTEGER, [PrjMetaData] TEXT);";

// AUTOINCREMENT keeps SQLite from giving the id of a deleted document to a new one. The last six
// columns stand in the same order as in cAddedColumns, so a file that lacked all six ends up with
// the same column order as a new one.
const char* const cDocsDdl =
    "CREATE TABLE [Docs] ([DocId] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [DocType] INTEGER NOT NULL DEFAULT 0, "
    "[ParentId] INTEGER NOT NULL, [Idx] INTEGER NOT NULL, [Expanded] INTEGER NOT NULL, [Status] INTEGER NOT NULL, "
    "[Label] INTEGER NOT NULL, [StartDate] REAL NOT NULL, [EndDate] REAL NOT NULL DEFAULT 0, [Content] BLOB, "
    "[PublishedDate] REAL NOT NULL, [CreatedTime] REAL NOT NULL DEFAULT 0, [ModifiedTime] REAL NOT NULL DEFAULT 0, "
    "[FileContentModifiedTime] REAL NOT NULL DEFAULT 0, [ImportedTime] REAL NOT NULL, "
    "[IncludedInOutput] INTEGER NOT NULL DEFAULT 1, [PageBreakBefore] INTEGER NOT NULL DEFAULT 0, "
    "[LineBreakBeforeCard] INTEGER NOT NULL DEFAULT 0, [WordCount] INTEGER NOT NULL DEFAULT 0, "
    "[TargetWordCount] INTEGER NOT NULL DEFAULT 0, [CharCount] INTEGER NOT NULL, "
    "[TargetCharCount] INTEGER NOT NULL DEFAULT 0, [PageCount] INTEGER NOT NULL, [TargetPageCount] INTEGER NOT NULL, "
    "[Bytes] INTEGER NOT NULL, [ParagraphCount] INTEGER NOT NULL DEFAULT 0, [LineCount] INTEGER NOT NULL DEFAULT 0, "
    "[DocLastTopLine] INTEGER NOT NULL, [DocLastSelectionStart] INTEGER NOT NULL DEFAULT 0, "
    "[DocLastSelectionEnd] INTEGER NOT NULL DEFAULT 0, [DocLastZoom] INTEGER NOT NULL DEFAULT 100, "
    "[InternalDocVer] TEXT, [ImportedFrom] TEXT NOT NULL DEFAULT '', [MetaData] TEXT, [BreakBefore] INTEGER, "
    "[CorkboardFreeformMode] INTEGER, [CardXPos] INTEGER DEFAULT (-1), [CardYPos] INTEGER DEFAULT (-1), "
    "[CardBkImgName] TEXT);";

// Used for new files and by rebuildDocsFts, whose copy statement names these nine columns; a
// change here has to be made there too.
const char* const cDocsFtsDdl =
    "CREATE VIRTUAL TABLE [DocsFTS] USING fts4 (Title,Ext,Text,Author,Synopsis,Notes,Status, Label,Tag, "
    "TOKENIZE simple);";

const char* const cContentFtsDdl = "CREATE VIRTUAL TABLE [ContentFts] USING fts4 (Content, TOKENIZE simple);";

// Links documents to rows of ContentFts, whose rowid is the ContentId; the content search joins on
// it. SQLite treats NULLs as distinct in a unique index, so the last index stops repeated triples
// only where PageNum is set.
const char* const cDocFtsIdsDdl[] = {
    "CREATE TABLE [DocFtsIds] ([DocId] INTEGER NOT NULL, [ContentId] INTEGER NOT NULL, [PageNum] INTEGER);",
    "CREATE INDEX [idx_FtsDocIds_DocId] ON [DocFtsIds] ([DocId]);",
    "CREATE INDEX [idx_FtsDocIds_ContentId] ON [DocFtsIds] ([ContentId]);",
    "CREATE INDEX [idx_FtsDocIds_PageNum] ON [DocFtsIds] ([PageNum]);",
    "CREATE UNIQUE INDEX [idx_FtsDocIds_AkkFields] ON [DocFtsIds] ([DocId], [ContentId], [PageNum]);",
};

const char* const cProjectOptionsDdl =
    "CREATE TABLE [ProjectOptions] ([OptionKey] TEXT NOT NULL, [OptionValue] TEXT, "
    "CONSTRAINT [sqlite_autoindex_ProjectOptions_1] PRIMARY KEY ([OptionKey]));";

// The insert reads Docs, so that table must exist first. In an older file whose highest DocId is
// 57, the single seed row gets ID 57.
const char* const cAllocatedDocIdsDdl[] = {
    "CREATE TABLE [AllocatedDocIds] ([ID] INTEGER NOT NULL PRIMARY KEY ON CONFLICT FAIL, [Notes] TEXT);",
    // In a new file Docs is empty: the NULL key becomes 1.
    "insert into AllocatedDocIds (iD) select distinct max(DocId) from Docs limit 1",
};

// The tables between DocsFTS and FormatVer, with their indexes.
const char* const cOtherTablesDdl[] = {
    "CREATE TABLE [Refs] ([RefId] INTEGER NOT NULL PRIMARY KEY, [DocId] INTEGER NOT NULL, "
    "[RefType] INTEGER NOT NULL, [RefName] TEXT NOT NULL, [RefUrl] TEXT NOT NULL);",
    "CREATE INDEX [idx_Refs_DocId] ON [Refs] ([DocId]);",
    "CREATE TABLE [DocTags] ([DocId] INTEGER NOT NULL, [TagId] INTEGER NOT NULL, [Idx] INTEGER NOT NULL);",
    "CREATE INDEX [idx_DocTags_DocId] ON [DocTags] ([DocId]);",
    "CREATE INDEX [idx_DocTags_TagId] ON [DocTags] ([TagId]);",
    "CREATE TABLE [Tags] ([TagId] INTEGER NOT NULL PRIMARY KEY, [TagName] TEXT NOT NULL, "
    "[TagColor] INTEGER DEFAULT 0, [TagFontColor] INTEGER DEFAULT 0);",
    "CREATE TABLE [Statuses] ([StatusId] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [StatusName] TEXT NOT NULL, "
    "[LabelColor] INTEGER, [IconData] BLOB);",
    "CREATE TABLE [Labels] ([LabelId] INTEGER NOT NULL PRIMARY KEY, [LabelName] TEXT NOT NULL, "
    "[LabelColor] INTEGER, [IconData] BLOB);",
    "CREATE TABLE [Tabs] ([TabGroup] INTEGER NOT NULL DEFAULT -1, [TabIdx] INTEGER NOT NULL, "
    "[TabTypeName] TEXT NOT NULL);",
    "CREATE UNIQUE INDEX [idx_Tabs_Unique] ON [Tabs] ([TabGroup], [TabIdx]);",
    "CREATE TABLE [TabSettings] ([TabId] INTEGER NOT NULL, [SettingId] TEXT NOT NULL, [SettingValue] TEXT);",
    "CREATE UNIQUE INDEX [TabSettings_Unique] ON [TabSettings] ([TabId], [SettingId]);",
    "CREATE TABLE [FormatVer] ([Ver] INTEGER NOT NULL DEFAULT 1);",
};

const char* const cDocsIndexesDdl[] = {
    "CREATE INDEX [idx_Docs_ParentId] ON [Docs] ([ParentId]);",
    "CREATE INDEX [idx_Docs_Status] ON [Docs] ([Status]);",
    "CREATE INDEX [idx_Docs_Label] ON [Docs] ([Label]);",
};

// N is deduced from the array itself, so a list can grow without a count to maintain.
template <size_t N>
void append(QStringList& aList, const char* const (&aStatements)[N]) {
  for (const char* s : aStatements) aList << QString::fromLatin1(s);
}

// Runs the statements in list order, since an index or an insert needs the table created before
// it.
void execAll(TSqlDbConnectionProperties& aDb, const QStringList& aStatements) {
  for (const QString& sql : aStatements) ExecChecked(aDb.MainConnection(), sql);
}

// A column the upgrade adds when a file lacks it, and what follows the add.
struct TAddedColumn {
  // Table is also the key under which addMissingColumns keeps the column names it has read, so all
  // entries of one table must spell it alike.
  const char* Table;
  const char* Column;
  const char* AlterSql;
  // Runs only in the upgrade that adds the column, so values stored later are not overwritten by
  // the next open.
  const char* FollowUpSql;  // may be null
};

// Existing rows read the default of an added column, -1 for the card positions, or NULL where
// there is none. That is why CorkboardFreeformMode is set to 0 afterwards, while BreakBefore stays
// NULL in rows without a page break.
const TAddedColumn cAddedColumns[] = {
    {"Docs", "MetaData", "alter table Docs add [MetaData] TEXT;", nullptr},
    // Older files only knew page breaks: a page break becomes break type 1.
    {"Docs", "BreakBefore", "alter table Docs add [BreakBefore] INTEGER;",
     "update Docs set BreakBefore=1 where PageBreakBefore=1"},
    {"Docs", "CorkboardFreeformMode", "alter table Docs add [CorkboardFreeformMode] INTEGER;",
     "update Docs set CorkboardFreeformMode=0"},
    {"Docs", "CardXPos", "alter table Docs add [CardXPos] INTEGER DEFAULT (-1);", nullptr},
    {"Docs", "CardYPos", "alter table Docs add [CardYPos] INTEGER DEFAULT (-1);", nullptr},
    {"Docs", "CardBkImgName", "alter table Docs add [CardBkImgName] TEXT;", nullptr},
    {"Project", "PrjMetaData", "alter table Project add [PrjMetaData] TEXT;", nullptr},
};

}  // namespace

QString TDocsDbSchema::DocsFtsDdl() { return QString::fromLatin1(cDocsFtsDdl); }

// The order carries dependencies: Docs comes before its indexes and before the AllocatedDocIds
// seed that selects from it, and FormatVer, the last of the other tables, before its row is
// inserted. user_version is not set here.
QStringList TDocsDbSchema::NewFileStatements() {
  QStringList all;
  all << QString::fromLatin1(cProjectDdl) << QString::fromLatin1(cDocsDdl);
  append(all, cDocsIndexesDdl);
  all << DocsFtsDdl();
  append(all, cOtherTablesDdl);
  all << QStringLiteral("insert into FormatVer(Ver) values(1)");
  all << QString::fromLatin1(cProjectOptionsDdl);
  append(all, cAllocatedDocIdsDdl);
  all << QString::fromLatin1(cContentFtsDdl);
  append(all, cDocFtsIdsDdl);
  return all;
}

void TDocsDbSchema::CreateAll(TSqlDbConnectionProperties& aDb) { execAll(aDb, NewFileStatements()); }

// The checks for missing tables and columns run whatever the generation is; only the later steps
// depend on it. Generation 0 gets both the DocsFTS rebuild and the content index, 1 to 3 only the
// index. The rebuild goes first because the index is filled from DocsFTS.
void TDocsDbSchema::Upgrade(TSqlDbConnectionProperties& aDb) {
  addMissingTables(aDb);
  addMissingColumns(aDb);
  TSqlDbConnection& c = aDb.MainConnection();
  const qint32 generation = qint32(c.UserVersion());
  // A file with a higher number than this code knows also returns here and keeps its number.
  if (generation >= cCurrentGeneration) return;
  if (generation == 0) rebuildDocsFts(aDb);
  if (generation <= 3) buildContentIndex(aDb);
  // Written last, so the number is raised only once the steps it stands for have run.
  c.SetUserVersion(cCurrentGeneration);
}

// The create statements have no "if not exists", so each table is looked up first. The lookup also
// keeps AllocatedDocIds from being seeded a second time.
void TDocsDbSchema::addMissingTables(TSqlDbConnectionProperties& aDb) {
  if (!TableExistsInDb(aDb, QStringLiteral("ProjectOptions")))
    execAll(aDb, {QString::fromLatin1(cProjectOptionsDdl)});
  if (!TableExistsInDb(aDb, QStringLiteral("AllocatedDocIds"))) {
    QStringList ddl;
    append(ddl, cAllocatedDocIdsDdl);
    execAll(aDb, ddl);
  }
}

void TDocsDbSchema::addMissingColumns(TSqlDbConnectionProperties& aDb) {
  // Each table's columns are read once: an open runs this every time.
  QHash<QString, QSet<QString>> columnsOf;
  // The cached name set is not updated after an add, which is enough as long as no column is
  // listed twice.
  for (const TAddedColumn& col : cAddedColumns) {
    const QString table = QString::fromLatin1(col.Table);
    auto found = columnsOf.find(table);
    if (found == columnsOf.end()) found = columnsOf.insert(table, TableFieldNamesUpper(aDb, table));
    // SQLite ignores case in column names, so both sides are compared in upper case.
    if (found->contains(QString::fromLatin1(col.Column).toUpper())) continue;
    ExecChecked(aDb.MainConnection(), QString::fromLatin1(col.AlterSql));
    if (col.FollowUpSql) ExecChecked(aDb.MainConnection(), QString::fromLatin1(col.FollowUpSql));
  }
}

// Gives DocsFTS the current definition by renaming the old table, creating a new one and copying
// the rows. A leftover OldDocsFTS is dropped first because the rename would fail on it. RowId is
// copied explicitly: otherwise the rows would be numbered afresh, and buildContentIndex passes
// these ids on.
void TDocsDbSchema::rebuildDocsFts(TSqlDbConnectionProperties& aDb) {
  execAll(aDb, {
                   QStringLiteral("DROP TABLE IF EXISTS [OldDocsFTS];"),
                   QStringLiteral("ALTER TABLE [DocsFTS] RENAME TO [OldDocsFTS];"),
                   DocsFtsDdl(),
                   QStringLiteral("INSERT INTO DocsFTS (RowId, Title, Ext, Text, Author, Synopsis, Notes, Status, "
                                  "Label, Tag)\r\nSELECT RowId, Title, Ext, Text, Author, Synopsis, Notes, Status, "
                                  "Label, Tag FROM OldDocsFTS;"),
                   QStringLiteral("DROP TABLE IF EXISTS [OldDocsFTS];"),
               });
}

// The two tables are checked separately, so a file that has only one of them gets just the other.
void TDocsDbSchema::createContentIndexTables(TSqlDbConnectionProperties& aDb) {
  if (!TableExistsInDb(aDb, QStringLiteral("DocFtsIds"))) {
    QStringList ddl;
    append(ddl, cDocFtsIdsDdl);
    execAll(aDb, ddl);
  }
  if (!TableExistsInDb(aDb, QStringLiteral("ContentFts"))) execAll(aDb, {QString::fromLatin1(cContentFtsDdl)});
}

// Fills the content index from the text already held in DocsFTS. Only columns 0 (rowid) and 3
// (Text) of the select are used, so a change to its list must keep those positions.
void TDocsDbSchema::buildContentIndex(TSqlDbConnectionProperties& aDb) {
  createContentIndexTables(aDb);
  TSqlDbConnection& c = aDb.MainConnection();
  // Row by row: the index tables are written while DocsFTS is being read,
  // which SQLite allows on one connection for different tables.
  auto rows = c.Prepare(
      QStringLiteral("select distinct rowid, Title, Ext, [Text], Author, Synopsis, Notes from DocsFTS"));
  while (rows->Step()) TDocsDbContentIndex::IndexContent(c, rows->ColumnText(3), -1, rows->ColumnInt(0));
}
