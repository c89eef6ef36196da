// Documents opened in outside programs: a stub program started with the
// file as its one argument rewrites it or leaves it and ends (or waits to
// be ended). What it changed is stored in the project file and the file is
// removed; what it left is neither stored nor removed; a program still
// running when its window goes is ended without storing anything.
#include "MainWindowTestSupport.h"

#include "AdxPaneInstanceMgrU.h"
#include "DocsDbU.h"
#include "ExternalExeFilesU.h"
#include "QnDocU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"
#include "ZuMormotUtils.h"
#include "process/ProcessWindowQuery.h"
#include "shell/Launcher.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace addintest;

namespace {

// Stored tells these two contents apart, so they have to differ.
constexpr char kOriginal[] = "original content";
constexpr char kEdited[] = "edited";

// Sets up a project file in a temporary folder, a project over it, and a main window that reaches
// the project through a recording pane and form. The launcher is told which program belongs to a
// file, and that program is a real shell script, so the tests deal with real processes and have to
// wait for them.
class ExternalExeTest : public ::testing::Test {
protected:
  void SetUp() override {
    prevLauncher = qn::SetLauncher(launcher);
    db = std::make_shared<TDocsDb>();
    ASSERT_TRUE(db->OpenDatabase(dir.filePath(QStringLiteral("Book.qnprj")), true, true));
    project = std::make_unique<TQnProject>(dir.filePath(QStringLiteral("Book.qnprj")), QString(), db);
    // The form is where the window finds its current project; a test sets this to null to act as
    // if the project had been closed.
    form.Project = project.get();
    pane.Form = &form;
    win = std::make_unique<TWordAddinProjectMainWindow>(word::Application::Create());
    win->SetPrjMgrPane(&pane);
  }
  void TearDown() override {
    // The window goes first, while the project, the database and the launcher it works with are
    // still there. Programs that a test left running end with it.
    win.reset();
    qn::SetLauncher(prevLauncher);
  }

  // A document with stored content, under the project's root.
  TQnDoc* AddDoc(qint64 aId, const QString& aTitle) {
    auto* doc = new TQnDoc(project->RootDoc());
    doc->SetDocId(aId);
    doc->SetTitle(aTitle);
    // The extension becomes the suffix of the file handed to the program: the title "Chapter One"
    // gives "Chapter One.txt".
    doc->SetExt(QStringLiteral(".txt"));
    project->RootDoc()->AddChild(doc, project->RootDoc()->GetLastChild());
    // The document is saved before its content, because the content is stored under the id alone.
    db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
    QBuffer content;
    content.setData(kOriginal);
    content.open(QIODevice::ReadOnly);
    db->SaveDocContentFromStream(aId, content);
    return doc;
  }
  // The program every file is opened with: a shell script running aBody.
  void UseProgram(const QString& aBody) {
    // The counter gives each script a name of its own, stub1.sh, stub2.sh and so on, so a second
    // one never overwrites a script that may still be running.
    const QString path = dir.filePath(QStringLiteral("stub%1.sh").arg(++stubs));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + aBody + "\n").toUtf8());
    // The script is closed before it is used, as a system may refuse to run a file that is still
    // open for writing. It also needs the execute permission set below.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    launcher->SetAssociatedProgram(path);
  }
  // The content stored for the document, as SQL reads it from the file.
  QByteArray Stored(qint64 aId) {
    // The comparison is made inside the database: a count of 1 means that the row with this id
    // holds exactly these bytes. Content that matches neither constant comes back as "?", so a
    // failed check shows that it was something else.
    const bool edited =
        SelectInt64(db->Connection(), QStringLiteral("SELECT count(*) FROM Docs WHERE DocId = ? AND Content = ?"),
                    {aId, QByteArray(kEdited)}) == 1;
    const bool original =
        SelectInt64(db->Connection(), QStringLiteral("SELECT count(*) FROM Docs WHERE DocId = ? AND Content = ?"),
                    {aId, QByteArray(kOriginal)}) == 1;
    return edited ? QByteArray(kEdited) : original ? QByteArray(kOriginal) : QByteArray("?");
  }
  bool WaitForEnds() {
    // The wait runs the event loop, through which the window learns that a program has ended. It
    // gives up after 20 seconds and returns false.
    return QTest::qWaitFor([this] { return win->GetExternalExeOpenFileCount() == 0; }, 20000);
  }
  // A file that cannot be opened reads as empty, just like an empty one.
  static QByteArray Read(const QString& aPath) {
    QFile f(aPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Declared first and so destroyed last, after the members that use the database file inside it.
  QTemporaryDir dir;
  int stubs = 0;
  std::shared_ptr<qn::TRecordingLauncher> launcher = std::make_shared<qn::TRecordingLauncher>();
  std::shared_ptr<qn::ILauncher> prevLauncher;
  std::shared_ptr<TDocsDb> db;
  std::unique_ptr<TQnProject> project;
  // The form keeps to this log, so the log is declared ahead of it.
  TCallLog log;
  TRecordingPrjMgrForm form{log};
  TRecordingPrjMgrPane pane;
  std::unique_ptr<TWordAddinProjectMainWindow> win;
};

// Signal 0 delivers nothing and only tests whether the process exists. A child that has ended but
// was not waited for still exists in this sense, so true also means that it was reaped.
bool ProcessGone(qint64 aPid) { return ::kill(pid_t(aPid), 0) != 0; }

// Records which processes were asked to show their windows in front.
class TRecordingWindowQuery : public qn::IProcessWindowQuery {
public:
  QList<qint64> Raised;
  int VisibleWindowCount(qint64) override { return qn::kUnknownWindowCount; }
  int PostCloseToTopLevelWindows(qint64) override { return 0; }
  // The id is noted before failure is reported, so a test sees the attempt even though no window
  // is raised.
  bool BringFirstTopLevelWindowToFront(qint64 aPid) override {
    Raised << aPid;
    return false;
  }
};

}  // namespace

