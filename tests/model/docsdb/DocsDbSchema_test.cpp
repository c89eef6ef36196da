// Creating, opening and upgrading project files.
#include "DocsDbSchemaU.h"
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <gtest/gtest.h>

#include <map>

using namespace docsdbtest;

namespace {

// "name TYPE notnull default pk" of every column, as PRAGMA table_info says.
QStringList columnsOf(TSqlDbConnection& c, const QString& table) {
  auto stmt = c.Prepare(QStringLiteral("select name, type, \"notnull\", dflt_value, pk from pragma_table_info(?)"));
  stmt->BindText(1, table);
  QStringList cols;
  // One string per row in table order, so comparing two lists also checks the order of the
  // columns. A missing default shows as "-", while a default shows as its SQL text: Deadline, not
  // null with default 0 and outside the primary key, reads "Deadline REAL 1 0 0", and an
  // empty-string default reads as two quotes.
  while (stmt->Step())
    cols << QStringList{stmt->ColumnText(0), stmt->ColumnText(1), stmt->ColumnText(2),
                        stmt->ColumnNull(3) ? QStringLiteral("-") : stmt->ColumnText(3), stmt->ColumnText(4)}
                .join(QLatin1Char(' '));
  return cols;
}

// "index(unique): columns" of every index made by a statement.
QStringList indexesOf(TSqlDbConnection& c, const QString& table) {
  auto list = c.Prepare(QStringLiteral("select name, \"unique\" from pragma_index_list(?) order by name"));
  list->BindText(1, table);
  QStringList out;
  while (list->Step()) {
    // seqno is the position of a column within the index key. An index on TabIdx,TabGroup would
    // therefore not pass for one on TabGroup,TabIdx.
    auto cols = c.Prepare(QStringLiteral("select name from pragma_index_info(?) order by seqno"));
    cols->BindText(1, list->ColumnText(0));
    QStringList names;
    while (cols->Step()) names << cols->ColumnText(0);
    out << list->ColumnText(0) + QStringLiteral("(") + list->ColumnText(1) + QStringLiteral("): ") +
               names.join(QLatin1Char(','));
  }
  return out;
}

QStringList namesInMaster(TSqlDbConnection& c, const QString& type) {
  // Leaves out SQLite's own objects, such as the sqlite_sequence table that AUTOINCREMENT brings,
  // and the shadow tables of both full-text tables, such as DocsFTS_content. In LIKE an underscore
  // stands for one arbitrary character, so it is escaped to match literally; DocsFTS itself stays
  // in the result. In a new file the rowid order is the order of creation.
  auto stmt = c.Prepare(QStringLiteral(
      "select name from sqlite_master where type = ? and name not like 'sqlite_%' and sql is not null and name not "
      "like 'DocsFTS\\_%' escape '\\' and name not like 'ContentFts\\_%' escape '\\' order by rowid"));
  stmt->BindText(1, type);
  QStringList names;
  while (stmt->Step()) names << stmt->ColumnText(0);
  return names;
}

QString masterSql(TSqlDbConnection& c, const QString& name) {
  auto stmt = c.Prepare(QStringLiteral("select sql from sqlite_master where name = ?"));
  stmt->BindText(1, name);
  // SQLite keeps the text of the CREATE statement, including brackets and spacing after the
  // object's name, so callers can compare it literally. An object that does not exist gives a null
  // string, which fails such a comparison instead of throwing.
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

QStringList cols(std::initializer_list<const char*> aList) {
  QStringList out;
  for (const char* s : aList) out << QString::fromLatin1(s);
  return out;
}

// The file's layout as the project file defines it.
const std::map<QString, QStringList>& expectedTables() {
  // Built once, on the first call. The order within a list matters: ALTER TABLE ADD COLUMN
  // appends, so the columns that upgrades add (in Docs from MetaData onwards, in Project
  // PrjMetaData) have to stand last for a new file and an upgraded one to pass the same
  // comparison.
  static const std::map<QString, QStringList> tables = {
      {QStringLiteral("Project"),
       cols({"ProjectId INTEGER 1 - 1", "ProjectTitle TEXT 1 - 0", "ProjectNotes TEXT 1 '' 0", "Created REAL 1 - 0",
             "Modified REAL 1 - 0", "LastClosedTime REAL 1 - 0", "Deadline REAL 1 0 0", "LastTopMostDoc INTEGER 1 - 0",
             "LastSelectedDoc INTEGER 1 - 0", "IsOpened INTEGER 1 - 0", "LastActiveTab INTEGER 0 - 0",
             "DbStructVerNo INTEGER 0 - 0", "PrjMetaData TEXT 0 - 0"})},
      {QStringLiteral("Docs"),
       cols({"DocId INTEGER 1 - 1", "DocType INTEGER 1 0 0", "ParentId INTEGER 1 - 0", "Idx INTEGER 1 - 0",
             "Expanded INTEGER 1 - 0", "Status INTEGER 1 - 0", "Label INTEGER 1 - 0", "StartDate REAL 1 - 0",
             "EndDate REAL 1 0 0", "Content BLOB 0 - 0", "PublishedDate REAL 1 - 0", "CreatedTime REAL 1 0 0",
             "ModifiedTime REAL 1 0 0", "FileContentModifiedTime REAL 1 0 0", "ImportedTime REAL 1 - 0",
             "IncludedInOutput INTEGER 1 1 0", "PageBreakBefore INTEGER 1 0 0", "LineBreakBeforeCard INTEGER 1 0 0",
             "WordCount INTEGER 1 0 0", "TargetWordCount INTEGER 1 0 0", "CharCount INTEGER 1 - 0",
             "TargetCharCount INTEGER 1 0 0", "PageCount INTEGER 1 - 0", "TargetPageCount INTEGER 1 - 0",
             "Bytes INTEGER 1 - 0", "ParagraphCount INTEGER 1 0 0", "LineCount INTEGER 1 0 0",
             "DocLastTopLine INTEGER 1 - 0", "DocLastSelectionStart INTEGER 1 0 0", "DocLastSelectionEnd INTEGER 1 0 0",
             "DocLastZoom INTEGER 1 100 0", "InternalDocVer TEXT 0 - 0", "ImportedFrom TEXT 1 '' 0",
             "MetaData TEXT 0 - 0", "BreakBefore INTEGER 0 - 0", "CorkboardFreeformMode INTEGER 0 - 0",
             "CardXPos INTEGER 0 -1 0", "CardYPos INTEGER 0 -1 0", "CardBkImgName TEXT 0 - 0"})},
      {QStringLiteral("Refs"), cols({"RefId INTEGER 1 - 1", "DocId INTEGER 1 - 0", "RefType INTEGER 1 - 0",
                                     "RefName TEXT 1 - 0", "RefUrl TEXT 1 - 0"})},
      {QStringLiteral("DocTags"), cols({"DocId INTEGER 1 - 0", "TagId INTEGER 1 - 0", "Idx INTEGER 1 - 0"})},
      {QStringLiteral("Tags"), cols({"TagId INTEGER 1 - 1", "TagName TEXT 1 - 0", "TagColor INTEGER 0 0 0",
                                     "TagFontColor INTEGER 0 0 0"})},
      {QStringLiteral("Statuses"), cols({"StatusId INTEGER 1 - 1", "StatusName TEXT 1 - 0",
                                         "LabelColor INTEGER 0 - 0", "IconData BLOB 0 - 0"})},
      {QStringLiteral("Labels"), cols({"LabelId INTEGER 1 - 1", "LabelName TEXT 1 - 0", "LabelColor INTEGER 0 - 0",
                                       "IconData BLOB 0 - 0"})},
      {QStringLiteral("Tabs"), cols({"TabGroup INTEGER 1 -1 0", "TabIdx INTEGER 1 - 0", "TabTypeName TEXT 1 - 0"})},
      {QStringLiteral("TabSettings"),
       cols({"TabId INTEGER 1 - 0", "SettingId TEXT 1 - 0", "SettingValue TEXT 0 - 0"})},
      {QStringLiteral("FormatVer"), cols({"Ver INTEGER 1 1 0"})},
      {QStringLiteral("ProjectOptions"), cols({"OptionKey TEXT 1 - 1", "OptionValue TEXT 0 - 0"})},
      {QStringLiteral("AllocatedDocIds"), cols({"ID INTEGER 1 - 1", "Notes TEXT 0 - 0"})},
      {QStringLiteral("DocFtsIds"), cols({"DocId INTEGER 1 - 0", "ContentId INTEGER 1 - 0", "PageNum INTEGER 0 - 0"})},
  };
  return tables;
}

const std::map<QString, QStringList>& expectedIndexes() {
  // The number in parentheses is the unique flag, and the columns follow in key order. A table
  // without an entry here has its indexes left uncompared by expectCurrentSchema.
  static const std::map<QString, QStringList> indexes = {
      {QStringLiteral("Docs"), cols({"idx_Docs_Label(0): Label", "idx_Docs_ParentId(0): ParentId",
                                     "idx_Docs_Status(0): Status"})},
      {QStringLiteral("Refs"), cols({"idx_Refs_DocId(0): DocId"})},
      {QStringLiteral("DocTags"), cols({"idx_DocTags_DocId(0): DocId", "idx_DocTags_TagId(0): TagId"})},
      {QStringLiteral("Tabs"), cols({"idx_Tabs_Unique(1): TabGroup,TabIdx"})},
      {QStringLiteral("TabSettings"), cols({"TabSettings_Unique(1): TabId,SettingId"})},
      {QStringLiteral("ProjectOptions"), cols({"sqlite_autoindex_ProjectOptions_1(1): OptionKey"})},
      {QStringLiteral("DocFtsIds"),
       cols({"idx_FtsDocIds_AkkFields(1): DocId,ContentId,PageNum", "idx_FtsDocIds_ContentId(0): ContentId",
             "idx_FtsDocIds_DocId(0): DocId", "idx_FtsDocIds_PageNum(0): PageNum"})},
  };
  return indexes;
}

// Uses EXPECT rather than ASSERT, so one run reports each table that differs, with its name. It
// suits files whose DocsFTS was created or rebuilt in the current form; the generation 2 and 4
// tests keep an older DocsFTS statement and therefore check single points instead.
void expectCurrentSchema(TSqlDbConnection& c) {
  for (const auto& [table, columns] : expectedTables()) EXPECT_EQ(columnsOf(c, table), columns) << table.toStdString();
  for (const auto& [table, indexes] : expectedIndexes()) EXPECT_EQ(indexesOf(c, table), indexes) << table.toStdString();
  // The literal comparison covers the tokenizer as well as the columns, which a column list alone
  // would not show.
  EXPECT_EQ(masterSql(c, QStringLiteral("DocsFTS")),
            QStringLiteral("CREATE VIRTUAL TABLE [DocsFTS] USING fts4 (Title,Ext,Text,Author,Synopsis,Notes,Status, "
                           "Label,Tag, TOKENIZE simple)"));
  EXPECT_EQ(masterSql(c, QStringLiteral("ContentFts")),
            QStringLiteral("CREATE VIRTUAL TABLE [ContentFts] USING fts4 (Content, TOKENIZE simple)"));
}

class DocsDbSchema : public ::testing::Test {
protected:
  // Has to be declared before file, because members are initialized in declaration order and file
  // takes its path from dir.
  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
};

TEST_F(DocsDbSchema, MissingFileWithoutCreateFlagIsNotMade) {
  TDocsDb db;
  // A missing file is reported by the return value, whereas a file that is not a database makes
  // the same call throw.
  EXPECT_FALSE(db.OpenDatabase(file, false, true));
  EXPECT_FALSE(db.IsProjectDbOpened());
  EXPECT_FALSE(AnyDbFileExists(file));
}

TEST_F(DocsDbSchema, NewFileHasTheSchemaInItsOrderAndItsSeedRows) {
  // Opened without the upgrade, so what follows is the work of creation alone.
  auto db = OpenProjectDb(file, false);
  TSqlDbConnection& c = db->Connection();
  // Compares the order of creation too, with the content index tables at the end.
  EXPECT_EQ(namesInMaster(c, QStringLiteral("table")),
            cols({"Project", "Docs", "DocsFTS", "Refs", "DocTags", "Tags", "Statuses", "Labels", "Tabs",
                  "TabSettings", "FormatVer", "ProjectOptions", "AllocatedDocIds", "ContentFts", "DocFtsIds"}));
  expectCurrentSchema(c);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from FormatVer")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select Ver from FormatVer")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from AllocatedDocIds")), 1);
  // The stored ID is the last number given out, so a new project hands out 2 as its first document
  // id.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select ID from AllocatedDocIds")), 1);
  // Creation alone leaves the user version at 0. The upgrade is what stamps generation 4, as the
  // next test shows.
  EXPECT_EQ(db->GetDbUserVersion(), 0);
  EXPECT_EQ(db->GetDataBaseName(), file);

  // The connection settings every open makes.
  EXPECT_EQ(c.JournalMode(), QStringLiteral("wal"));
  EXPECT_EQ(c.Synchronous(), 2);  // FULL
  EXPECT_EQ(c.BusyTimeout(), 5000);
  EXPECT_EQ(c.PragmaText(QStringLiteral("trusted_schema")), QStringLiteral("0"));
  // Defensive: the schema cannot be edited through SQL, even when asked.
  c.ExecuteScript(QStringLiteral("PRAGMA writable_schema=ON"));
  EXPECT_THROW(c.ExecuteScript(QStringLiteral("delete from sqlite_master where name = 'FormatVer'")),
               ESQLite3Exception);
}

TEST_F(DocsDbSchema, UpgradeFlagSetsGenerationFourAndKeepsRows) {
  // The first open creates the file without upgrading it and closes it again, so the second open
  // meets an existing file at version 0 instead of a new one.
  OpenProjectDb(file, false)->CloseDatabase();
  auto db = OpenProjectDb(file, true);
  EXPECT_EQ(db->GetDbUserVersion(), 4);
  // The seed rows must not be inserted a second time when the upgrade runs over a file that
  // already has them.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from FormatVer")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select ID from AllocatedDocIds")), 1);
  expectCurrentSchema(db->Connection());
  EXPECT_EQ(db->GetNewDocId(), 2);  // the first id of a new file
}

TEST_F(DocsDbSchema, AFailedCreationLeavesNoFileBehind) {
  // A connection that already holds one of the tables (in WAL, so -wal and
  // -shm exist too): creating the structure fails halfway.
  TSqlDbConnectionProperties props(file);
  // The same properties object is handed to CreateStructureForNewDb below, so creation works on
  // this already open connection and runs into the table made here.
  props.MainConnection().Connect();
  props.MainConnection().SetJournalMode(TSqlJournalMode::Wal);
  props.MainConnection().ExecuteScript(QStringLiteral("create table Tabs (X)"));
  ASSERT_TRUE(AnyDbFileExists(file + QStringLiteral("-wal")) || AnyDbFileExists(file));
  // In creation order Tabs comes ninth, after Labels, so the tables before it have already been
  // made when the name clash stops the work. That makes this a test of cleaning up a partly built
  // file, not of an early refusal.
  EXPECT_ANY_THROW(TDocsDb::CreateStructureForNewDb(props));
  // The connection has to be closed before the files go, since Windows does not normally delete a
  // file that SQLite still holds open.
  EXPECT_FALSE(props.MainConnection().IsConnected());
  EXPECT_FALSE(AnyDbFileExists(file));
}

TEST_F(DocsDbSchema, AFileThatIsNoDatabaseIsRefusedAndKept) {
  qntest::WriteFile(file, QByteArray("this is not a project file, just text that must survive"));
  TDocsDb db;
  // The second argument allows creation, which must not be taken as leave to replace what is
  // already there. The content is compared afterwards to prove that the failed open wrote nothing.
  EXPECT_ANY_THROW(db.OpenDatabase(file, true, true));
  EXPECT_FALSE(db.IsProjectDbOpened());
  EXPECT_EQ(qntest::ReadFile(file), QByteArray("this is not a project file, just text that must survive"));
}

// ---------------------------------------------------------------- older files

// A file as older versions wrote it: Docs without the columns added later,
// Project without PrjMetaData, no ProjectOptions, AllocatedDocIds or content
// index, and DocsFTS as the generation made it.
void buildOldFile(const QString& aFile, int aGeneration, const QString& aDocsFtsDdl) {
  // The connection is local, so it is gone before the calling test opens the file through TDocsDb.
  TSqlDbConnection c(aFile);
  c.Connect();
  // The columns stand in the same order as in expectedTables, just without the later ones at the
  // end, and the indexes carry their current names. After an upgrade has appended the missing
  // columns, the result can thus be compared with the current schema in full.
  c.ExecuteScript(QStringLiteral(
      "CREATE TABLE Project (ProjectId INTEGER NOT NULL PRIMARY KEY, ProjectTitle TEXT NOT NULL, ProjectNotes TEXT "
      "NOT NULL DEFAULT '', Created REAL NOT NULL, Modified REAL NOT NULL, LastClosedTime REAL NOT NULL, Deadline "
      "REAL NOT NULL DEFAULT 0, LastTopMostDoc INTEGER NOT NULL, LastSelectedDoc INTEGER NOT NULL, IsOpened INTEGER "
      "NOT NULL, LastActiveTab INTEGER, DbStructVerNo INTEGER);"
      "CREATE TABLE Docs (DocId INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, DocType INTEGER NOT NULL DEFAULT 0, "
      "ParentId INTEGER NOT NULL, Idx INTEGER NOT NULL, Expanded INTEGER NOT NULL, Status INTEGER NOT NULL, Label "
      "INTEGER NOT NULL, StartDate REAL NOT NULL, EndDate REAL NOT NULL DEFAULT 0, Content BLOB, PublishedDate REAL "
      "NOT NULL, CreatedTime REAL NOT NULL DEFAULT 0, ModifiedTime REAL NOT NULL DEFAULT 0, FileContentModifiedTime "
      "REAL NOT NULL DEFAULT 0, ImportedTime REAL NOT NULL, IncludedInOutput INTEGER NOT NULL DEFAULT 1, "
      "PageBreakBefore INTEGER NOT NULL DEFAULT 0, LineBreakBeforeCard INTEGER NOT NULL DEFAULT 0, WordCount "
      "INTEGER NOT NULL DEFAULT 0, TargetWordCount INTEGER NOT NULL DEFAULT 0, CharCount INTEGER NOT NULL, "
      "TargetCharCount INTEGER NOT NULL DEFAULT 0, PageCount INTEGER NOT NULL, TargetPageCount INTEGER NOT NULL, "
      "Bytes INTEGER NOT NULL, ParagraphCount INTEGER NOT NULL DEFAULT 0, LineCount INTEGER NOT NULL DEFAULT 0, "
      "DocLastTopLine INTEGER NOT NULL, DocLastSelectionStart INTEGER NOT NULL DEFAULT 0, DocLastSelectionEnd "
      "INTEGER NOT NULL DEFAULT 0, DocLastZoom INTEGER NOT NULL DEFAULT 100, InternalDocVer TEXT, ImportedFrom TEXT "
      "NOT NULL DEFAULT '');"
      "CREATE TABLE Statuses (StatusId INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, StatusName TEXT NOT NULL, "
      "LabelColor INTEGER, IconData BLOB);"
      "CREATE TABLE Labels (LabelId INTEGER NOT NULL PRIMARY KEY, LabelName TEXT NOT NULL, LabelColor INTEGER, "
      "IconData BLOB);"
      "CREATE TABLE Refs (RefId INTEGER NOT NULL PRIMARY KEY, DocId INTEGER NOT NULL, RefType INTEGER NOT NULL, "
      "RefName TEXT NOT NULL, RefUrl TEXT NOT NULL);"
      "CREATE INDEX idx_Refs_DocId ON Refs (DocId);"
      "CREATE TABLE DocTags (DocId INTEGER NOT NULL, TagId INTEGER NOT NULL, Idx INTEGER NOT NULL);"
      "CREATE INDEX idx_DocTags_DocId ON DocTags (DocId);"
      "CREATE INDEX idx_DocTags_TagId ON DocTags (TagId);"
      "CREATE TABLE Tags (TagId INTEGER NOT NULL PRIMARY KEY, TagName TEXT NOT NULL, TagColor INTEGER DEFAULT 0, "
      "TagFontColor INTEGER DEFAULT 0);"
      "CREATE TABLE Tabs (TabGroup INTEGER NOT NULL DEFAULT -1, TabIdx INTEGER NOT NULL, TabTypeName TEXT NOT NULL);"
      "CREATE UNIQUE INDEX idx_Tabs_Unique ON Tabs (TabGroup, TabIdx);"
      "CREATE TABLE TabSettings (TabId INTEGER NOT NULL, SettingId TEXT NOT NULL, SettingValue TEXT);"
      "CREATE UNIQUE INDEX TabSettings_Unique ON TabSettings (TabId, SettingId);"
      "CREATE TABLE FormatVer (Ver INTEGER NOT NULL DEFAULT 1);"
      "CREATE INDEX idx_Docs_ParentId ON Docs (ParentId);"
      "CREATE INDEX idx_Docs_Status ON Docs (Status);"
      "CREATE INDEX idx_Docs_Label ON Docs (Label);"));
  // Passed in separately because the tokenizer and the exact statement text are what distinguish
  // the generations here, and the tests later check whether this text was kept or replaced.
  c.ExecuteScript(aDocsFtsDdl);
  // Document 5 has PageBreakBefore set and document 6 does not, which gives the break conversion
  // one case of each kind. The rowid in DocsFTS equals the DocId and is the only link between the
  // two tables. Row 6 has null Status, Label and Tag, so copying the rows also meets nulls.
  c.ExecuteScript(QStringLiteral(
      "insert into Project (ProjectTitle, Created, Modified, LastClosedTime, LastTopMostDoc, LastSelectedDoc, "
      "IsOpened) values ('Old novel', 2459000.5, 2459001.5, 2459002.5, 5, 6, 0);"
      "insert into Docs (DocId, ParentId, Idx, Expanded, Status, Label, StartDate, PublishedDate, ImportedTime, "
      "PageBreakBefore, CharCount, PageCount, TargetPageCount, Bytes, DocLastTopLine) values "
      "(5, -1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0), (6, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);"
      "insert into DocsFTS (rowid, Title, Ext, Text, Status, Label, Tag) values "
      "(5, 'Chapter one', '.docx', 'It was a dark night', 'Draft', 'Red', 'plot'), "
      "(6, 'Chapter two', '.docx', 'Morning came', null, null, null);"));
  // The generation lives in SQLite's user_version, and it decides which upgrade steps a later open
  // takes.
  c.SetUserVersion(quint32(aGeneration));
}

// The porter tokenizer stores word stems, so the existing index cannot simply be relabelled as
// "simple": the rows have to be read out and indexed again in a new table.
const QString cOldFtsDdl =
    QStringLiteral("CREATE VIRTUAL TABLE DocsFTS USING fts4(Title,Ext,Text,Author,Synopsis,Notes,Status,Label,Tag, "
                   "tokenize=porter)");
// Names no tokenizer, and FTS4 then uses "simple". It already indexes words as the current table
// does although its text differs, so nothing has to be rebuilt.
const QString cGen2FtsDdl =
    QStringLiteral("CREATE VIRTUAL TABLE DocsFTS USING fts4(Title,Ext,Text,Author,Synopsis,Notes,Status,Label,Tag)");

// The text of each document's content row (page -1), "id:text".
QStringList contentIndex(TDocsDb& db) {
  // ContentId in DocFtsIds points at the rowid of the text in ContentFts. The inner join drops an
  // entry whose text is missing, so such a gap shows as a missing line in the result.
  auto stmt = db.Connection().Prepare(QStringLiteral(
      "select DocFtsIds.DocId, PageNum, Content from DocFtsIds inner join ContentFts on ContentFts.rowid = "
      "DocFtsIds.ContentId order by DocFtsIds.DocId"));
  QStringList rows;
  while (stmt->Step())
    rows << stmt->ColumnText(0) + QLatin1Char(':') + stmt->ColumnText(1) + QLatin1Char(':') + stmt->ColumnText(2);
  return rows;
}

TEST_F(DocsDbSchema, GenerationZeroIsUpgradedWithItsDataKept) {
  buildOldFile(file, 0, cOldFtsDdl);
  // Opened without a second argument, which upgrades: the version read next is 4, while the file
  // was written with 0.
  auto db = OpenProjectDb(file);
  EXPECT_EQ(db->GetDbUserVersion(), 4);
  expectCurrentSchema(db->Connection());
  // Page breaks became break type 1; documents without one have none.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select BreakBefore from Docs where DocId = 5")), 1);
  // The added column has no default, so existing rows start out null and the upgrade fills in just
  // those with a page break. Null, not 0, is the stored form of "no break".
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from Docs where DocId = 6 and BreakBefore is null")), 1);
  // This column has no default in the schema either, so the 0 in both rows has to be written by
  // the upgrade itself.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from Docs where CorkboardFreeformMode = 0")), 2);
  // Here the default of -1 does the work: rows that exist when a column is added read as its
  // default.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from Docs where CardXPos = -1 and CardYPos = -1")), 2);
  // The rebuilt DocsFTS keeps every row and column.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocsFTS where rowid = 5 and Title = 'Chapter one' and "
                                         "Status = 'Draft' and Label = 'Red' and Tag = 'plot'")),
            1);
  // The old table is moved aside under this name during the rebuild. The trailing wildcard also
  // finds shadow tables left over from it, such as OldDocsFTS_content.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from sqlite_master where name like 'OldDocsFTS%'")), 0);
  EXPECT_EQ(contentIndex(*db), cols({"5:-1:It was a dark night", "6:-1:Morning came"}));
  // Ids continue above the stored ones.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select ID from AllocatedDocIds")), 6);
  EXPECT_EQ(db->GetNewDocId(), 7);

  // The documents load as they were.
  auto root = NewTree();
  // Docs has no title column, so the titles checked below can only come from the rebuilt DocsFTS.
  // They would be missing or swapped if the rebuild had not kept the rowids.
  db->ReadChildDocs(root.get(), true);
  ASSERT_EQ(root->GetChildCount(false), 2);
  EXPECT_EQ(root->FirstChild()->Title(), QStringLiteral("Chapter one"));
  EXPECT_EQ(root->FirstChild()->InsertBreakBefore(), TQnBreakType::btPageBreak);
  // A null BreakBefore reads as btNoBreak, and the stored 1 of the first document as btPageBreak.
  EXPECT_EQ(root->FirstChild()->NextSibling()->InsertBreakBefore(), TQnBreakType::btNoBreak);
  // Nulls in optional columns are normal in an upgraded file and must not be reported as damage.
  EXPECT_TRUE(db->LastReadDamage().isEmpty());
}

