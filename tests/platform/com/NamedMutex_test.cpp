/*
 * Tests TNamedMutex between processes and within this one. A helper program holds a mutex while
 * the test probes it with Exists, and ends normally or is killed to show that the name becomes
 * free again. Other tests check the lock folder's permissions and the accepted names. The tests
 * that hold a mutex each use a name of their own, so one left held cannot disturb another.
 */
#include "SysUtilsU.h"
#include "paths/PlatformPaths.h"
#include "shell/NamedMutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qn::TNamedMutex;

// Starts the holder and waits for it to say it holds the mutex.
bool startHolder(QProcess& p, const QString& name) {
  // Without the wait for the "held" line a test could probe before the child has its lock. The
  // loop is needed because output may arrive in pieces, and it gives up when 30 seconds pass
  // without new data or the child ends.
  p.start(QStringLiteral(QN_TEST_MUTEX_HOLDER), {name});
  if (!p.waitForStarted(30000)) return false;
  while (!p.canReadLine())
    if (!p.waitForReadyRead(30000)) return false;
  return p.readLine().trimmed() == "held";
}

TEST(NamedMutex, ExistsOnlyWhileAnotherProcessHoldsIt) {
  const QString name = "QnTestMutex_exit";
  EXPECT_FALSE(TNamedMutex::Exists(name));
  QProcess holder;
  ASSERT_TRUE(startHolder(holder, name));
  EXPECT_TRUE(TNamedMutex::Exists(name));
  EXPECT_TRUE(TNamedMutex::Exists(name)) << "a probe leaves no lock behind";
  // Closing the holder's standard input is its signal to end normally.
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(30000));
  EXPECT_FALSE(TNamedMutex::Exists(name));
}

TEST(NamedMutex, AKilledHolderLeavesNoStaleLock) {
  const QString name = "QnTestMutex_killed";
  QProcess holder;
  ASSERT_TRUE(startHolder(holder, name));
  EXPECT_TRUE(TNamedMutex::Exists(name));
  // On Unix this sends SIGKILL, which the holder cannot catch, so no cleanup code of its own can
  // free the name.
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(30000));
  EXPECT_FALSE(TNamedMutex::Exists(name));
}

TEST(NamedMutex, SeveralHoldersCoexist) {
  const QString name = "QnTestMutex_shared";
  QProcess first, second;
  ASSERT_TRUE(startHolder(first, name));
  ASSERT_TRUE(startHolder(second, name));
  first.kill();
  first.waitForFinished(30000);
  // The second holder alone must keep the name taken, so the lock is shared and not owned by
  // whoever came first.
  EXPECT_TRUE(TNamedMutex::Exists(name));
  second.kill();
  second.waitForFinished(30000);
  EXPECT_FALSE(TNamedMutex::Exists(name));
}

TEST(NamedMutex, HeldByThisProcessForGoodAndPrivately) {
  const QString name = "QnTestMutex_self";
  TNamedMutex::CreateAndHold(name);
  TNamedMutex::CreateAndHold(name);  // reuses the first
  EXPECT_TRUE(TNamedMutex::Exists(name));
  const QString folder = TNamedMutex::LockFolder();
  EXPECT_EQ(folder, qn::PlatformRoot() + "/run");
  // The mask keeps the six group and other bits, and none of them may be set.
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder + "/" + name + ".lock").constData(), &st), 0);
  // Masking with 0777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(NamedMutex, NamesOutsideTheSafeSetAreRefused) {
  for (const char* bad : {"", "../escape", "a/b", "with space", "semi;colon", "ÿ"}) {
    EXPECT_FALSE(TNamedMutex::IsValidName(QString::fromUtf8(bad))) << bad;
    EXPECT_THROW(TNamedMutex::CreateAndHold(QString::fromUtf8(bad)), EArgumentException) << bad;
  }
  EXPECT_TRUE(TNamedMutex::IsValidName("QuillnestAddinMutex_dhuDx6wb438"));
  EXPECT_TRUE(TNamedMutex::IsValidName("a.b-c_1"));
}

TEST(NamedMutex, AFolderOpenToOthersIsRefused) {
  const QString folder = TNamedMutex::LockFolder();
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
  EXPECT_THROW(TNamedMutex::Exists("QnTestMutex_any"), EOSError);
  // The mode has to be restored because the folder serves the other tests as well. The check
  // before it is an EXPECT, so this line is reached even when that one fails.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
  EXPECT_FALSE(TNamedMutex::Exists("QnTestMutex_any"));
}

}  // namespace