TEST_F(ExternalExeTest, AChangedFileIsStoredBackAndDeleted) {
  TQnDoc* doc = AddDoc(2, QStringLiteral("Chapter One"));
  // The script pauses briefly, then overwrites the file. arg fills in only the percent marker;
  // "$1" stays for the shell, which puts the file's path there.
  UseProgram(QStringLiteral("sleep 0.05; printf '%1' > \"$1\"").arg(QLatin1String(kEdited)));
  win->OpenDocWithExternalExe(project.get(), doc);
  ASSERT_EQ(win->GetExternalExeOpenFileCount(), 1);
  // The path is copied now because index 0 is gone once the program has ended.
  const QString path = win->ExternalFiles().FilePath(0);
  EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Chapter One.txt"));
  // Raising goes through the process-window query, which cannot reach
  // another program's windows here.
  auto query = std::make_shared<TRecordingWindowQuery>();
  const auto prevQuery = qn::SetProcessWindowQuery(query);
  EXPECT_TRUE(win->IsDocOpenedInExternalExe(doc, false));
  EXPECT_TRUE(win->IsDocOpenedInExternalExe(doc, true));
  qn::SetProcessWindowQuery(prevQuery);
  // Of the two questions above only the one with true asks for raising, so the process is listed
  // exactly once.
  EXPECT_EQ(query->Raised, QList<qint64>{win->ExternalFiles().ProcessId(0)});
  ASSERT_TRUE(WaitForEnds());
  EXPECT_EQ(Stored(2), QByteArray(kEdited));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(win->IsDocOpenedInExternalExe(doc, false));
}

TEST_F(ExternalExeTest, AnUnchangedFileIsNeitherStoredNorDeleted) {
  TQnDoc* doc = AddDoc(2, QStringLiteral("Notes"));
  UseProgram(QStringLiteral("exit 0"));
  win->OpenDocWithExternalExe(project.get(), doc);
  const QString path = win->ExternalFiles().FilePath(0);
  // Read before waiting: the file already holds the stored content when the program is started.
  EXPECT_EQ(Read(path), QByteArray(kOriginal));
  ASSERT_TRUE(WaitForEnds());
  EXPECT_EQ(Stored(2), QByteArray(kOriginal));
  EXPECT_EQ(Read(path), QByteArray(kOriginal));
}

