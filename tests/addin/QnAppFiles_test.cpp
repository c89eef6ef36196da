/*
 * Checks which files, folders and addresses the application object hands out, against real files
 * below the folder named by QN_PLATFORM_ROOT. Several getters also act: folder getters create what
 * is missing, and asking for the user manual first copies the shipped one over the user's copy.
 * Tests therefore put the files in the state they need before the call and read the disk
 * afterwards. Settings in the shared parameter store and pointers in the host outlive a single
 * call, so tests set them back where a later step depends on it.
 */
#include "AddinTestSupport.h"
#include "PrjOutlineRptExporterMSWordU.h"
#include "QnAppSettingsU.h"
#include "QnAppU.h"
#include "QnGlobalU.h"
#include "QnProjectU.h"
#include "ZuSysUtilsSystem.h"
#include "params/ParamStore.h"
#include "shell/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using addintest::AddinTest;

namespace {

// Symbolic links are resolved here because Under() compares path text only.
QString Root() { return QDir(qEnvironmentVariable("QN_PLATFORM_ROOT")).canonicalPath(); }

// The added slash keeps a sibling with the same beginning out: "/r/ab" is not under "/r/a". A
// folder does not count as being under itself.
bool Under(const QString& aPath, const QString& aFolder) {
  return QFileInfo(aPath).absoluteFilePath().startsWith(QFileInfo(aFolder).absoluteFilePath() + '/');
}

QString CommonFolder() { return QDir(qn::SpecialFolderPath(qn::CSIDL_COMMON_APPDATA)).filePath("Quillnest"); }
QString ShippedManual() { return QDir(CommonFolder()).filePath("Quillnest Manual.qnprj"); }
QString UserManual() { return QDir(qn::SpecialFolderPath(qn::CSIDL_PERSONAL)).filePath("Quillnest Manual.qnprj"); }

}  // namespace

TEST_F(AddinTest, PerUserFilesAreInThePerUserFolderUnderTheRoot) {
  TQnApp* app = QnApp();
  const QString user = GetAppDataFolder();
  ASSERT_TRUE(Under(user, Root())) << user.toStdString();
  EXPECT_EQ(app->GetLangFilesFolder(), user + "/Lang");
  EXPECT_EQ(app->GetUserFormStateFile(), user + "/QnWinState.ini");
  EXPECT_EQ(app->GetUserDataDbFileName(), user + "/user_options.qnfile");
  EXPECT_EQ(app->GetChmHelpFileName(), "");
  EXPECT_EQ(app->GetBetaVersionStr(), "Stable Release");
}

TEST_F(AddinTest, TemplateAndCommonFoldersAreCreatedWhenMissing) {
  TQnApp* app = QnApp();
  // Removed first so that the getter has to create the folder; otherwise one left by an earlier
  // call would satisfy the check.
  QDir(GetAppDataFolder() + "/PrjTemplates").removeRecursively();
  const QString templates = app->GetPrjTemplateFolder();
  EXPECT_EQ(templates, GetAppDataFolder() + "/PrjTemplates");
  EXPECT_TRUE(QFileInfo(templates).isDir());

  QDir(CommonFolder()).removeRecursively();
  const QString common = app->GetQNCommonAppDataFolder();
  EXPECT_EQ(common, CommonFolder());
  EXPECT_TRUE(Under(common, Root()));
  EXPECT_TRUE(QFileInfo(common).isDir());
}

TEST_F(AddinTest, ProjectTemplatesAreTheQntmplFilesOfTheFolder) {
  TQnApp* app = QnApp();
  const QString folder = app->GetPrjTemplateFolder();
  qntest::WriteFile(folder + "/b.qntmpl", "x");
  qntest::WriteFile(folder + "/a.qntmpl", "x");
  qntest::WriteFile(folder + "/c.qnprj", "x");
  // The list starts with an entry to show that results are appended and not put in place of what
  // is there. The files are written b before a but expected in name order, and c.qnprj is left out
  // for its extension.
  QStringList list{"kept"};
  app->GetProjectTemplateList(list);
  EXPECT_EQ(list, QStringList({"kept", folder + "/a.qntmpl", folder + "/b.qntmpl"}));
}

