/*
 * Exercises the per-user SQLite file that holds saved options and the list of recent projects.
 * Tests open a TQnUserData on a file in a temporary folder, act through its option methods or its
 * RecentProjects list, and often count rows with plain SQL, because the list in memory and the
 * table can differ. Both parts share one connection, and a write joins a transaction that is
 * already open. They treat errors differently: a failed option write raises, while a failed write
 * to the recent list is swallowed.
 */
#include "QnUserDataU.h"

#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuMormotUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds no open database itself, so a test can prepare, damage or reopen the file at the moment it
// needs to.
class UserDataTest : public ::testing::Test {
protected:
  QTemporaryDir FDir;
  QString DbName() const { return FDir.filePath(QStringLiteral("user_options.qnfile")); }

  // Runs on the connection of the object under test and so also sees changes that are not
  // committed yet.
  static qint64 Count(TQnUserData& aData, const QString& aSql, const TSqlValues& aValues = {}) {
    return SelectInt64(aData.Db().MainConnection(), aSql, aValues);
  }
  // An existing project file for the recent list.
  QString MakeFile(const QString& aName) const {
    return qntest::WriteFile(FDir.filePath(aName), QByteArray("x"));
  }
  // Note the order of the dates: closed, created, modified. They are TDateTime day numbers, so
  // small integers are enough to tell them apart.
  static TQnProjectInfo Info(const QString& aFileName, const QString& aName, TDateTime aClosed,
                             TDateTime aCreated = 0, TDateTime aModified = 0) {
    TQnProjectInfo i;
    i.FileName = aFileName;
    i.ProjectName = aName;
    i.LastClosed = aClosed;
    i.Created = aCreated;
    i.LastModified = aModified;
    return i;
  }
  static QStringList Names(const TQnProjectInfoList& aList) {
    QStringList r;
    for (const auto& i : aList) r << i->ProjectName;
    return r;
  }
};

TEST_F(UserDataTest, ANewFileGetsBothTablesAndTheDefaultLists) {
  TQnUserData data(DbName());
  EXPECT_TRUE(TableExistsInDb(data.Db(), QStringLiteral("Projects")));
  EXPECT_TRUE(TableExistsInDb(data.Db(), QStringLiteral("UserOptions")));
  EXPECT_EQ(data.Db().MainConnection().BusyTimeout(), 3000);

  ASSERT_EQ(data.DefaultDocStatuses().Count(), 10);
  EXPECT_EQ(data.DefaultDocStatuses()[0]->StatusName, "N/A");
  EXPECT_EQ(data.DefaultDocStatuses()[7]->StatusName, "TO DO");
  // Ids start at 0 and match the position, so the tenth status has id 9.
  EXPECT_EQ(data.DefaultDocStatuses()[9]->StatusId, 9);
  ASSERT_EQ(data.DefaultDocLabels().Count(), 9);
  EXPECT_EQ(data.DefaultDocLabels()[3]->LabelName, "Character");
  EXPECT_EQ(data.DefaultDocLabels()[8]->LabelId, 8);
}

TEST_F(UserDataTest, EachMissingTableIsMadeOnOpenAndExistingOnesAreLeftAlone) {
  for (const QString& dropped : {QStringLiteral("UserOptions"), QStringLiteral("Projects")}) {
    SCOPED_TRACE(dropped.toStdString());
    // Starts the second pass without the rows and tables that the first one left.
    QFile::remove(DbName());
    {
      TQnUserData data(DbName());
      data.RecentProjects().SaveProjectInfo(Info(QStringLiteral("/p/a.qnprj"), QStringLiteral("a"), 1));
      data.SaveStrOption(QStringLiteral("k"), QStringLiteral("v"));
      // The inner block ends right after the drop, which closes the file, so the next TQnUserData
      // has to notice the missing table on opening.
      data.Db().MainConnection().ExecuteNoResult(QStringLiteral("drop table ") + dropped);
    }
    TQnUserData data(DbName());
    EXPECT_TRUE(TableExistsInDb(data.Db(), dropped));
    // The surviving table must keep its data. With UserOptions dropped, one project remains and
    // "k" reads as empty; with Projects dropped, the count is 0 and "k" still gives "v".
    const bool projectsKept = dropped != QStringLiteral("Projects");
    EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), projectsKept ? 1 : 0);
    EXPECT_EQ(data.ReadStrOption(QStringLiteral("k")), projectsKept ? QString() : QStringLiteral("v"));
  }
}

