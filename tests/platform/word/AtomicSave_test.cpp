// Saving is atomic: the modification time always moves forward, and a save
// that fails leaves the original byte-identical with no temporary file
// behind. The file's mode and a symbolic link to it survive a save.
#include "DocFixture.h"
#include "AtomicFile.h"
#include "Fixtures.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace word;

namespace {

// The hooks are shared by the whole process. The destructor clears them even when a failed ASSERT
// or an unexpected exception leaves the test early, so later tests save normally.
struct HooksGuard {
  ~HooksGuard() { ooxml::TestSaveHooks() = {}; }
};

// Each test gets its own folder and application. Members are destroyed in reverse order, so the
// application is gone before its folder is deleted.
class AtomicSaveTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();

  QString Copy(const QString& name) {
    const QString path = dir.filePath(name);
    QFile::copy(wordtest::fixtures::Blank(), path);
    // QFile::copy takes over the source's permissions, so the mode is set here to 0600 whatever
    // the blank file has.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  static QByteArray Bytes(const QString& path) { return qntest::ReadFile(path); }
  static struct timespec Mtime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
  }
  // Seconds decide first and nanoseconds break a tie: 10 s 5 ns is later than 9 s 900 ns. Equal
  // times are not later.
  static bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
  }
  QStringList Leftovers() const {
    // Hidden is needed because entryList otherwise leaves out names that begin with a dot.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".qn-"));
  }
};

TEST_F(AtomicSaveTest, ThreeQuickSavesGiveRisingModificationTimes) {
  const QString path = Copy(QStringLiteral("m.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  timespec last = Mtime(path);
  for (int i = 0; i < 3; ++i) {
    // Marks the document as changed again, so that each round has something to save. The rounds
    // follow so closely that a coarse clock could give two of them the same time, which the strict
    // comparison would catch.
    doc->SetSaved(false);
    ASSERT_TRUE(doc->Save());
    const timespec now = Mtime(path);
    EXPECT_TRUE(Later(now, last)) << "save " << i;
    last = now;
  }
  EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(AtomicSaveTest, AModificationTimeInTheFutureStillMovesForward) {
  const QString path = Copy(QStringLiteral("f.docx"));
  // A clock step back, or a coarse file system: the old time is ahead.
  struct timespec times[2];
  // Leaves the access time alone; only the modification time is set, one hour ahead.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = ::time(nullptr) + 3600;
  times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
  const timespec before = Mtime(path);
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  doc->SetSaved(false);
  doc->Save();
  const timespec after = Mtime(path);
  // The new time is counted from the old one and not from the clock: a file dated 3600 s ahead
  // ends up 3601 s ahead of the same starting moment.
  EXPECT_EQ(after.tv_sec, before.tv_sec + 1);
}

TEST_F(AtomicSaveTest, InjectedFailuresLeaveTheOriginalIdentical) {
  // Four points of failure, each tried on a packaged document and on plain text, so both ways of
  // writing are covered. In the last case the byte limit is off (-1) and the failure comes once
  // the new content is written.
  struct Case {
    const char* name;
    ooxml::SaveHooks hooks;
  } cases[] = {
      {"after 0 bytes", {0, false}},
      {"after 100 bytes", {100, false}},
      {"after 300 bytes", {300, false}},
      {"before the rename", {-1, true}},
  };
  HooksGuard guard;
  for (const Case& c : cases) {
    for (const char* file : {"x.docx", "x.txt"}) {
      const QString path = QString::fromLatin1(file).endsWith(QLatin1String(".txt")) ? dir.filePath(QLatin1String(file))
                                                                                     : Copy(QLatin1String(file));
      // 25 bytes repeated 50 times make 1250, well past the largest limit of 300, so each byte
      // limit is reached while writing.
      if (path.endsWith(QLatin1String(".txt"))) qntest::WriteFile(path, QByteArray("first line\r\nsecond line\r\n").repeated(50));
      const QByteArray before = Bytes(path);
      DocumentPtr doc = app->Documents()->Open({.FileName = path});
      doc->SetSaved(false);
      // Set after opening and just before saving, so the failure hits this save.
      ooxml::TestSaveHooks() = c.hooks;
      try {
        doc->Save();
        ADD_FAILURE() << c.name << " " << file << ": saved";
      } catch (const WordError& e) {
        EXPECT_EQ(e.kind(), WordError::SaveFailed) << c.name;
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Could not save %1: ").arg(path))) << e.Message().toStdString();
      }
      // Cleared before the checks, because the same document is saved again below and that save
      // has to succeed.
      ooxml::TestSaveHooks() = {};
      EXPECT_EQ(Bytes(path), before) << c.name << " " << file;
      EXPECT_TRUE(Leftovers().isEmpty()) << c.name << " " << file << ": " << Leftovers().join(QLatin1Char(' ')).toStdString();
      // A failed save must leave the document marked as changed, or closing it could drop the
      // edits without a question.
      EXPECT_FALSE(doc->Saved());
      // The document is still usable: the next save works.
      EXPECT_TRUE(doc->Save()) << c.name;
      EXPECT_TRUE(doc->Close());
    }
  }
}

// Two targets that fail for different reasons: a folder already has the name, or the folder to
// write into does not exist.
TEST_F(AtomicSaveTest, UnwritableTargetsFailCleanly) {
  const QString path = Copy(QStringLiteral("d.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  QDir(dir.path()).mkdir(QStringLiteral("folder.docx"));
  try {
    doc->SaveAs({.FileName = dir.filePath(QStringLiteral("folder.docx"))});
    ADD_FAILURE() << "saved over a folder";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::SaveFailed);
  }
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.docx"))).isDir());
  try {
    doc->SaveAs({.FileName = dir.filePath(QStringLiteral("no/such/folder/x.docx"))});
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::SaveFailed);
  }
  // A failed SaveAs must not move the document to the new name; it still belongs to the file it
  // was opened from.
  EXPECT_EQ(doc->FullName(), QFileInfo(path).canonicalFilePath());
  EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(AtomicSaveTest, ReadOnlyFolderFailsAndKeepsTheOriginal) {
  QDir(dir.path()).mkdir(QStringLiteral("ro"));
  const QString path = dir.filePath(QStringLiteral("ro/r.docx"));
  QFile::copy(wordtest::fixtures::Blank(), path);
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = Bytes(path);
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("ro"))).constData(), 0500);
  // With mode 0500 no file can be created or renamed in the folder, although r.docx itself stays
  // writable. Success here would mean the file had been overwritten in place.
  doc->SetSaved(false);
  try {
    qntest::PermissionBitsBind asUser;  // root too is refused
    EXPECT_TRUE(asUser.Active());
    doc->Save();
    ADD_FAILURE() << "saved into a read-only folder";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::SaveFailed);
    EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << e.Message().toStdString();
  }
  ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("ro"))).constData(), 0700);
  // The folder is writable again by now, which QTemporaryDir needs to delete its contents at the
  // end.
  EXPECT_EQ(Bytes(path), before);
}

