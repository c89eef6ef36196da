// The hidden folders new projects are built in: a creation killed halfway
// leaves one behind, and the next creation in that folder removes it, but
// never one whose creation still runs, a link, or a folder of another name.
#include "OperatorTestSupport.h"
#include "QnNewProjectFolderU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace optest;

namespace {

QStringList buildingFolders(const QString& aFolder) {
  // The names start with a dot, so entryList would skip them without QDir::Hidden. It returns bare
  // names, which have to be joined to the folder before use.
  return QDir(aFolder).entryList({TQnNewProjectFolder::cPrefix + QLatin1Char('*')},
                                 QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The services of a process that is killed the moment the new project's
// default statuses are asked for: in the middle of writing the new file.
class TKillingServices : public TFakeAppServices {
public:
  // SIGKILL cannot be caught and no destructor runs after it, so whatever the creation has made on
  // disk by now stays there. The return below only satisfies the signature.
  TQnUserData* GetUserData() override {
    ::raise(SIGKILL);
    return nullptr;
  }
};

// Runs a creation of aTarget in a child process that is killed halfway.
void createAndGetKilled(const QString& aTarget) {
  // The kill would end the whole test program, so it happens in a forked child. The child has its
  // own copy of memory, and the services set there do not change the parent's.
  const pid_t pid = ::fork();
  if (pid == 0) {
    SetQnAppServices(std::make_shared<TKillingServices>());
    // Should the creation return after all, the _exit that follows ends the child with status 0,
    // without running the test framework's exit code twice, and the parent's check fails.
    TQnProjectOperator().CreateAndSaveNewProject(aTarget);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A failed ASSERT leaves only this helper, so the test itself still has to check that a folder
  // was left.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// Sets both access and modification time. AT_SYMLINK_NOFOLLOW ages a link itself; without it the
// folder the link points to would be changed instead.
void setAge(const QString& aPath, qint64 aSecondsAgo) {
  const timespec when{::time(nullptr) - aSecondsAgo, 0};
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(aPath).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

using OperatorNewProjectFolder = OperatorTest;

TEST_F(OperatorNewProjectFolder, AKilledCreationLeavesAFolderThatTheNextCreationRemoves) {
  const QString killed = Dir.filePath("Killed.qnprj");
  createAndGetKilled(killed);
  const QStringList left = buildingFolders(Dir.path());
  ASSERT_EQ(left.size(), 1) << "the kill left no folder: the test proves nothing";
  // The target name is still free, because the file is built inside the hidden folder first.
  EXPECT_FALSE(QFileInfo::exists(killed));
  // The folder has content, so the next creation must remove more than an empty directory.
  EXPECT_FALSE(QDir(Dir.filePath(left.first())).isEmpty());

  ASSERT_TRUE(Op.CreateAndSaveNewProject(Dir.filePath("Next.qnprj")));
  EXPECT_EQ(buildingFolders(Dir.path()), QStringList());
  EXPECT_EQ(QueryInt(Dir.filePath("Next.qnprj"), "select count(*) from Docs"), 5);
  EXPECT_TRUE(MsgBoxes->Shown().isEmpty());
}

TEST_F(OperatorNewProjectFolder, AFolderWhoseCreationStillRunsIsLeftAlone) {
  // While this object lives, it stands for a creation in progress in the same folder.
  TQnNewProjectFolder running(Dir.path());
  ASSERT_TRUE(running.IsValid());
  qntest::WriteFile(running.FilePath("Other.qnprj"), "being written");
  ASSERT_TRUE(Op.CreateAndSaveNewProject(Dir.filePath("Next.qnprj")));
  EXPECT_EQ(qntest::ReadFile(running.FilePath("Other.qnprj")), QByteArray("being written"));
  // The creation above has already had its chance to clean up; a direct call must also find
  // nothing to remove, and 0 is its count.
  EXPECT_EQ(TQnNewProjectFolder::RemoveStale(Dir.path()), 0);
}

TEST_F(OperatorNewProjectFolder, AFolderWithoutOwnerIsRemovedOnlyOnceAnHourOld) {
  const QString old = Dir.filePath(".qnnew-Ab12Cd");
  const QString fresh = Dir.filePath(".qnnew-Ef34Gh");
  qntest::WriteFile(old + "/Book.qnprj", "left by an older build");
  qntest::WriteFile(fresh + "/Book.qnprj", "just made by an older build");
  // Ages are set after the files are written, since adding a file renews the folder's modification
  // time. 7200 seconds is past the hour and 60 is not, so one folder goes.
  setAge(old, 2 * 60 * 60);
  setAge(fresh, 60);
  EXPECT_EQ(TQnNewProjectFolder::RemoveStale(Dir.path()), 1);
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_TRUE(QFileInfo::exists(fresh + "/Book.qnprj"));
}

TEST_F(OperatorNewProjectFolder, LinksAndFoldersOfOtherNamesAreNeverTouched) {
  const QString elsewhere = Dir.filePath("elsewhere");
  qntest::WriteFile(elsewhere + "/keep.txt", "keep");
  // The name fits the pattern and the age is made to fit below, so only its being a link can save
  // it.
  const QString link = Dir.filePath(".qnnew-Li9kAb");
  ASSERT_TRUE(QFile::link(elsewhere, link));
  // This has the prefix, but not the six letters and digits that follow it in the other names
  // here.
  const QString otherName = Dir.filePath(".qnnew-mine-too");
  qntest::WriteFile(otherName + "/keep.txt", "keep");
  setAge(link, 2 * 60 * 60);
  setAge(otherName, 2 * 60 * 60);
  ASSERT_TRUE(Op.CreateAndSaveNewProject(Dir.filePath("Next.qnprj")));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // A removal that followed the link would have emptied this folder.
  EXPECT_EQ(qntest::ReadFile(elsewhere + "/keep.txt"), QByteArray("keep"));
  EXPECT_EQ(qntest::ReadFile(otherName + "/keep.txt"), QByteArray("keep"));
}

TEST_F(OperatorNewProjectFolder, CreatingInAFolderThatDoesNotExistSaysSo) {
  const QString target = Dir.filePath("nowhere/Book.qnprj");
  EXPECT_FALSE(Op.CreateAndSaveNewProject(target));
  EXPECT_EQ(Boxes(), QStringList({"Error saving project file.: " + target + "\r\n\r\nThe project file " + target +
                                  " cannot be made: its folder " + Dir.filePath("nowhere") + " does not exist."}));
  // The missing folder is reported, not created on the way.
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("nowhere")));
}

}  // namespace