TEST_F(UserDataTest, AFileThatIsNoDatabaseRaisesAndIsNotOverwritten) {
  // The content matters: SQLite takes an empty file for a new database, but refuses one that does
  // not begin with its own header.
  qntest::WriteFile(DbName(), QByteArray(4096, 'z'));
  EXPECT_THROW(TQnUserData data(DbName()), ESQLite3Exception);
  EXPECT_EQ(qntest::ReadFile(DbName()), QByteArray(4096, 'z'));
}

TEST_F(UserDataTest, MissingOptionsGiveTheirDefaults) {
  TQnUserData data(DbName());
  const QString key = QStringLiteral("NoSuchKey");
  EXPECT_FALSE(data.OptionExists(key));
  EXPECT_TRUE(data.ReadBoolOption(key, true));
  EXPECT_FALSE(data.ReadBoolOption(key, false));
  // Without a default of its own, a missing integer reads as -1, the same as a stored -1.
  // OptionExists tells the two apart.
  EXPECT_EQ(data.ReadIntOption(key), -1);
  EXPECT_EQ(data.ReadStrOption(key), QString());
}

TEST_F(UserDataTest, OptionsRoundTripAndAreFoundWhateverTheCase) {
  TQnUserData data(DbName());
  EXPECT_TRUE(data.SaveStrOption(QStringLiteral("AbcDef"), QStringLiteral("text")));
  EXPECT_TRUE(data.SaveIntOption(QStringLiteral("Count"), 42));
  EXPECT_TRUE(data.SaveBoolOption(QStringLiteral("QNAddinEnabled"), false));
  EXPECT_TRUE(data.SaveBoolOption(QStringLiteral("On"), true));

  EXPECT_TRUE(data.OptionExists(QStringLiteral("abcdef")));
  EXPECT_EQ(data.ReadStrOption(QStringLiteral("abcdef")), "text");
  EXPECT_EQ(data.ReadStrOption(QStringLiteral("ABCDEF")), "text");
  EXPECT_EQ(data.ReadIntOption(QStringLiteral("count")), 42);
  EXPECT_FALSE(data.ReadBoolOption(QStringLiteral("qnaddinenabled"), true));
  EXPECT_TRUE(data.ReadBoolOption(QStringLiteral("ON"), false));
  // The values stored so far are "text", "42", "0" and "1", so exactly one row matches.
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from UserOptions where OptionValue = ?"), {"1"}), 1)
      << "a Boolean is stored as 1 or 0";
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from UserOptions where OptionKey = 'AbcDef'")), 1)
      << "the key is stored as given";

  // SQLite folds case for ASCII letters only, so this key is looked up in the same spelling it was
  // saved with.
  data.SaveStrOption(QString::fromUtf8("Ärger"), QStringLiteral("big"));
  EXPECT_EQ(data.ReadStrOption(QString::fromUtf8("Ärger")), "big") << "a key beyond ASCII is found as saved";
}

TEST_F(UserDataTest, NothingIsWrittenWhileTheFileIsClosed) {
  TQnUserData data(DbName());
  data.Db().MainConnection().Disconnect();
  // A closed connection makes the save methods return false and not raise. The file is connected
  // again below to show that nothing was held back and written later.
  EXPECT_FALSE(data.SaveStrOption(QStringLiteral("k"), QStringLiteral("v")));
  EXPECT_FALSE(data.SaveBoolOption(QStringLiteral("k"), true));
  EXPECT_FALSE(data.SaveIntOption(QStringLiteral("k"), 1));
  data.Db().MainConnection().Connect();
  EXPECT_FALSE(data.OptionExists(QStringLiteral("k")));
}

