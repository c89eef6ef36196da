/*
 * Tests how files, links and mails are handed to the desktop, without starting any program. The
 * shell functions are run against a recording launcher set for the whole process, which also
 * supplies the result code. The desktop launcher is tested one level lower, with a callback in
 * place of the process start, so the exact program and arguments can be compared. The remaining
 * tests cover special folders, variants, and the details added to automation errors.
 */
#include "SysUtilsU.h"
#include "ZuShellUtilsU.h"
#include "paths/PlatformPaths.h"
#include "shell/Launcher.h"
#include "shell/SpecialFolders.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

using qn::TRecordingLauncher;

class ShellUtils : public ::testing::Test {
protected:
  // Keeps the launcher that was set before, so that TearDown can put it back.
  void SetUp() override { FPrevious = qn::SetLauncher(FLauncher); }
  void TearDown() override {
    qn::SetLauncher(FPrevious);
    // The hook is process-wide as well and would otherwise stay set for later tests.
    SetShellBusyCursorHook(nullptr);
  }
  std::shared_ptr<TRecordingLauncher> FLauncher = std::make_shared<TRecordingLauncher>();
  std::shared_ptr<qn::ILauncher> FPrevious;
};

// The hook is a plain function that cannot capture anything, so it records into a global that the
// test clears first.
std::vector<bool> gBusy;
void recordBusy(bool busy) { gBusy.push_back(busy); }

TEST_F(ShellUtils, ShellOpenFileRaisesTheShellsAnswer) {
  EXPECT_TRUE(ShellOpenFile("https://example.org/?a=1&b=2", false));
  FLauncher->SetResult(qn::SE_ERR_NOASSOC);
  try {
    // The last argument asks for an exception on failure; without it the same failure only returns
    // false.
    ShellOpenFile("/data/notes.xyz", false, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "ShellExecute error: 31; URL: /data/notes.xyz");
  }
  EXPECT_FALSE(ShellOpenFile("/data/notes.xyz", false, false));
  const auto calls = FLauncher->Calls();
  // Failed attempts are recorded too, so all three calls are there.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Kind, "open");
  EXPECT_EQ(calls[0].Args, QStringList{"https://example.org/?a=1&b=2"});
}

TEST_F(ShellUtils, BusyCursorIsResetEvenOnFailure) {
  gBusy.clear();
  SetShellBusyCursorHook(&recordBusy);
  FLauncher->SetResult(2);
  EXPECT_THROW(ShellOpenFile("missing", true, true), Exception);
  // The false after the true shows that the cursor is reset before the exception leaves the
  // function.
  EXPECT_EQ(gBusy, (std::vector<bool>{true, false}));
  ShowFileInExplorer("/a b/c d.txt", false);
  EXPECT_EQ(gBusy.size(), 2u);  // not asked for: not shown
}

TEST_F(ShellUtils, ShowFileInExplorerPassesThePathWhole) {
  FLauncher->SetResult(qn::SE_OK);
  EXPECT_TRUE(ShowFileInExplorer("/home/u/My Documents/a \"quoted\" file.docx"));
  const auto calls = FLauncher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, "show");
  // Blanks and quotes arrive as they are: the path is neither quoted nor split on the way.
  EXPECT_EQ(calls[0].Args, QStringList{"/home/u/My Documents/a \"quoted\" file.docx"});
}

TEST_F(ShellUtils, AssociatedExecutableComesFromTheLauncher) {
  FLauncher->SetAssociatedProgram("/usr/bin/writer");
  EXPECT_EQ(FindAssociatedExecutable("/x/a.odt"), "/usr/bin/writer");
}

// ---------------------------------------------------------------- the desktop launcher

struct TStarted {
  // What would have been started, kept instead of running it.
  QString Program;
  QStringList Args;
};