TEST_F(ExternalExeTest, TwoDocumentsWithOneTitleGetTheirOwnFiles) {
  TQnDoc* a = AddDoc(2, QStringLiteral("Scene"));
  TQnDoc* b = AddDoc(3, QStringLiteral("Scene"));
  // exec turns the shell into the sleep, so ending the started process ends the sleep as well and
  // leaves no child behind. Both programs run until the window is freed in TearDown.
  UseProgram(QStringLiteral("exec sleep 60"));
  win->OpenDocWithExternalExe(project.get(), a);
  win->OpenDocWithExternalExe(project.get(), b);
  ASSERT_EQ(win->GetExternalExeOpenFileCount(), 2);
  const QString first = win->ExternalFiles().FilePath(0);
  const QString second = win->ExternalFiles().FilePath(1);
  EXPECT_NE(first, second);
  // One folder serves both, so the equal titles must lead to different file names.
  EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
  // The program got each file as its one argument.
  const auto calls = launcher->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Args, QStringList{first});
  EXPECT_EQ(calls[1].Args, QStringList{second});
}

TEST_F(ExternalExeTest, TheFolderIsPrivateAndTitlesStayOneNameInIt) {
  const QFileInfo folder(TExternalExeFiles::TempFolder());
  // None of the group and other permissions may be set; those of the owner are not looked at.
  EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  // Separators inside a title turn into underscores, while dots, dashes and separators at its
  // start are dropped: "../../etc/passwd" gives "etc_passwd". Where nothing is left, as for ".."
  // or an empty title, the name is "Document".
  const struct {
    const char* title;
    const char* stem;
  } cases[] = {
      {"../../etc/passwd", "etc_passwd"}, {"-rf", "rf"},       {"..", "Document"},
      {".hidden", "hidden"},               {"", "Document"},    {"a/b\\c", "a_b_c"},
      {"Plain Title", "Plain Title"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TExternalExeFiles::SafeFileStem(QString::fromUtf8(c.title)), QString::fromUtf8(c.stem)) << c.title;

  TQnDoc* doc = AddDoc(2, QStringLiteral("../Escape"));
  UseProgram(QStringLiteral("exit 0"));
  win->OpenDocWithExternalExe(project.get(), doc);
  // The same rule checked on a real opening: a title that starts with "../" still yields a file
  // directly in the folder.
  EXPECT_EQ(QFileInfo(win->ExternalFiles().FilePath(0)).absolutePath(), folder.absoluteFilePath());
}

TEST_F(ExternalExeTest, StoringBackBeforeTheProjectClosesTakesAChangedFile) {
  TQnDoc* doc = AddDoc(2, QStringLiteral("Draft"));
  // The program writes at once and then stays alive as a sleep, so the file has changed while its
  // process is still running.
  UseProgram(QStringLiteral("printf '%1' > \"$1\"; exec sleep 60").arg(QLatin1String(kEdited)));
  win->OpenDocWithExternalExe(project.get(), doc);
  const QString path = win->ExternalFiles().FilePath(0);
  // The shell empties the file before printf fills it, so the test waits for the whole text and
  // not merely for a change.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Read(path) == kEdited; }, 20000));
  // The result is the number of files stored. The second call gives 0 because the file has not
  // changed since the first one stored it.
  EXPECT_EQ(win->StoreBackChangedExternalFiles(), 1);
  EXPECT_EQ(Stored(2), QByteArray(kEdited));
  EXPECT_EQ(win->StoreBackChangedExternalFiles(), 0);  // nothing new since
  EXPECT_EQ(win->GetExternalExeOpenFileCount(), 1);    // the program goes on
}

TEST_F(ExternalExeTest, UnregisteringTheWindowEndsARunningProgramWithoutStoring) {
  // This test uses the window that the registry makes for the pane, not the fixture's own, because
  // unregistering is what has to end the program.
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  const word::ApplicationPtr app = word::Application::Create();
  const word::DocumentPtr wordDoc = app->Documents()->Add();
  TWordDocInfo* info = registry->RegisterPrjMgrPane(app, wordDoc, &pane);
  ASSERT_NE(info, nullptr);
  IProjectMainWindow* entryWin = info->ProjectMainWin.get();

  TQnDoc* doc = AddDoc(2, QStringLiteral("Draft"));
  // Rewrites the file only when it is ended politely; a kill stores nothing.
  UseProgram(QStringLiteral("trap 'printf %1 > \"$1\"; exit 0' TERM; while :; do sleep 0.1; done")
                 .arg(QLatin1String(kEdited)));
  entryWin->OpenDocWithExternalExe(project.get(), doc);
  auto* mainWin = dynamic_cast<TWordAddinProjectMainWindow*>(entryWin);
  ASSERT_NE(mainWin, nullptr);
  // The process id and the path are copied before unregistering, since the window may not be asked
  // afterwards.
  const qint64 pid = mainWin->ExternalFiles().ProcessId(0);
  const QString path = mainWin->ExternalFiles().FilePath(0);

  registry->UnregisterTaskPanes(wordDoc);
  EXPECT_TRUE(ProcessGone(pid));
  // Delivers a notice of the program's end that may still be queued; even then nothing may be
  // stored.
  QCoreApplication::processEvents();
  EXPECT_EQ(Stored(2), QByteArray(kOriginal));
  EXPECT_EQ(Read(path), QByteArray(kOriginal));
  // The registry is shared by the whole process, so it is freed here and keeps nothing for the
  // next test.
  TAdxPaneInstanceMgr::FreeInstance();
}

TEST_F(ExternalExeTest, AnEndAfterTheProjectClosedIsIgnored) {
  TQnDoc* doc = AddDoc(2, QStringLiteral("Draft"));
  // The pause leaves time to take the project away before the file is rewritten.
  UseProgram(QStringLiteral("sleep 0.2; printf '%1' > \"$1\"").arg(QLatin1String(kEdited)));
  win->OpenDocWithExternalExe(project.get(), doc);
  const QString path = win->ExternalFiles().FilePath(0);
  form.Project = nullptr;  // the window's project was closed meanwhile
  ASSERT_TRUE(WaitForEnds());
  EXPECT_EQ(Stored(2), QByteArray(kOriginal));
  EXPECT_EQ(Read(path), QByteArray(kEdited));  // the edits stay on disk
}

TEST_F(ExternalExeTest, FailuresToStartLeaveNothingBehind) {
  TQnDoc* doc = AddDoc(2, QStringLiteral("Lonely"));
  // The first case has no program for the file at all, the second names one that does not exist,
  // so the opening fails at two different points. The messages are compared by a part of their
  // text.
  const struct {
    const char* name;
    QString program;
    QString message;
  } cases[] = {
      {"no association", QString(), QStringLiteral("No program on this computer opens \"Lonely.txt\".")},
      {"missing program", dir.filePath(QStringLiteral("missing")), QStringLiteral("could not be started")},
  };
  for (const auto& c : cases) {
    launcher->SetAssociatedProgram(c.program);
    try {
      win->OpenDocWithExternalExe(project.get(), doc);
      // Records the failure without leaving the test, so the checks below and the next case still
      // run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(c.message)) << c.name << ": " << e.Message().toStdString();
    }
    EXPECT_EQ(win->GetExternalExeOpenFileCount(), 0) << c.name;
    // The file written for the program must be removed again when the start fails. The pattern
    // also catches a name with something appended, and no other test here uses this title, so
    // their leftovers cannot match.
    EXPECT_TRUE(QDir(TExternalExeFiles::TempFolder()).entryList({QStringLiteral("Lonely*")}, QDir::Files).isEmpty())
        << c.name;
  }
}