TEST_F(UserDataTest, AKeySavedInAnotherCaseReplacesTheOldRow) {
  TQnUserData data(DbName());
  data.SaveStrOption(QStringLiteral("AbcDef"), QStringLiteral("one"));
  data.SaveStrOption(QStringLiteral("ABCDEF"), QStringLiteral("two"));
  data.SaveStrOption(QStringLiteral("abcdef"), QStringLiteral("three"));
  // The old row is found without regard to case and replaced, so one row is left and its key has
  // the spelling of the last save, "abcdef".
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from UserOptions")), 1);
  EXPECT_EQ(data.ReadStrOption(QStringLiteral("AbcDef")), "three");
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from UserOptions where OptionKey = 'abcdef'")), 1);
}

TEST_F(UserDataTest, OptionWritesJoinAnOpenTransactionAndRollBackWithIt) {
  TQnUserData data(DbName());
  data.SaveStrOption(QStringLiteral("k"), QStringLiteral("before"));
  TSqlDbConnection& c = data.Db().MainConnection();
  c.StartTransaction();
  // The other spelling means that the old row is deleted inside the caller's transaction, so the
  // rollback has to bring it back as well as drop the new one.
  data.SaveStrOption(QStringLiteral("K"), QStringLiteral("inside"));
  EXPECT_TRUE(c.InTransaction()) << "the save must not commit a transaction it did not open";
  c.Rollback();
  EXPECT_EQ(data.ReadStrOption(QStringLiteral("k")), "before");
}

TEST_F(UserDataTest, AFailingOptionWriteRollsBackAndRaises) {
  TQnUserData data(DbName());
  data.SaveStrOption(QStringLiteral("k"), QStringLiteral("kept"));
  // A save deletes the old row and then inserts the new one, and this trigger stops the second
  // step. In SQLite raise(abort) undoes the failing statement alone, so the earlier delete returns
  // only if the save rolls back its whole transaction.
  data.Db().MainConnection().ExecuteNoResult(QStringLiteral(
      "create trigger nope before insert on UserOptions begin select raise(abort, 'refused'); end"));
  EXPECT_THROW(data.SaveStrOption(QStringLiteral("K"), QStringLiteral("lost")), ESQLite3Exception);
  EXPECT_FALSE(data.Db().MainConnection().InTransaction());
  EXPECT_EQ(data.ReadStrOption(QStringLiteral("k")), "kept") << "the delete was rolled back too";
}

TEST_F(UserDataTest, SavingTheSameProjectTwiceKeepsOneRowWithTheLaterValues) {
  TQnUserData data(DbName());
  const QString file = MakeFile(QStringLiteral("Saga.qnprj"));
  TQnProjectInfoList& list = data.RecentProjects();
  EXPECT_TRUE(list.SaveProjectInfo(Info(file, QStringLiteral("Old"), 100, 90, 95)));
  // The file name identifies the row, so a new title and new dates overwrite the earlier ones.
  EXPECT_TRUE(list.SaveProjectInfo(Info(file, QStringLiteral("New"), 200, 91, 96)));
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 1);
  // Read with SQL because ReadFromDb does not load the dates. The columns come in another order
  // than Info's arguments: created 91, closed 200, modified 96.
  auto stmt = data.Db().MainConnection().Prepare(
      QStringLiteral("select ProjectName, Created, LastClosed, LastModified from Projects"));
  ASSERT_TRUE(stmt->Step());
  EXPECT_EQ(stmt->ColumnText(0), "New");
  EXPECT_DOUBLE_EQ(stmt->ColumnDouble(1), DateTimeToJulianDate(91)) << "dates are Julian day numbers";
  EXPECT_DOUBLE_EQ(stmt->ColumnDouble(2), DateTimeToJulianDate(200));
  EXPECT_DOUBLE_EQ(stmt->ColumnDouble(3), DateTimeToJulianDate(96));
}