// The mode 0640 differs from the 0600 that Copy sets and from the 0644 a usual umask of 022 gives,
// so finding it after the save is no accident.
TEST_F(AtomicSaveTest, ModeAndSymbolicLinkArePreserved) {
  const QString path = Copy(QStringLiteral("mode.docx"));
  ::chmod(QFile::encodeName(path).constData(), 0640);
  const QString link = dir.filePath(QStringLiteral("link.docx"));
  QFile::link(path, link);
  DocumentPtr doc = app->Documents()->Open({.FileName = link});
  doc->SetSaved(false);
  ASSERT_TRUE(doc->Save());
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  // 07777 keeps the permission bits and drops the file type that st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // Saving through the link's name writes the file it points to.
  const QByteArray before = Bytes(path);
  doc->Close();
  DocumentPtr fresh = app->Documents()->Add();
  ASSERT_TRUE(fresh->SaveAs({.FileName = link}));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_NE(Bytes(path), before);
  // The document takes the name of the link's target, not of the link.
  EXPECT_EQ(fresh->FullName(), QFileInfo(path).canonicalFilePath());

  // The umask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const QString created = dir.filePath(QStringLiteral("new.docx"));
  fresh->SaveAs({.FileName = created});
  ::stat(QFile::encodeName(created).constData(), &st);
  // A file that did not exist gets the ordinary mode for new files: with a umask of 022, 0666
  // becomes 0644.
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

}  // namespace
