// The calls the helpers make on Word: opening with retries on the clock,
// which open call the installed version chooses, the installed version
// itself, and which failures are swallowed.
#include "clock/Clock.h"
#include "MockWordApp.h"
#include "WordHelperU.h"

#include <gtest/gtest.h>

using namespace wordtest;
using testing::_;
using testing::Return;
using testing::Throw;

namespace {

// Runs the static helpers of TMSWordHelper against mocked Word objects and pins down what they do
// when a call fails. The fixture installs a fake clock, so waits between tries are recorded
// instead of spent, and hands out one strict documents mock through a lenient application mock.
// Busy numbers its errors so that each can be recognised later in a message. The installed version
// is state shared through the helper class, not read from the application passed in, so it is
// recorded before each fixture test and reset afterwards. The version test outside the fixture
// does its own setup and cleanup.
word::WordError Busy(int n) {
  return word::WordError(word::WordError::CommandFailed, QStringLiteral("Word is busy (%1)").arg(n));
}

struct OpenDocTest : testing::Test {
  std::shared_ptr<qn::TFakeClock> clock = std::make_shared<qn::TFakeClock>();
  // Built from clock, so clock has to stay declared above it; members are destroyed in reverse,
  // which ends the scope before this reference to the clock goes.
  qn::TScopedClock scoped{clock};
  std::shared_ptr<testing::NiceMock<MockApplication>> app = MockApp(QStringLiteral("16.0"));
  // Strict, so a call no test announced is a failure. That is how the wrong open call or one try
  // too many gets noticed, while the nice mock above lets unannounced calls pass.
  std::shared_ptr<testing::StrictMock<MockDocuments>> docs = std::make_shared<testing::StrictMock<MockDocuments>>();

  void SetUp() override {
    ON_CALL(*app, Documents()).WillByDefault(Return(docs));
    // OpenDoc chooses its open call by this record. Without it the expectations on
    // OpenNoRepairDialog would depend on what an earlier test left behind.
    TMSWordHelper::SetInstalledWordVersion(app);
  }
  void TearDown() override { TMSWordHelper::ResetInstalledWordVersion(); }
};

TEST_F(OpenDocTest, SixTriesHalfASecondApartThenTheHistoryInTheError) {
  // Captured by reference and raised on each throw, so the message shows which try produced which
  // error.
  int n = 0;
  EXPECT_CALL(*docs, OpenNoRepairDialog(_)).Times(6).WillRepeatedly([&](const word::OpenArgs&) -> word::DocumentPtr {
    throw Busy(++n);
  });
  // Caught by hand because the text has to be compared. Tries 1 to 5 appear with their number and
  // class name, and the last error closes the message without either.
  try {
    TMSWordHelper::OpenDoc(app, QStringLiteral("/x/a.docx"), QString(), false, true);
    FAIL() << "no error";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("1: EOleException: Word is busy (1); 2: EOleException: Word is busy (2); "
                                          "3: EOleException: Word is busy (3); 4: EOleException: Word is busy (4); "
                                          "5: EOleException: Word is busy (5); Word is busy (6)"));
  }
  // Six tries have five gaps, so there is no wait after the last failure: 5 x 500 ms.
  EXPECT_EQ(clock->Sleeps(), (std::vector<qint64>{500, 500, 500, 500, 500}));
}

TEST_F(OpenDocTest, ALaterTrySucceeds) {
  // The second try returns a null document, and that still counts as success: only an exception
  // leads to another try.
  EXPECT_CALL(*docs, OpenNoRepairDialog(_)).WillOnce(Throw(Busy(1))).WillOnce(Return(nullptr));
  EXPECT_NO_THROW(TMSWordHelper::OpenDoc(app, QStringLiteral("/x/a.docx"), QString(), false, true));
  EXPECT_EQ(clock->TotalSleptMs(), 500);
}

TEST_F(OpenDocTest, TheOpenCallFollowsTheInstalledVersionAndTheForceFlag) {
  // From version 12 on the call without the repair dialog is used, unless force is set; 11.0 takes
  // plain Open even without force.
  struct Case {
    const char* installed;
    bool force;
    bool noRepairDialog;
  } cases[] = {{"16.0", false, true}, {"12.0", false, true}, {"16.0", true, false}, {"11.0", false, false}};
  for (const auto& c : cases) {
    // Only the recorded version changes from case to case. The app passed to OpenDoc reports 16.0
    // throughout, yet the 11.0 case must still use Open.
    TMSWordHelper::SetInstalledWordVersion(MockApp(QString::fromLatin1(c.installed)));
    if (c.noRepairDialog) EXPECT_CALL(*docs, OpenNoRepairDialog(_)).WillOnce(Return(nullptr));
    else EXPECT_CALL(*docs, Open(_)).WillOnce(Return(nullptr));
    TMSWordHelper::OpenDoc(app, QStringLiteral("/x/a.docx"), QString(), false, false, c.force);
    // Settles each case on its own, so a missing call is reported in its own round and no used-up
    // expectation reaches the next one.
    testing::Mock::VerifyAndClearExpectations(docs.get());
  }
}