// Saving matches the file name exactly, while deleting ignores case. The third spelling used for
// the delete therefore removes both Saga rows and leaves Other. The paths need not exist, as the
// list is not read back.
TEST_F(UserDataTest, ACaseVariantIsASecondRowAndDeleteRemovesBoth) {
  TQnUserData data(DbName());
  TQnProjectInfoList& list = data.RecentProjects();
  list.SaveProjectInfo(Info(QStringLiteral("/books/Saga.qnprj"), QStringLiteral("Saga"), 1));
  list.SaveProjectInfo(Info(QStringLiteral("/BOOKS/saga.QNPRJ"), QStringLiteral("Saga"), 2));
  list.SaveProjectInfo(Info(QStringLiteral("/books/Other.qnprj"), QStringLiteral("Other"), 3));
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 3);
  EXPECT_TRUE(list.DeleteProjectInfo(Info(QStringLiteral("/Books/SAGA.qnprj"), {}, 0)));
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 1);
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects where FileName = '/books/Other.qnprj'")), 1);
}

TEST_F(UserDataTest, ReadFromDbDropsMissingFilesUnlessAskedToKeepThem) {
  TQnUserData data(DbName());
  const QString kept = MakeFile(QStringLiteral("Kept.qnprj"));
  TQnProjectInfoList& list = data.RecentProjects();
  list.SaveProjectInfo(Info(kept, QStringLiteral("Kept"), 1));
  list.SaveProjectInfo(Info(FDir.filePath(QStringLiteral("Gone.qnprj")), QStringLiteral("Gone"), 2));

  // With false, entries whose file is not on disk are left out of the list in memory; with true
  // they are kept.
  EXPECT_TRUE(list.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, false));
  EXPECT_EQ(Names(list), QStringList{"Kept"});
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 2) << "the row stays in the file";

  list.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, true);
  // Gone comes first because it was closed later, at 2 against 1.
  EXPECT_EQ(Names(list), (QStringList{"Gone", "Kept"})) << "the list is cleared before it is filled";
}