TEST(DesktopLauncher, HandsEachTargetOverAsOneArgument) {
  QTemporaryDir dir;
  // Blanks and a semicolon would break this name apart if a shell ever read it; it must arrive as
  // one argument.
  const QString withBlanks = qntest::WriteFile(dir.filePath("my file; rm -rf x.pdf"), "x");
  qntest::WriteFile(dir.filePath("-n"), "x");
  std::vector<TStarted> started;
  qn::TDesktopLauncher launcher(
      [&](const QString& p, const QStringList& a) {
        started.push_back({p, a});
        // Returning true reports a successful start, which the launcher turns into SE_OK.
        return true;
      },
      {"/usr/bin/xdg-open"});

  EXPECT_EQ(launcher.Open(withBlanks), qn::SE_OK);
  EXPECT_EQ(launcher.Open("https://example.org/a b?x=1&y=2"), qn::SE_OK);
  const QString saved = QDir::currentPath();
  // The name "-n" is relative, so the folder must be the current one for the file to be found.
  QDir::setCurrent(dir.path());
  EXPECT_EQ(launcher.Open("-n"), qn::SE_OK);  // never read as an option
  QDir::setCurrent(saved);
  EXPECT_EQ(launcher.ShowInFolder(withBlanks), qn::SE_OK);
  EXPECT_EQ(launcher.Mail("a@b.example", "Hi & bye", "line 1\nline 2"), qn::SE_OK);

  ASSERT_EQ(started.size(), 5u);
  for (const TStarted& s : started) {
    EXPECT_EQ(s.Program, "/usr/bin/xdg-open");
    EXPECT_EQ(s.Args.size(), 1);
  }
  EXPECT_EQ(started[0].Args[0], withBlanks);
  EXPECT_EQ(started[1].Args[0], "https://example.org/a b?x=1&y=2");
  // The relative name was made absolute, so it no longer begins with a dash and xdg-open cannot
  // take it for an option.
  EXPECT_EQ(started[2].Args[0], dir.filePath("-n"));
  // To show a file, its folder is what gets opened.
  EXPECT_EQ(started[3].Args[0], dir.path());
  // Subject and body are percent-encoded: the "&" becomes %26 so that it does not begin a new
  // field, and the line break becomes %0A.
  EXPECT_EQ(started[4].Args[0], "mailto:a@b.example?subject=Hi%20%26%20bye&body=line%201%0Aline%202");
}

TEST(DesktopLauncher, RefusesWhatItCannotOpen) {
  int starts = 0;
  // Counts the start and then returns true, by way of the comma operator.
  auto count = [&](const QString&, const QStringList&) { return ++starts, true; };
  qn::TDesktopLauncher launcher(count, {"/usr/bin/gio", "open"});
  EXPECT_EQ(launcher.Open("/no/such/file.docx"), qn::SE_ERR_FNF);
  EXPECT_EQ(launcher.Open(""), qn::SE_ERR_FNF);
  EXPECT_EQ(launcher.Open("javascript:alert(1)"), qn::SE_ERR_ACCESSDENIED);
  EXPECT_EQ(launcher.ShowInFolder("/no/such/file"), qn::SE_ERR_FNF);
  // Missing files, an empty target and a script address are all turned down before any process is
  // started.
  EXPECT_EQ(starts, 0);

  qn::TDesktopLauncher failing([](const QString&, const QStringList&) { return false; }, {"/bin/false"});
  // The address is acceptable here, but the start itself fails, which is reported as a missing
  // association.
  EXPECT_EQ(failing.Open("https://example.org"), qn::SE_ERR_NOASSOC);
}

TEST(DesktopLauncher, WordDocumentsTakeTheRegisteredRoute) {
  QTemporaryDir dir;
  // The upper-case extension also checks that the case of the ending is ignored.
  const QString doc = qntest::WriteFile(dir.filePath("Chapter.DOCX"), "x");
  const QString pdf = qntest::WriteFile(dir.filePath("Notes.pdf"), "x");
  std::vector<TStarted> started;
  qn::TDesktopLauncher launcher(
      [&](const QString& p, const QStringList& a) {
        started.push_back({p, a});
        return true;
      },
      {"/usr/bin/xdg-open"});
  QStringList routed;
  bool accept = true;
  // The route refers to local variables, so it must not stay registered beyond this test.
  const qn::TDocumentOpenRoute previous = qn::SetDocumentOpenRoute([&](const QString& path, QString*) {
    routed << path;
    return accept;
  });

  EXPECT_EQ(launcher.Open(doc), qn::SE_OK);
  EXPECT_EQ(launcher.Open(pdf), qn::SE_OK);  // not a word processor's file: the desktop's way
  accept = false;
  // A route that refuses ends the attempt. There is no second try through the desktop, which is
  // why started holds only the PDF.
  EXPECT_EQ(launcher.Open(doc), qn::SE_ERR_NOASSOC);
  EXPECT_EQ(routed, QStringList({doc, doc}));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].Args[0], pdf);

  qn::SetDocumentOpenRoute(previous);
  // Functions cannot be compared for equality, so this fails only if a route is still set although
  // there was none before.
  EXPECT_FALSE(static_cast<bool>(qn::DocumentOpenRoute()) && !previous);
  EXPECT_TRUE(qn::IsWordDocumentPath("a.Rtf"));
  // Only the last extension counts.
  EXPECT_FALSE(qn::IsWordDocumentPath("a.docx.exe"));
}