TEST_F(AddinTest, OutlineReportTemplateMissingRaisesWithItsPath) {
  TQnApp* app = QnApp();
  // Without Word the missing template cannot be written.
  const QString file = CommonFolder() + "/Project Outline Report.docx";
  QFile::remove(file);
  QFile::remove(CommonFolder() + "/Project Outline Report.doc");
  try {
    app->GetPrjOutlineRptTemplateFileName();
    // FAIL() returns from the test and does not throw, so the catch below cannot swallow it.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Missing file: " + file);
  }
  qntest::WriteFile(file, "template");
  EXPECT_EQ(app->GetPrjOutlineRptTemplateFileName(), file);
}

TEST_F(AddinTest, TheFolderExportsIndexIsTheOutlineReport) {
  QnApp();
  // The exporter is a temporary that lives to the end of this statement, so the cast pointer may
  // be compared here but must not be kept.
  EXPECT_NE(dynamic_cast<TPrjOutlineRptExporterMSWord*>(NewIndexExporter().get()), nullptr);
}

TEST_F(AddinTest, VersionIsTheLibrarysOwnInFourNumbers) {
  TQnApp* app = QnApp();
  const QString ver = app->GetAppVerString();
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(ver).hasMatch()) << ver.toStdString();
  const std::array<int, 4> n = app->GetAppVerNumbers();
  // Ties the two forms together: the four numbers joined by dots must give the same string.
  EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]), ver);
  EXPECT_EQ(app->GetVersionCheckerURL(), "https://www.quillnest.com/check-version.php?v=" + ver);
}

TEST_F(AddinTest, AddressesAreSettingsWithDefaults) {
  TQnApp* app = QnApp();
  EXPECT_EQ(app->GetSupportEmail(), "support@quillnest.com");
  EXPECT_EQ(app->GetWebSiteURL(), "https://www.quillnest.com/");
  EXPECT_FALSE(app->GetOnlineFAQURL().isEmpty());
  EXPECT_FALSE(app->GetNewsLetterSignupUrl().isEmpty());
  EXPECT_FALSE(app->GetContactPage().isEmpty());
  // This address has no slash at its end while the default has one, yet both must give exactly one
  // slash before check-version.php.
  qn::TParamStore::Instance().SetStr(confWebSiteURL, "https://mirror.example.org");
  EXPECT_EQ(app->GetVersionCheckerURL(), "https://mirror.example.org/check-version.php?v=" + app->GetAppVerString());
  // An empty setting counts as not set, so the default address comes back.
  qn::TParamStore::Instance().SetStr(confWebSiteURL, "");
  EXPECT_EQ(app->GetWebSiteURL(), "https://www.quillnest.com/");
}

TEST_F(AddinTest, ShippedManualReplacesTheUsersCopy) {
  TQnApp* app = QnApp();
  qntest::WriteFile(ShippedManual(), "shipped v2");
  // The old copy has 31 bytes and the shipped one 10, so overwriting without truncating would
  // leave 21 old bytes at the end and fail the comparison.
  qntest::WriteFile(UserManual(), "user's old copy with more bytes");
  EXPECT_EQ(app->GetUserManualFileName(), UserManual());
  EXPECT_EQ(qntest::ReadFile(UserManual()), "shipped v2");
  // Each time again.
  qntest::WriteFile(UserManual(), "edited");
  app->GetUserManualFileName();
  EXPECT_EQ(qntest::ReadFile(UserManual()), "shipped v2");
  // Hidden files are listed too, so that a temporary file with a leading dot left by the copy
  // would be noticed.
  EXPECT_EQ(QDir(QFileInfo(UserManual()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"Quillnest Manual.qnprj"}))
      << "nothing else is left beside it";
}