TEST_F(UserDataTest, EachSortTypeOrdersByItsColumnDescending) {
  TQnUserData data(DbName());
  TQnProjectInfoList& list = data.RecentProjects();
  // name, closed, created, modified
  list.SaveProjectInfo(Info(MakeFile(QStringLiteral("B.qnprj")), QStringLiteral("B"), 30, 10, 20));
  list.SaveProjectInfo(Info(MakeFile(QStringLiteral("A.qnprj")), QStringLiteral("A"), 10, 30, 10));
  list.SaveProjectInfo(Info(MakeFile(QStringLiteral("C.qnprj")), QStringLiteral("C"), 20, 20, 30));
  // The dates are chosen so that the four orders all differ. By closing time B has 30, C 20 and A
  // 10, which gives B, C, A. The files are really created, since ReadFromDb with false would drop
  // the entries otherwise.
  const struct {
    TQnProjectInfoSortType sort;
    QStringList expected;
  } cases[] = {
      {TQnProjectInfoSortType::stByProjetName, {"C", "B", "A"}},
      {TQnProjectInfoSortType::stByLastClosedTime, {"B", "C", "A"}},
      {TQnProjectInfoSortType::stByCreatedTime, {"A", "C", "B"}},
      {TQnProjectInfoSortType::stByModifiedTime, {"C", "B", "A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QnProjectInfoSortColumn(c.sort).toStdString());
    list.ReadFromDb(c.sort, false);
    EXPECT_EQ(Names(list), c.expected);
  }
}

TEST_F(UserDataTest, AnItemShowsTheFileBaseNameAndLooksUpIgnoringCase) {
  TQnUserData data(DbName());
  const QString file = MakeFile(QStringLiteral("My.Novel.qnprj"));
  TQnProjectInfoList& list = data.RecentProjects();
  list.SaveProjectInfo(Info(file, QStringLiteral("A stored title"), 1));
  list.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, false);
  ASSERT_EQ(list.Count(), 1);
  // The shown name is taken from the file name and not from the stored title, and just the last
  // extension is removed, so "My.Novel.qnprj" keeps its inner dot.
  EXPECT_EQ(list[0]->ProjectName, "My.Novel");
  EXPECT_EQ(list[0]->FileName, file);
  EXPECT_EQ(list[0]->LastClosed, 0) << "the dates are not read";

  // The lookup compares text in the loaded list and does not touch the disk. It returns the list's
  // own item, not a copy, and null when there is no match.
  EXPECT_EQ(list.GetProjectInfoByFileName(file.toUpper()), list[0]);
  EXPECT_EQ(list.GetProjectInfoByFileName(FDir.filePath(QStringLiteral("other.qnprj"))), nullptr);
}

TEST_F(UserDataTest, RecentProjectWriteErrorsAreSwallowedAndRolledBack) {
  TQnUserData data(DbName());
  TQnProjectInfoList& list = data.RecentProjects();
  list.SaveProjectInfo(Info(QStringLiteral("/p/kept.qnprj"), QStringLiteral("kept"), 1));
  data.Db().MainConnection().ExecuteNoResult(QStringLiteral(
      "create trigger nope before insert on Projects begin select raise(abort, 'refused'); end"));
  data.Db().MainConnection().ExecuteNoResult(QStringLiteral(
      "create trigger nodel before delete on Projects begin select raise(abort, 'refused'); end"));
  // The result is true although the trigger refused the insert, so true does not prove that the
  // row was stored. Callers who need to know have to look in the table.
  EXPECT_TRUE(list.SaveProjectInfo(Info(QStringLiteral("/p/new.qnprj"), QStringLiteral("new"), 2)));
  EXPECT_TRUE(list.DeleteProjectInfo(Info(QStringLiteral("/p/kept.qnprj"), {}, 0)));
  EXPECT_FALSE(data.Db().MainConnection().InTransaction());
  // The one row is the kept project: the new one was not added and the delete did not take effect.
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 1);
}

TEST_F(UserDataTest, TransactionsActOnlyWhenTheyApply) {
  TQnUserData data(DbName());
  TQnProjectInfoList& list = data.RecentProjects();
  TSqlDbConnection& c = data.Db().MainConnection();
  // Ending a transaction that was not started is allowed and does nothing, so callers can do it
  // without checking first.
  list.CommitTrans();
  list.RollbackTrans();
  EXPECT_FALSE(c.InTransaction()) << "nothing to end";
  list.StartTrans(true);
  // Starts are not counted. The single RollbackTrans below ends the transaction however often it
  // was started.
  list.StartTrans();
  EXPECT_TRUE(c.InTransaction()) << "a second start does not raise";
  // The save leaves the open transaction alone, so its row goes with the rollback and the count
  // ends at 0.
  list.SaveProjectInfo(Info(QStringLiteral("/p/a.qnprj"), QStringLiteral("a"), 1));
  EXPECT_TRUE(c.InTransaction());
  list.RollbackTrans();
  EXPECT_EQ(Count(data, QStringLiteral("select count(*) from Projects")), 0);
}

TEST_F(UserDataTest, TheListOwnsItsItemsAndChecksIndexes) {
  TQnUserData data(DbName());
  TQnProjectInfoList& list = data.RecentProjects();
  EXPECT_EQ(&list, &data.RecentProjects()) << "made once";
  // Add takes over the raw pointer. SetItem does the same for the replacement, so the test deletes
  // neither object.
  list.Add(new TQnProjectInfo);
  auto* replacement = new TQnProjectInfo;
  list.SetItem(0, replacement);
  EXPECT_EQ(list.GetItem(0), replacement);
  EXPECT_THROW(list.GetItem(1), EListError);
  // The index is checked before anything is stored, for negative values as well as for those past
  // the end.
  EXPECT_THROW(list.SetItem(-1, nullptr), EListError);
}

}  // namespace