TEST(DesktopLauncher, Urls) {
  EXPECT_TRUE(qn::IsLaunchableUrl("HTTPS://example.org"));
  EXPECT_TRUE(qn::IsLaunchableUrl("mailto:a@b.example"));
  // A drive letter looks like a scheme, but it must be treated as a path.
  EXPECT_FALSE(qn::IsLaunchableUrl("C:\\x.doc"));
  // A colon after a slash belongs to a file name and does not make a scheme.
  EXPECT_FALSE(qn::IsLaunchableUrl("/tmp/x:y"));
  EXPECT_FALSE(qn::IsLaunchableUrl("vbscript:x"));
  // Empty parts are left out altogether, and the question mark with them.
  EXPECT_EQ(qn::BuildMailtoUrl("a@b.example", "", ""), "mailto:a@b.example");
  // The "?" and "=" in the address are encoded, so they stay part of it and do not add a field;
  // the "@" is kept.
  EXPECT_EQ(qn::BuildMailtoUrl("a@b.example?cc=c@d.example", "", "x"),
            "mailto:a@b.example%3Fcc%3Dc@d.example?body=x");
}

// ---------------------------------------------------------------- folders and variants

TEST(ShellFolders, SpecialFoldersLieUnderThePlatformRoot) {
  const QString root = qn::PlatformRoot();
  EXPECT_EQ(GetUserAppDataFolder(), qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData));
  EXPECT_EQ(GetCommonAppDataFolder(), qn::PlatformFolder(qn::TPlatformFolder::CommonAppData));
  EXPECT_EQ(GetMyDocumentsFolder(), qn::PlatformFolder(qn::TPlatformFolder::Documents));
  EXPECT_EQ(GetSpecialFolderPath(qn::CSIDL_DESKTOPDIRECTORY), qn::PlatformFolder(qn::TPlatformFolder::Desktop));
  // The slash after the root matters: without it, a neighbouring folder whose name merely begins
  // with the root's name would pass.
  for (const QString& f : {GetUserAppDataFolder(), GetCommonAppDataFolder(), GetMyDocumentsFolder()})
    EXPECT_TRUE(f.startsWith(root + "/")) << f.toStdString();
  EXPECT_EQ(GetSpecialFolderPath(0x0027), "");  // not known here
}

TEST(ShellVariants, AssignedAndMembers) {
  EXPECT_FALSE(IsVariantAssigned(QVariant()));
  EXPECT_FALSE(IsVariantAssigned(QVariant::fromValue(nullptr)));
  // Zero and an empty string are values, so they count as assigned; only an invalid variant or a
  // null pointer does not.
  EXPECT_TRUE(IsVariantAssigned(QVariant(0)));
  EXPECT_TRUE(IsVariantAssigned(QVariant(QString())));

  QObject obj;
  // A property added at run time, found below next to a built-in property and a slot, each
  // regardless of case.
  obj.setProperty("Saved", true);
  const QVariant v = QVariant::fromValue(&obj);
  EXPECT_TRUE(DispatchHasMember(v, "objectName"));
  EXPECT_TRUE(DispatchHasMember(v, "DELETELATER"));
  EXPECT_TRUE(DispatchHasMember(v, "saved"));
  EXPECT_FALSE(DispatchHasMember(v, "Bibliography"));
  EXPECT_FALSE(DispatchHasMember(QVariant(5), "objectName"));
  // A variant can hold a typed null pointer, which must give false and not be followed.
  EXPECT_FALSE(DispatchHasMember(QVariant::fromValue(static_cast<QObject*>(nullptr)), "objectName"));
}

// What an automation error adds to its message, by class and flag.
TEST(ShellOleErrors, AppendOleErrorInfo) {
  struct Case {
    const char* name;
    // Held through the base class, so the function has to find out the real kind of error by
    // itself.
    std::unique_ptr<Exception> error;
    bool withSource;
    QString expected;
  };
  // A plain array, since the move-only pointers could not be copied out of a vector's initialiser
  // list.
  Case cases[] = {
      {"plain exception: untouched", std::make_unique<Exception>("Failed"), true, "Failed"},
      {"system error: the code", std::make_unique<EOleSysError>("Failed", -2147467259), false,
       "Failed; ErrorCode: -2147467259"},
      {"system error with the flag: no source to add", std::make_unique<EOleSysError>("Failed", 5), true,
       "Failed; ErrorCode: 5"},
      {"automation error without the flag: the code only", std::make_unique<EOleException>("Failed", 7, "Word"),
       false, "Failed; ErrorCode: 7"},
      {"automation error with the flag: code and source", std::make_unique<EOleException>("Failed", 7, "Word"),
       true, "Failed; ErrorCode: 7; ErrorSource: Word"},
      {"automation error without a source", std::make_unique<EOleException>("Failed", 7, ""), true,
       "Failed; ErrorCode: 7"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppendOleErrorInfo(*c.error, c.withSource);
    EXPECT_EQ(c.error->Message(), c.expected);
    // The text from what() has to follow the changed message, or callers that catch std::exception
    // would see the old one.
    EXPECT_STREQ(c.error->what(), c.expected.toUtf8().constData());
  }
}

}  // namespace