TEST_F(AddinTest, WithoutAShippedManualTheUsersCopyStays) {
  TQnApp* app = QnApp();
  QFile::remove(ShippedManual());
  qntest::WriteFile(UserManual(), "mine");
  EXPECT_EQ(app->GetUserManualFileName(), UserManual());
  EXPECT_EQ(qntest::ReadFile(UserManual()), "mine");
}

TEST_F(AddinTest, UsersCopyOpenAsAProjectIsLeftAlone) {
  TQnApp* app = QnApp();
  qntest::WriteFile(ShippedManual(), "shipped");
  qntest::WriteFile(UserManual(), "open in Word");
  Host->OpenFile = UserManual().toUpper();  // the host compares without case
  // The host keeps only a pointer to this local project, which is why the pointer is cleared
  // before the test ends.
  TQnProject manual(UserManual(), QString(), nullptr);
  Host->OpenProject = &manual;
  EXPECT_EQ(app->GetUserManualFileName(), UserManual());
  EXPECT_EQ(qntest::ReadFile(UserManual()), "open in Word");
  Host->OpenProject = nullptr;
}

TEST_F(AddinTest, FailedManualCopyLeavesTheOldCopyWhole) {
  TQnApp* app = QnApp();
  // Far larger than the 8 bytes of the old copy, so that even a partly written file would show in
  // the comparison.
  qntest::WriteFile(ShippedManual(), QByteArray(200000, 'n'));
  qntest::WriteFile(UserManual(), "old copy");
  const QString folder = QFileInfo(UserManual()).absolutePath();
  // Without write permission on the folder no new file can be created in it, which makes the copy
  // fail while the old file stays readable.
  QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  {
    qntest::PermissionBitsBind bind;
    // Permission bits do not stop a privileged user such as root; the copy would then succeed and
    // the test would prove nothing about failure.
    ASSERT_TRUE(bind.Active());
    // The failed copy is not reported to the caller: the name of the old copy is returned as
    // usual.
    EXPECT_EQ(app->GetUserManualFileName(), UserManual());
  }
  // Write permission comes back so that the folder can be changed again after this test.
  QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(qntest::ReadFile(UserManual()), "old copy");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Quillnest Manual.qnprj"}));
}

TEST_F(AddinTest, DeveloperMachineTakesTheConfiguredManual) {
  TQnApp* app = QnApp();
  EXPECT_EQ(app->GetOriginalUserManualFileName(), ShippedManual());
  qn::TParamStore::Instance().SetStr(confDevUserManualFile, "/dev/manual.qnprj");
  EXPECT_EQ(app->GetOriginalUserManualFileName(), ShippedManual()) << "not a developer machine";
  // The name is given in upper case to show that the machine is recognised without regard to case.
  // Both the name and the configured file are needed; the file alone changed nothing above.
  SetDeveloperMachineName(GetComputerNameText().toUpper());
  EXPECT_EQ(app->GetOriginalUserManualFileName(), "/dev/manual.qnprj");
  SetDeveloperMachineName("");
  qn::TParamStore::Instance().SetStr(confDevUserManualFile, "");
}

TEST_F(AddinTest, ShowUserManualNeedsTheUsersCopy) {
  TQnApp* app = QnApp();
  // The shipped manual has to go as well, since it would be copied to the user's place and the
  // missing file would never be noticed.
  QFile::remove(ShippedManual());
  QFile::remove(UserManual());
  try {
    app->ShowUserManual();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Missing User Manual \"" + UserManual() + "\"");
  }
  // The exception must come before the host is asked for anything.
  EXPECT_TRUE(Host->Calls.isEmpty());
  qntest::WriteFile(UserManual(), "manual");
  app->ShowUserManual();
  EXPECT_EQ(Host->Calls, QStringList({"ActivateOpenedProjectWorkingDoc " + UserManual()}));
}