TEST_F(DocsDbSchema, GenerationTwoGetsItsContentIndexWithoutRebuildingDocsFts) {
  buildOldFile(file, 2, cGen2FtsDdl);
  auto db = OpenProjectDb(file);
  EXPECT_EQ(db->GetDbUserVersion(), 4);
  // A rebuilt table would carry the current statement with brackets and "TOKENIZE simple". Finding
  // the old text unchanged shows that the table was left alone.
  EXPECT_EQ(masterSql(db->Connection(), QStringLiteral("DocsFTS")), cGen2FtsDdl);
  EXPECT_EQ(contentIndex(*db), cols({"5:-1:It was a dark night", "6:-1:Morning came"}));
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select BreakBefore from Docs where DocId = 5")), 1);
}

TEST_F(DocsDbSchema, GenerationFourOnlyGetsMissingTablesAndColumns) {
  // The file claims generation 4 but lacks later tables and columns, which shows that these are
  // added by looking at what is there and not by the version number.
  buildOldFile(file, 4, cGen2FtsDdl);
  auto db = OpenProjectDb(file);
  EXPECT_EQ(db->GetDbUserVersion(), 4);
  EXPECT_EQ(masterSql(db->Connection(), QStringLiteral("DocsFTS")), cGen2FtsDdl);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from pragma_table_info('Docs') where name = 'BreakBefore'")),
            1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from sqlite_master where name = 'ProjectOptions'")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from pragma_table_info('Project') where name = "
                                         "'PrjMetaData'")),
            1);
  // No content index is built for a file of the current generation.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from sqlite_master where name = 'ContentFts'")), 0);
}