TEST_F(OpenDocTest, TheFifteenArguments) {
  // Copied inside the action, because the reference it receives need not outlive the call.
  word::OpenArgs seen;
  EXPECT_CALL(*docs, OpenNoRepairDialog(_)).WillOnce([&](const word::OpenArgs& a) {
    seen = a;
    return nullptr;
  });
  TMSWordHelper::OpenDoc(app, QStringLiteral("/x/a.docx"), QStringLiteral("pw"), true, true);
  EXPECT_EQ(seen.FileName, QStringLiteral("/x/a.docx"));
  EXPECT_EQ(seen.ConfirmConversions, false);
  EXPECT_EQ(seen.ReadOnly, true);
  EXPECT_EQ(seen.AddToRecentFiles, false);
  EXPECT_EQ(seen.PasswordDocument, QStringLiteral("pw"));
  // Six of the fifteen arguments are left without a value, which is different from passing an
  // empty string or zero.
  EXPECT_FALSE(seen.PasswordTemplate.has_value());
  EXPECT_EQ(seen.Revert, false);
  EXPECT_FALSE(seen.WritePasswordDocument.has_value());
  EXPECT_FALSE(seen.WritePasswordTemplate.has_value());
  EXPECT_FALSE(seen.Format.has_value());
  EXPECT_FALSE(seen.Encoding.has_value());
  EXPECT_EQ(seen.Visible, true);
  EXPECT_EQ(seen.OpenAndRepair, false);
  EXPECT_FALSE(seen.DocumentDirection.has_value());
  EXPECT_EQ(seen.NoEncodingDialog, true);
}

TEST_F(OpenDocTest, AFailureOutsideTheExceptionHierarchyIsNotRetried) {
  // A single WillOnce allows one call, so a retry would already fail here, before the sleep total
  // is looked at.
  EXPECT_CALL(*docs, OpenNoRepairDialog(_)).WillOnce(Throw(std::runtime_error("bad")));
  EXPECT_THROW(TMSWordHelper::OpenDoc(app, QStringLiteral("/x/a.docx"), QString(), false, true), std::runtime_error);
  EXPECT_EQ(clock->TotalSleptMs(), 0);
}

// Which helpers swallow what: an OLE error where the helper promises an
// answer, and nothing else.
TEST_F(OpenDocTest, OnlyOleErrorsAreSwallowedWhereTheHelperAnswersForThem) {
  // The two actions are used up in order: the first call meets an OLE error and answers False, the
  // second meets a conversion error, which must reach the caller.
  EXPECT_CALL(*docs, Count()).WillOnce(Throw(Busy(1))).WillOnce(Throw(EConvertError(QStringLiteral("x"))));
  EXPECT_FALSE(TMSWordHelper::IsActiveWordDocumentValid(app));
  EXPECT_THROW(TMSWordHelper::IsActiveWordDocumentValid(app), EConvertError);

  EXPECT_CALL(*docs, Add(_)).WillOnce(Throw(Busy(1))).WillOnce(Throw(EConvertError(QStringLiteral("x"))));
  EXPECT_FALSE(TMSWordHelper::CreateEmptyDocFile(app, QStringLiteral("/nonexistent/new.docx")));
  EXPECT_THROW(TMSWordHelper::CreateEmptyDocFile(app, QStringLiteral("/nonexistent/new.docx")), EConvertError);

  // Copying styles from a file answers False for any failure.
  EXPECT_CALL(*docs, Open(_)).WillOnce(Throw(Busy(1))).WillOnce(Throw(EConvertError(QStringLiteral("x"))));
  // One planned failure per call, so CopyStyles tries only once. It also uses plain Open although
  // version 16.0 is recorded.
  EXPECT_FALSE(TMSWordHelper::CopyStyles(app, QStringLiteral("/x/styles.docx"), nullptr));
  EXPECT_FALSE(TMSWordHelper::CopyStyles(app, QStringLiteral("/x/styles.docx"), nullptr));

  // Converting answers False for any failure.
  EXPECT_CALL(*docs, Count()).WillOnce(Return(0));
  // Newer expectations are matched first, so this one serves the call and not the exhausted one
  // set for CopyStyles.
  EXPECT_CALL(*docs, Open(_)).WillOnce(Throw(EConvertError(QStringLiteral("x"))));
  EXPECT_FALSE(TMSWordHelper::ConvertFile(QStringLiteral("/x/a.docx"), QStringLiteral("/x/a.rtf"), std::nullopt, app,
                                          false, false, nullptr));
}

