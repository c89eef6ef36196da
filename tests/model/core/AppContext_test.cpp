/*
 * Checks the lifetime of the application context and what its services hold. The fixture starts
 * the globals before a test and stops them after it, and GetAppContext builds the context the
 * first time it is asked. FreeAppContext or a stop of the globals ends that context, and the next
 * request builds another one over the same stored data.
 */
#include "AppContextU.h"

#include "QnGlobalU.h"
#include "ZuOptionRecordU.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class AppContextTest : public ::testing::Test {
protected:
  void SetUp() override { QnGlobalInit(); }
  void TearDown() override { QnGlobalFinalize(); }
};

TEST_F(AppContextTest, IsMadeOnceOnFirstUseWithItsServices) {
  TAppContext* context = GetAppContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(GetAppContext(), context) << "later calls return the same object";
  EXPECT_EQ(context->AppName(), "Quillnest");
  EXPECT_EQ(context->UIScaleHelper()->DesignTimeFontSizePt(), 9);
  ASSERT_NE(context->AppEventBus(), nullptr);
  EXPECT_EQ(context->OldEventBus(), context->AppEventBus());
  ASSERT_NE(context->AppDataDb(), nullptr);
  EXPECT_EQ(context->AppDataDb()->DbFileName(), GetAppDataFolder() + QStringLiteral("/QuillnestUserDataEx.db"));
  EXPECT_TRUE(QFileInfo(context->AppDataDb()->DbFileName()).isFile());
}

TEST_F(AppContextTest, TheDatabaseKeepsOptionsAndSubmissionsAcrossContexts) {
  TAppDataDb* db = GetAppContext()->AppDataDb();
  EXPECT_EQ(db->Model().Root(), "root");
  EXPECT_TRUE(db->SaveStringOption(QStringLiteral("LastVersionSeen"), QStringLiteral("1.2.3")));
  TSQLExceptionSubmission submission;
  submission.ExceptionClassName = QStringLiteral("EAccessViolation");
  submission.HappenedCount = 3;
  submission.CallStackCrc = -12345;
  const qint64 id = db->AddSingleRecordToDb(submission);
  EXPECT_GE(id, 1);

  // The db pointer belongs to the context freed here, so it must be fetched again. The values read
  // below can then come only from what the first context stored.
  FreeAppContext();
  db = GetAppContext()->AppDataDb();
  QString value;
  EXPECT_TRUE(db->ReadStringOption(QStringLiteral("LastVersionSeen"), value));
  EXPECT_EQ(value, "1.2.3");
  TSQLExceptionSubmission read;
  ASSERT_TRUE(db->Retrieve(id, read));
  EXPECT_EQ(read.ExceptionClassName, "EAccessViolation");
  EXPECT_EQ(read.HappenedCount, 3);
  EXPECT_EQ(read.CallStackCrc, -12345);
}

TEST_F(AppContextTest, TheGlobalsStopFreesTheContextAndANewStartMakesAnother) {
  GetAppContext()->AppEventBus();
  QnGlobalFinalize();
  QnGlobalFinalize();  // a second stop does nothing
  QnGlobalInit();
  // The new context may land at the address of the freed one, so comparing the two pointers would
  // prove nothing.
  TAppContext* second = GetAppContext();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->AppDataDb(), nullptr);
}

}  // namespace