TEST_F(DocsDbSchema, AFailingUpgradeRollsBackEverything) {
  buildOldFile(file, 0, cOldFtsDdl);
  {
    // A table in the way of the rebuild makes step 4a fail after the columns
    // were added.
    TSqlDbConnection c(file);
    c.Connect();
    // A view is enough to occupy the name: tables and views share one namespace, so moving DocsFTS
    // aside to OldDocsFTS fails. The enclosing block ends this connection before the upgrade
    // starts.
    c.ExecuteScript(QStringLiteral("create view OldDocsFTS as select 1"));
  }
  TDocsDb db;
  EXPECT_ANY_THROW(db.OpenDatabase(file, false, true));
  // Looks at the file itself rather than through db, so it sees what was really committed. The
  // column had already been added when the step failed, so finding none proves that the rollback
  // covers changes to the schema too.
  EXPECT_EQ(QueryIntOutside(file, QStringLiteral("select count(*) from pragma_table_info('Docs') where name = "
                                                 "'BreakBefore'")),
            0);
  // With the version still 0, a later open starts the upgrade from the beginning.
  EXPECT_EQ(QueryIntOutside(file, QStringLiteral("pragma user_version")), 0);
  EXPECT_EQ(QueryIntOutside(file, QStringLiteral("select count(*) from sqlite_master where name = 'AllocatedDocIds'")),
            0);
  // The failed open must also end its transaction, or the object would go on believing that one is
  // running.
  EXPECT_FALSE(db.IsInTransaction());
}

}  // namespace
