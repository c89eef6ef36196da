// Project options and the stored tab layout.
#include "DocsDbTestSupport.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Checks that project options and stored tabs come back as written, using a database that needs no
// documents. Options are found by key whatever its case, and tab settings by the id that saving
// the tab list hands out, so the list must be saved before its settings. Each test opens a
// database in its own folder, which is why whole-table row counts can be exact.
class DocsDbOptions : public ::testing::Test {
protected:
  void SetUp() override { db = OpenProjectDb(dir.File(QStringLiteral("p.qnprj"))); }
  // Stands before db so that db is destroyed first, while the folder object still exists.
  TTempFolder dir;
  std::shared_ptr<TDocsDb> db;
};

TEST_F(DocsDbOptions, KeysIgnoreCaseAndTheLastWriteWinsInOneRow) {
  EXPECT_TRUE(db->SaveProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), true));
  EXPECT_TRUE(db->ReadProjectBoolOption(QStringLiteral("compile.generatetoc"), false));
  EXPECT_TRUE(db->SaveProjectBoolOption(QStringLiteral("COMPILE.generateToc"), false));
  // Each read passes the opposite of the stored value as default, so a key missed because of its
  // case would fail the check.
  EXPECT_FALSE(db->ReadProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), true));
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from ProjectOptions")), 1);

  db->SaveProjectStrOption(QStringLiteral("Export.Folder"), QStringLiteral("/tmp/a"));
  db->SaveProjectStrOption(QStringLiteral("export.folder"), QStringLiteral("/tmp/b"));
  EXPECT_EQ(db->ReadProjectStrOption(QStringLiteral("EXPORT.FOLDER")), QStringLiteral("/tmp/b"));
  // Four writes under four spellings leave two rows: one for the compile option and one for the
  // export folder.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from ProjectOptions")), 2);
}

TEST_F(DocsDbOptions, MissingKeysGiveTheirDefaults) {
  EXPECT_FALSE(db->ProjectOptionExists(QStringLiteral("none")));
  EXPECT_EQ(db->ReadProjectStrOption(QStringLiteral("none")), QString());
  EXPECT_EQ(db->ReadProjectIntOption(QStringLiteral("none")), -1);
  EXPECT_TRUE(db->ReadProjectBoolOption(QStringLiteral("none"), true));
  db->SaveProjectIntOption(QStringLiteral("Width"), 640);
  EXPECT_TRUE(db->ProjectOptionExists(QStringLiteral("width")));
  EXPECT_EQ(db->ReadProjectIntOption(QStringLiteral("WIDTH")), 640);
}

// The save must neither commit nor end the transaction that the caller opened, or the rollback
// would leave "Width" behind.
TEST_F(DocsDbOptions, AWriteInsideATransactionJoinsIt) {
  db->StartTrans(false);
  db->SaveProjectIntOption(QStringLiteral("Width"), 1);
  EXPECT_TRUE(db->IsInTransaction());
  db->RollbackTrans();
  EXPECT_FALSE(db->ProjectOptionExists(QStringLiteral("Width")));
}

TEST_F(DocsDbOptions, TabsAndTheirSettingsRoundTrip) {
  TQnTabInfoArray tabs(2);
  tabs[0].TabGroup = 1, tabs[0].TabIdx = 0, tabs[0].TabTypeName = QStringLiteral("Editor");
  tabs[1].TabGroup = 1, tabs[1].TabIdx = 1, tabs[1].TabTypeName = QStringLiteral("Corkboard");
  ASSERT_TRUE(db->SaveTabList(tabs));
  EXPECT_NE(tabs[0].TabUidInDb, tabs[1].TabUidInDb);
  // Only the second tab gets a "Zoom", written as 120 and then 150. The later value wins, and the
  // first tab still reads 0, which shows that settings belong to one tab.
  EXPECT_TRUE(db->SaveTabSetting(tabs[1].TabUidInDb, QStringLiteral("Zoom"), QStringLiteral("120")));
  EXPECT_TRUE(db->SaveTabSetting(tabs[1].TabUidInDb, QStringLiteral("Zoom"), QStringLiteral("150")));
  // A name of blanks only is refused on saving, and reading one gives an empty string.
  EXPECT_FALSE(db->SaveTabSetting(tabs[1].TabUidInDb, QStringLiteral("  "), QStringLiteral("x")));

  const TQnTabInfoArray read = db->ReadTabList(1);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[1].TabTypeName, QStringLiteral("Corkboard"));
  EXPECT_EQ(read[1].TabUidInDb, tabs[1].TabUidInDb);
  EXPECT_EQ(read[0].TabGroup, 1);
  EXPECT_TRUE(db->ReadTabList(2).isEmpty());
  EXPECT_EQ(db->ReadTabSettingInt(tabs[1].TabUidInDb, QStringLiteral("Zoom")), 150);
  EXPECT_EQ(db->ReadTabSettingStr(tabs[1].TabUidInDb, QStringLiteral(" ")), QString());
  EXPECT_EQ(db->ReadTabSettingInt(tabs[0].TabUidInDb, QStringLiteral("Zoom")), 0);

  db->ClearLastOpnedTabs();
  EXPECT_TRUE(db->ReadTabList(1).isEmpty());
  // The array still holds the old id after the clearing, but no setting is found under it any
  // more.
  EXPECT_EQ(db->ReadTabSettingStr(tabs[1].TabUidInDb, QStringLiteral("Zoom")), QString());
}

}  // namespace
