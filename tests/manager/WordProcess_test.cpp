// Word is running when a process of Word's name or of the Word stand-in
// host's name exists, in any letter case.

#include "ProcessInfo.h"
#include "WordProcessU.h"
#include "host/WordHostExeName.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The whole name must match, apart from letter case: "winword" without its extension and
// "winword.exe.bak" are both rejected, as is the empty name.
TEST(WordProcess, WordsNamesInAnyCase) {
  struct Case {
    const char* Name;
    bool IsWord;
  };
  const Case cases[] = {
      {"winword.exe", true},  {"WINWORD.EXE", true},  {"WinWord.Exe", true},   {"qn-wordhost", true},
      {"QN-WordHost", true},  {"winword", false},     {"winword.exe.bak", false}, {"qn-wordhost2", false},
      {"xwinword.exe", false}, {"", false},           {"soffice.bin", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWordExeName(QString::fromLatin1(c.Name)), c.IsWord) << c.Name;
  // Ties the literal "qn-wordhost" used above to the constant that holds the host's name.
  EXPECT_TRUE(IsWordExeName(QString::fromLatin1(host::kWordHostExeName)));
}

TEST(WordProcess, AnEndedProcessIsNotRunning) {
  TProcessCollection list;
  TProcessSnapshot live;
  live.ProcessID = 101;
  live.ExeFile = "WINWORD.EXE";
  // Has Word's name and differs from the live one only in its ID and the Ended flag, so the flag
  // alone must exclude it.
  TProcessSnapshot zombie = live;
  zombie.ProcessID = 102;
  zombie.Ended = true;
  TProcessSnapshot other = live;
  other.ProcessID = 103;
  other.ExeFile = "bash";
  TProcessSnapshot host = live;
  host.ProcessID = 104;
  host.ExeFile = "qn-wordhost";
  for (const auto& s : {live, zombie, other, host}) list.Add(s);
  // 102 has ended and 103 has another name; the rest come back in the order they were added.
  EXPECT_EQ(WordProcessIds(list), (QList<qint64>{101, 104}));
}

// A copy of a small program under the name, so the process list reads the
// name from the executable itself.
TEST(WordProcess, ACopyRunningUnderWordsNameIsFoundWhileItRuns) {
  const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
  ASSERT_FALSE(sleep.isEmpty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"winword.exe", "WinWord.EXE", "qn-wordhost", "QN-WORDHOST"}) {
    SCOPED_TRACE(name);
    const QString exe = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(sleep, exe));
    // The copy needs the execute permission, or the process could not be started.
    ASSERT_TRUE(QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess child;
    child.start(exe, {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    // Looks for this child's own ID, as another process of that name could be running on the
    // machine.
    EXPECT_TRUE(RunningWordProcessIds().contains(pid));
    EXPECT_TRUE(IsWordProcessRunning());
    child.kill();
    // Waiting also collects the ended child; until then it could remain in the process list as a
    // zombie.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(RunningWordProcessIds().contains(pid));
  }
}

TEST(WordProcess, AProcessOfAnotherNameIsNotWord) {
  QProcess child;
  child.start(QStandardPaths::findExecutable(QStringLiteral("sleep")), {QStringLiteral("60")});
  ASSERT_TRUE(child.waitForStarted());
  // Only the child's ID is checked. IsWordProcessRunning could be true here because of an
  // unrelated process.
  EXPECT_FALSE(RunningWordProcessIds().contains(child.processId()));
  child.kill();
  child.waitForFinished();
}

}  // namespace
