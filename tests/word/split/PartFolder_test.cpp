// The folder a split part's file goes through: owner-only, on a RAM file
// system when the user has a private one there, and never one that someone
// else made or that is open to others.
#include "shell/PrivateFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, not stat, so a link is judged as itself and fails S_ISDIR even when it points to a
// private folder. The mask 077 keeps the group and other bits: 0700 gives 0 and passes, 0755 gives
// 055 and fails. A path that can't be read counts as not private.
bool IsPrivateFolder(const QString& path) {
  struct stat st{};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// A scratch root on /dev/shm (a RAM file system on Linux), or skips.
std::unique_ptr<QTemporaryDir> RamRoot() {
  // Returns null instead of skipping here, because GTEST_SKIP only leaves the function it stands
  // in; each caller has to test the pointer and skip in its own body.
  if (!QDir(QStringLiteral("/dev/shm")).exists() || !qn::IsOnRamFileSystem(QStringLiteral("/dev/shm"))) return nullptr;
  auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/qn-partfolder-XXXXXX"));
  // The QTemporaryDir deletes its tree when destroyed, so whatever a test puts below the root goes
  // when the pointer leaves scope.
  return dir->isValid() ? std::move(dir) : nullptr;
}

// What stands at the candidate's path before the call under test.
enum class Prepared { Nothing, OpenToOthers, Link, File, Private };

struct Case {
  const char* name;
  Prepared prepared;
  bool used;  // whether the candidate is taken
};

class PartFolderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PartFolderTest, TakesOnlyAPrivateFolderOnRam) {
  const Case c = GetParam();
  auto root = RamRoot();
  if (!root) GTEST_SKIP() << "no RAM file system at /dev/shm";
  const QString folder = root->filePath(QStringLiteral("quillnest"));
  const QByteArray path = QFile::encodeName(folder);
  switch (c.prepared) {
    case Prepared::Nothing: break;
    case Prepared::OpenToOthers:
      ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
      // The mode given to mkdir is cut by the umask, so chmod sets the open bits exactly.
      ASSERT_EQ(::chmod(path.constData(), 0777), 0);
      break;
    // The target is an existing directory, so a check that followed the link would find a folder
    // here.
    case Prepared::Link: ASSERT_EQ(::symlink("/tmp", path.constData()), 0); break;
    case Prepared::File: ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly)); break;
    case Prepared::Private: ASSERT_EQ(::mkdir(path.constData(), 0700), 0); break;
  }
  // With a single candidate a refusal has nothing to fall back on and shows as an empty string.
  const QString got = qn::RamPrivateFolderIn({{root->path(), QStringLiteral("quillnest")}});
  if (c.used) {
    EXPECT_EQ(got, folder);
    EXPECT_TRUE(IsPrivateFolder(got));
  } else {
    EXPECT_EQ(got, QString());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PartFolderTest,
                         ::testing::Values(Case{"made", Prepared::Nothing, true},
                                           Case{"reused", Prepared::Private, true},
                                           Case{"openToOthers", Prepared::OpenToOthers, false},
                                           Case{"link", Prepared::Link, false},
                                           Case{"file", Prepared::File, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PartFolder, TriesTheNextCandidateWhenOneIsRefused) {
  auto root = RamRoot();
  if (!root) GTEST_SKIP() << "no RAM file system at /dev/shm";
  const QString taken = root->filePath(QStringLiteral("taken"));
  ASSERT_EQ(::mkdir(QFile::encodeName(taken).constData(), 0700), 0);
  // 0755 lets others read but not write, and that is already enough for a refusal.
  ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), 0755), 0);
  // The candidates are tried in order: an empty root, a folder open to others, then one not yet
  // made. Getting the third shows that neither of the first two ends the search.
  const QString got = qn::RamPrivateFolderIn(
      {{QString(), QStringLiteral("unset")}, {root->path(), QStringLiteral("taken")}, {root->path(), QStringLiteral("mine")}});
  EXPECT_EQ(got, root->filePath(QStringLiteral("mine")));
}

TEST(PartFolder, RefusesARootNotInRam) {
  // The build folder is on a disk wherever the tests run from a clone.
  QTemporaryDir disk(QDir::currentPath() + QStringLiteral("/partfolder-XXXXXX"));
  ASSERT_TRUE(disk.isValid());
  if (qn::IsOnRamFileSystem(disk.path())) GTEST_SKIP() << "the build folder is in RAM";
  EXPECT_EQ(qn::RamPrivateFolderIn({{disk.path(), QStringLiteral("quillnest")}}), QString());
  // The empty result alone would not show this: a refused root must also be left without a new
  // folder in it.
  EXPECT_FALSE(QFileInfo::exists(disk.filePath(QStringLiteral("quillnest"))));
}

TEST(PartFolder, TheUsersFolderIsPrivateAndInRamWhenThereIsOne) {
  const QString got = qn::RamPrivateFolder();
  if (got.isEmpty()) GTEST_SKIP() << "no private RAM folder on this machine";
  EXPECT_TRUE(IsPrivateFolder(got));
  EXPECT_TRUE(qn::IsOnRamFileSystem(got));
}

}  // namespace