TEST_F(OpenDocTest, ActiveDocumentIsValidWhenItsNameCanBeRead) {
  // No open document is enough for False. With one open, the NoDocument error from ActiveDocument
  // is swallowed and gives the same answer.
  EXPECT_CALL(*docs, Count()).WillOnce(Return(0));
  EXPECT_FALSE(TMSWordHelper::IsActiveWordDocumentValid(app));
  EXPECT_CALL(*docs, Count()).WillOnce(Return(1));
  EXPECT_CALL(*app, ActiveDocument()).WillOnce(Throw(word::WordError(word::WordError::NoDocument, QString())));
  EXPECT_FALSE(TMSWordHelper::IsActiveWordDocumentValid(app));
}

TEST(WordInstalledVersion, RecordedOnceAndReadThroughAConnection) {
  // No fixture runs here, so a version recorded earlier has to be dropped first, or the helper
  // would not need to ask Word.
  TMSWordHelper::ResetInstalledWordVersion();
  word::ApplicationConfig cfg;
  cfg.version = QStringLiteral("15.0");
  cfg.sofficePath = QStringLiteral("-");
  word::Application::SetProcessInstance(word::Application::Create(cfg));
  // A new instance of the same configuration is started, asked and quit.
  EXPECT_EQ(TMSWordHelper::GetInstalledMsWordVersion(), 15.0f);
  EXPECT_EQ(TMSWordHelper::GetInstalledWordVersionName(), QStringLiteral("Word 2013"));
  // The same 15.0 is written with two decimals here and as a bare 15 in the next text.
  EXPECT_EQ(TMSWordHelper::GetWordAppInfo(), QStringLiteral("Word 2013 (15.00) Unknown"));
  EXPECT_EQ(TMSWordHelper::GetWordAppInfoAsStrings(),
            QStringLiteral("Word Version Name: Word 2013\r\nOffice Bitness: Unknown\r\nWord Version Number: 15"));
  // Once recorded, connecting again does not change it.
  TMSWordHelper::SetInstalledWordVersion(MockApp(QStringLiteral("16.0")));
  word::ApplicationPtr other;
  EXPECT_TRUE(TMSWordHelper::TryConnectToWordAppComObject(other, true));
  // The process instance still reports 15.0, so a connection that recorded its version again would
  // show up as 15 here.
  EXPECT_EQ(TMSWordHelper::GetInstalledMsWordVersion(), 16.0f);
  // Both shared settings are cleared for the tests that follow. The checks above are EXPECTs, so a
  // failed one does not skip this.
  word::Application::SetProcessInstance(nullptr);
  TMSWordHelper::ResetInstalledWordVersion();
}

TEST(WordInstalledVersion, AnUnknownServerNameIsRefused) {
  // Starts out as a live instance, so the null check at the end shows that the refused call clears
  // its output.
  word::ApplicationPtr app = word::Application::Create();
  EXPECT_THROW(TZuMsOfficeUtils::TryConnectToOfficeAppComObject(QStringLiteral("Excel.Application"), app, false),
               EOleSysError);
  EXPECT_EQ(app, nullptr);
}

TEST(WordHandles, ObjectValidity) {
  EXPECT_FALSE(TMSWordHelper::IsObjectValid(QVariant()));
  EXPECT_FALSE(TMSWordHelper::IsObjectValid(QVariant::fromValue(nullptr)));
  // A variant holding zero is valid: the test is for a missing object, not for a false value.
  EXPECT_TRUE(TMSWordHelper::IsObjectValid(QVariant(0)));
  EXPECT_FALSE(TMSWordHelper::IsObjectValid(word::DocumentPtr()));
  word::DocumentPtr doc;
  EXPECT_FALSE(TMSWordHelper::OleVariantToWordDoc(nullptr, doc));
}

}  // namespace
