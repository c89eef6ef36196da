/*
 * Checks the file helpers against real files in a temporary folder: existence tests, deleting,
 * unique and sanitized names, exclusive and atomic writes, file times, waiting, and deletions left
 * for shutdown. The FileUtils fixture supplies the folder and short ways to name and create files
 * in it. Where a result depends on the time of day or on waiting, a test installs its own clock
 * through qn::TScopedClock, so names are predictable and waits take no real time. The
 * PendingDeletions tests work on a list shared by the whole program, so each one leaves it empty.
 */
#include "FileTestHelpers.h"
#include "FoundationU.h"
#include "ZuFileUtils.h"
#include "shell/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileUtils : public ::testing::Test {
protected:
  // GoogleTest builds the fixture anew for each test, so names such as doc.txt never clash between
  // tests, and the folder is removed with it.
  QTemporaryDir FDir;
  QString path(const QString& name) const { return FDir.filePath(name); }
  QString touch(const QString& name) { return qntest::WriteFile(path(name), "x"); }
};

// ---------------------------------------------------------------- existence

TEST_F(FileUtils, ExistenceTests) {
  touch("file.txt");
  touch(".hidden");
  QDir(FDir.path()).mkdir("folder");
  ::symlink("nowhere", QFile::encodeName(path("dangling")).constData());
  // The dangling link is what tells the functions apart: PathExists looks at the link itself and
  // says true, while the file and folder tests follow it to a missing target and say false.
  struct Case { QString name; bool file, folder, exists, hidden; };
  const Case cases[] = {
      {"file.txt", true, false, true, false}, {".hidden", true, false, true, true},
      {"folder", false, true, true, false},   {"missing", false, false, false, false},
      {"dangling", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(IsExistingFile(path(c.name)), c.file);
    EXPECT_EQ(IsExistingFolder(path(c.name)), c.folder);
    EXPECT_EQ(PathExists(path(c.name)), c.exists);
    EXPECT_EQ(IsFileHidden(path(c.name)), c.hidden);
  }
  EXPECT_FALSE(IsExistingFile(QString()));
  // Passed on as a C string, this name would end at the NUL and match file.txt, which exists; it
  // has to be refused instead.
  EXPECT_FALSE(PathExists(path("file.txt") + QChar(0)));
}

// ---------------------------------------------------------------- deleting

TEST_F(FileUtils, DeletesFilesButNotFolders) {
  const QStringList files = {touch("a"), touch("b"), path("missing")};
  QDir(FDir.path()).mkdir("folder");
  // The result counts files really deleted, so the missing one makes it 2 for three names.
  EXPECT_EQ(DeleteFiles(files), 2);
  EXPECT_FALSE(PathExists(files[0]));
  EXPECT_FALSE(TryDeleteFile(path("folder")));
  EXPECT_TRUE(IsExistingFolder(path("folder")));
  // The second argument chooses how an empty name fails: true gives a plain false, false raises
  // EArgumentException.
  EXPECT_FALSE(TryDeleteFile(QString(), true));
  EXPECT_THROW(TryDeleteFile(QString(), false), EArgumentException);
}

TEST_F(FileUtils, ShellDeletePathRemovesTreesOrTrashesThem) {
  qntest::WriteFile(path("tree/sub/f.txt"), "1");
  EXPECT_TRUE(ShellDeletePath(path("tree"), false));
  EXPECT_FALSE(PathExists(path("tree")));

  qntest::WriteFile(path("keep/f.txt"), "2");
  // With true the tree moves to the trash under its own name with its content intact; with false,
  // as above, it is removed for good.
  EXPECT_TRUE(ShellDeletePath(path("keep"), true));
  EXPECT_FALSE(PathExists(path("keep")));
  EXPECT_EQ(qntest::ReadFile(QDir(qn::PlatformTrashFolder()).filePath("keep/f.txt")), "2");
  EXPECT_FALSE(ShellDeletePath(path("missing"), false));
}

// ---------------------------------------------------------------- names

TEST_F(FileUtils, MakeFileNameUniqueNumbersFromTwo) {
  QString p = path("doc.txt");
  // The path is changed in place, and the result tells whether it was: false means that the name
  // was free and p is untouched.
  EXPECT_FALSE(MakeFileNameUnique(p));
  EXPECT_EQ(p, path("doc.txt"));

  touch("doc.txt");
  EXPECT_TRUE(MakeFileNameUnique(p));
  EXPECT_EQ(p, path("doc02.txt"));

  touch("doc02.txt");
  QString q;
  // Leaves its input alone and writes to q. Both doc.txt and doc02.txt are taken, so the count
  // moves on to 03.
  EXPECT_TRUE(GetUniqueFileName(path("doc.txt"), q));
  EXPECT_EQ(q, path("doc03.txt"));

  // Uses up 03 to 09 to show that the number is padded to two digits, not prefixed with a zero:
  // the next is doc10, not doc010.
  for (int n = 3; n <= 9; ++n) touch(QStringLiteral("doc0%1.txt").arg(n));
  EXPECT_TRUE(GetUniqueFileName(path("doc.txt"), q));
  EXPECT_EQ(q, path("doc10.txt"));

  QDir(FDir.path()).mkdir("folder");
  // An existing folder takes a name just as a file does. Without an extension the number goes at
  // the very end.
  EXPECT_TRUE(GetUniqueFileName(path("folder"), q));
  EXPECT_EQ(q, path("folder02"));
}

TEST_F(FileUtils, SanitizeFileNameReplacements) {
  // With repeat off, a one-character replacement is not put next to itself: "a//b" gives "a_b",
  // and "a__b" with it on. Trimming also covers blanks that the replacement brought in, so "a?"
  // with a blank as replacement ends as "a".
  struct Case { QString text, replacement; bool trim, repeat; QString expected; };
  const QString nul(QChar(0));
  // Results that would be just "." or ".." get an underscore in front, because those names mean
  // the folder itself and its parent. "../etc" loses only its slash: "..etc" is an ordinary name.
  const Case cases[] = {
      {"a/b\\c", "", true, false, "abc"},
      {"a//b", "_", true, false, "a_b"},
      {"a//b", "_", true, true, "a__b"},
      {"_?", "_", true, false, "_"},           // the replacement is not doubled
      {"a**b", "--", true, false, "a----b"},  // longer replacements always go in
      {"  x:y  ", "_", true, false, "x_y"},
      {"\t\r\nTitle\n", "", true, false, "Title"},
      {"a?", " ", false, false, "a "},
      {"a?", " ", true, false, "a"},
      {"a" + nul + "b", "_", true, false, "a_b"},
      {QString("a") + QChar(0x7f) + QChar(0x85) + "b", "", true, false, "ab"},
      {"<>:\"|?*", "", true, false, ""},
      {"..", "", true, false, "_.."},
      {".", "_", true, false, "_."},
      {"../etc", "", true, false, "..etc"},
      {QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), "", true, false,
       QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80")},
      {QString("x") + QChar(0xd800) + "y", "_", true, false, "x_y"},  // lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(SanitizeFileName(c.text, c.replacement, c.trim, c.repeat), c.expected);
  }
}

TEST_F(FileUtils, SanitizeFileNameFitsTheFileNameLimit) {
  // 300 allowed characters: the walk stops past 260, and a file name may
  // hold no more than 255 bytes.
  EXPECT_EQ(SanitizeFileName(QString(300, 'a')).size(), 255);
  // Two-byte characters: 127 of them fit.
  const QString e = QString::fromUtf8("\xc3\xa9");
  // The limit counts UTF-8 bytes, not characters: 127 * 2 = 254 fits, and one more would make 256.
  EXPECT_EQ(SanitizeFileName(e.repeated(300)), e.repeated(127));
  // A four-byte character is never split.
  const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
  const QString cut = SanitizeFileName(smile.repeated(100));
  // 63 * 4 = 252 bytes; a 64th would need 256. Each of these characters takes two QChars, so the
  // cut must not fall between them either.
  EXPECT_EQ(cut, smile.repeated(63));
  // The result can be created on disk.
  EXPECT_TRUE(CreateFileExclusive(path(SanitizeFileName(QString(400, 'z')))));
}

TEST_F(FileUtils, LimitFileNameBytesKeepsTheExtension) {
  EXPECT_EQ(LimitFileNameBytes("short.docx"), "short.docx");
  const QString limited = LimitFileNameBytes(QString(300, 'n') + ".docx");
  EXPECT_EQ(limited.toUtf8().size(), 255);
  // The extension takes 5 of the 255 bytes, so the stem is cut from 300 to 250.
  EXPECT_TRUE(limited.endsWith(QString(250, 'n') + ".docx"));
}

TEST_F(FileUtils, TempNamesKeepTheirFormat) {
  // The zone is pinned along with the clock, so the stamp of year, month, day, hour and minute is
  // the same on every machine.
  qntest::TScopedTimeZone tz("UTC");
  auto clock = std::make_shared<qn::TFakeClock>(QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC));
  qn::TScopedClock scoped(clock);
  const QString saved = QDir::currentPath();
  // MakeTempFileBaseName returns a bare name and looks for clashes in the current folder. That
  // folder is a setting of the whole process, so it is restored at the end.
  QDir::setCurrent(FDir.path());
  EXPECT_EQ(MakeTempFileBaseName(false), "TEMP_202603040506");
  touch("TEMP_202603040506");
  // The last 02 is the counter for a taken name, not seconds: the fake clock stands at 05:06:00.
  EXPECT_EQ(MakeTempFileBaseName(false), "TEMP_20260304050602");
  EXPECT_TRUE(QRegularExpression("^TEMP_202603040506_[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                  .match(MakeTempFileBaseName(true))
                  .hasMatch());
  QDir::setCurrent(saved);
}

TEST_F(FileUtils, TemporaryFilesAreExclusiveAndPrivate) {
  qntest::TScopedTimeZone tz("UTC");
  auto clock = std::make_shared<qn::TFakeClock>(QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC));
  qn::TScopedClock scoped(clock);
  const QString first = CreateUniqueTempFile(FDir.path(), ".docx");
  const QString second = CreateUniqueTempFile(FDir.path(), ".docx");
  EXPECT_EQ(first, path("TEMP_202603040506.docx"));
  EXPECT_EQ(second, path("TEMP_20260304050602.docx"));
  EXPECT_EQ(qntest::PermissionBits(first), 0600);
  EXPECT_FALSE(CreateFileExclusive(first));  // never opens what exists

  // A link planted at the name is not followed.
  ::symlink(QFile::encodeName(path("target")).constData(), QFile::encodeName(path("trap")).constData());
  // The target of the link does not exist, so following the link would create it; the next check
  // shows that this did not happen.
  EXPECT_FALSE(CreateFileExclusive(path("trap")));
  EXPECT_FALSE(PathExists(path("target")));

  // Missing parents are created on the way: p did not exist before this call.
  EXPECT_TRUE(CreatePrivateFolder(path("p/q")));
  EXPECT_EQ(qntest::PermissionBits(path("p/q")), 0700);
  EXPECT_TRUE(CreateUniqueTempFile(QString(), ".tmp").startsWith(GetTempFolderPath(true)));
  // Unlike CreatePrivateFolder, this does not create a missing folder; it raises.
  EXPECT_THROW(CreateUniqueTempFile(path("no/such/folder"), ".x"), EFCreateError);
}

TEST_F(FileUtils, WriteFileAtomicReplacesInOneStep) {
  const QString f = path("data.json");
  WriteFileAtomic(f, "one");
  EXPECT_EQ(qntest::ReadFile(f), "one");
  EXPECT_EQ(qntest::PermissionBits(f), 0600);
  ::chmod(QFile::encodeName(f).constData(), 0640);
  WriteFileAtomic(f, "two");
  EXPECT_EQ(qntest::ReadFile(f), "two");
  // The replacement takes over the mode of the file it replaces. Only a file that is new starts at
  // 0600, so the 0640 set between the two writes has to survive.
  EXPECT_EQ(qntest::PermissionBits(f), 0640);
  // Hidden entries are listed too, so a leftover temporary with a leading dot would show up.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.json"});
  EXPECT_THROW(WriteFileAtomic(path("missing/data.json"), "x"), EFCreateError);
}

TEST_F(FileUtils, ReplaceFileAtomicKeepsTheTargetWhenAnythingFails) {
  const QString f = path("doc.bin");
  WriteFileAtomic(f, "old");
  auto files = [&] { return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden); };
  EXPECT_THROW(ReplaceFileAtomic(f,
                                 [](const QString& temp) {
                                   // The writer is given the temporary's path, not f. When it
                                   // fails halfway, "partial" is only in the temporary, which is
                                   // removed, and the writer's exception reaches the caller.
                                   qntest::WriteFile(temp, "partial");
                                   throw EInOutError("disk full");
                                 }),
               EInOutError);
  EXPECT_EQ(qntest::ReadFile(f), "old");
  EXPECT_EQ(files(), QStringList{"doc.bin"}) << "no temporary file left behind";

  // A writer may put a file of its own in the temporary's place (as libzip
  // does); that file is what lands.
  ReplaceFileAtomic(f, [](const QString& temp) {
    qntest::WriteFile(temp + "-own", "new");
    // The name now belongs to a different file, so ReplaceFileAtomic has to go by the path: a
    // descriptor kept from its own temporary would still refer to the removed one.
    QFile::remove(temp);
    QFile::rename(temp + "-own", temp);
  });
  EXPECT_EQ(qntest::ReadFile(f), "new");
  EXPECT_EQ(files(), QStringList{"doc.bin"});

  QDir(FDir.path()).mkdir("folder");
  // A folder is never replaced by a file: the call raises and the folder stays.
  EXPECT_THROW(WriteFileAtomic(path("folder"), "x"), EInOutError);
  EXPECT_TRUE(QFileInfo(path("folder")).isDir());

  // A new file is owner-only unless asked otherwise; then the umask decides.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ReplaceFileAtomic(path("shared.bin"), [](const QString& temp) { qntest::WriteFile(temp, "x"); }, false);
  // With a umask of 022, for example, this is 0666 & ~022 = 0644. The mask was read by setting it
  // to 0 and putting it back, since umask() has no way to read without setting.
  EXPECT_EQ(qntest::PermissionBits(path("shared.bin")), int(0666 & ~mask));
}

TEST_F(FileUtils, ReplaceFileAtomicTakesANameAtTheByteLimit) {
  // 127 two-byte characters and one more byte: the longest name a file can
  // have; the temporary beside it must still be makeable.
  const QString name = QString(127, QChar(0x00e9)) + "x";
  ASSERT_EQ(name.toUtf8().size(), 255);
  // The name has 127 * 2 + 1 = 255 bytes, so a temporary named by adding anything to it would be
  // too long to create.
  WriteFileAtomic(path(name), "full");
  EXPECT_EQ(qntest::ReadFile(path(name)), "full");
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

TEST_F(FileUtils, SmallPathRoutines) {
  EXPECT_EQ(GetFileNameInSameFolder("/a/b/c.txt", "d.doc"), "/a/b/d.doc");
  EXPECT_EQ(GetTempFolderPath(true), GetTempFolderPath(false) + "/");
  EXPECT_TRUE(GetTempFolderPath().startsWith(qEnvironmentVariable("QN_PLATFORM_ROOT")));
  // Blanks and controls are stripped together: removing the \x01 uncovers a blank that has to go
  // as well. The blank between a and b stays.
  EXPECT_EQ(TrimBlanksAndControls(QString("\t a b \x01")), "a b");
}

TEST_F(FileUtils, BuildFileFilter) {
  struct Case { QString desc, ext; bool all; QString expected; };
  // The dot is optional and blanks around the extension are dropped. A blank extension gives an
  // empty filter even when all files are asked for.
  const Case cases[] = {
      {"Word", ".docx", false, "Word|*.docx"},
      {"Word", "docx", false, "Word|*.docx"},
      {"Word", " docx ", true, "Word|*.docx|All Files (*.*)|*.*"},
      {"Word", "  ", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildFileFilter(c.desc, c.ext, c.all), c.expected);
}

// ---------------------------------------------------------------- contents and times

TEST_F(FileUtils, FileTimesAreUtc) {
  const QString f = touch("t.txt");
  // The two times differ, so swapped outputs would be noticed, and the half second shows that
  // fractions are kept.
  struct timespec times[2] = {{1700000000, 0}, {1700000100, 500000000}};  // access, write
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0);
  TDateTime created, accessed, written;
  ASSERT_TRUE(GetFileDateTimes(f, created, accessed, written));
  const auto utc = [](qint64 ms) { return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); };
  EXPECT_DOUBLE_EQ(accessed, utc(1700000000000));
  EXPECT_DOUBLE_EQ(written, utc(1700000100500));
  // utimensat cannot set a creation time, so there is no exact value to compare with.
  EXPECT_GT(created, 0);
  EXPECT_FALSE(GetFileDateTimes(path("missing"), created, accessed, written));
  // A failed call resets its outputs: written still held a real time from the call before.
  EXPECT_EQ(written, 0);
}

TEST_F(FileUtils, LoadStreamFromFile) {
  QByteArray stream = "old";
  // The length is given because the data starts with a NUL and would otherwise be taken as empty.
  // Loading replaces "old" and does not append to it.
  LoadStreamFromFile(stream, qntest::WriteFile(path("s.bin"), QByteArray("\0\1\2", 3)));
  EXPECT_EQ(stream, QByteArray("\0\1\2", 3));
  EXPECT_THROW(LoadStreamFromFile(stream, path("missing")), EFOpenError);
  // A failed load leaves the earlier content in place.
  EXPECT_EQ(stream, QByteArray("\0\1\2", 3));
}

TEST_F(FileUtils, FileVersionOfTheRunningModuleOnly) {
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(GetFileVersionString()).hasMatch());
  try {
    // Any file but the running module is refused with an exception, not answered with an empty
    // text.
    GetFileVersionString(touch("plain.exe"));
    FAIL() << "no exception";
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, 1813);
  }
}

// ---------------------------------------------------------------- waiting

TEST_F(FileUtils, WaitForFileAccessibleGivesUpOnAMissingFile) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  // A time-out of 0 means no limit while a file is locked, but a missing file ends the wait at
  // once, without a single sleep.
  EXPECT_FALSE(WaitForFileAccessible(path("missing"), 0, 100));  // no endless wait
  EXPECT_TRUE(clock->Sleeps().empty());
  EXPECT_TRUE(WaitForFileAccessible(touch("free"), 0, 100));
  EXPECT_TRUE(clock->Sleeps().empty());
}

// Holds a lock of the given kind on a second descriptor of the file.
struct THeldLock {
  // On Linux flock() and fcntl() locks do not see each other, so a wait that tried only one kind
  // would take a file held by the other as free.
  enum Kind { Flock, Posix };
  THeldLock(const QString& file, Kind kind) {
    Fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
    if (kind == Flock) {
      ::flock(Fd, LOCK_EX);
    } else {
      // Start and length stay zero, which with SEEK_SET locks the whole file: a length of 0
      // reaches to the end, however far the file grows.
      struct flock fl{};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      ::fcntl(Fd, F_SETLK, &fl);
    }
  }
  ~THeldLock() { Release(); }
  // Closing the descriptor drops either kind of lock. Resetting Fd lets a test release early and
  // the destructor run afterwards without closing a number that may since belong to another file.
  void Release() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  int Fd = -1;
};

TEST_F(FileUtils, WaitForFileAccessibleTimesOutWhileALockIsHeld) {
  for (auto kind : {THeldLock::Flock, THeldLock::Posix}) {
    // A new clock for each kind of lock, so the total below starts from zero.
    auto clock = std::make_shared<qn::TFakeClock>();
    qn::TScopedClock scoped(clock);
    const QString f = touch("held");
    THeldLock lock(f, kind);
    EXPECT_FALSE(WaitForFileAccessible(f, 1000, 100));
    // The wait uses up its whole limit of 1000 ms and does not overrun it.
    EXPECT_EQ(clock->TotalSleptMs(), 1000);
  }
}

TEST_F(FileUtils, WaitForFileAccessibleWithoutTimeOutWaitsUntilReleased) {
  const QString f = touch("held");
  THeldLock lock(f, THeldLock::Flock);
  // The clock calls this with the number of the sleep. The lock goes at the 25th, so the next try
  // succeeds and the count ends at exactly 25.
  auto clock = std::make_shared<qntest::TActingClock>([&](int n) {
    if (n == 25) lock.Release();
  });
  qn::TScopedClock scoped(clock);
  EXPECT_TRUE(WaitForFileAccessible(f, 0, 50));
  EXPECT_EQ(clock->SleepCount(), 25);
}

TEST_F(FileUtils, WaitForFileModifiedAfter) {
  const QString f = touch("m.txt");
  struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), old, 0);
  const TDateTime stamp = QDateTimeToDateTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

  auto idle = std::make_shared<qn::TFakeClock>();
  {
    qn::TScopedClock scoped(idle);
    // TDateTime counts days, so 1.0 / 86400 is one second: the file is newer than this stamp and
    // no sleep is needed.
    EXPECT_TRUE(WaitForFileModifiedAfter(f, 5000, 1000, stamp - 1.0 / 86400));
    // The file must be strictly newer. An equal time does not count, so this call waits out its
    // 5000 ms, which is the whole total checked next.
    EXPECT_FALSE(WaitForFileModifiedAfter(f, 5000, 1000, stamp));
    EXPECT_EQ(idle->TotalSleptMs(), 5000);
    // With no time-out either, a missing file gives false and not an endless wait.
    EXPECT_FALSE(WaitForFileModifiedAfter(path("missing"), 0, 1000, stamp));
  }
  // The writer saves by writing a new file and renaming it over the old one.
  auto saving = std::make_shared<qntest::TActingClock>([&](int n) {
    if (n != 3) return;
    qntest::WriteFile(path("m.new"), "saved");
    // The new time, 60 seconds past the stamp, is set before the rename, so the file already
    // carries it when it appears under the watched name.
    struct timespec later[2] = {{1700000060, 0}, {1700000060, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path("m.new")).constData(), later, 0);
    ::rename(QFile::encodeName(path("m.new")).constData(), QFile::encodeName(f).constData());
  });
  qn::TScopedClock scoped(saving);
  // Each check has to look the file up by its path: a descriptor opened before the rename would go
  // on showing the replaced file and its old time.
  EXPECT_TRUE(WaitForFileModifiedAfter(f, 0, 1000, stamp));
  EXPECT_EQ(saving->SleepCount(), 3);
}

// ---------------------------------------------------------------- pending deletions

TEST(PendingDeletions, RunAtShutdown) {
  QTemporaryDir dir;
  const QString a = qntest::WriteFile(dir.filePath("a.tmp"), "a");
  const QString b = qntest::WriteFile(dir.filePath("b.tmp"), "b");
  AddPendingDeletion(b);
  AddPendingDeletion(a);
  AddPendingDeletion(b);
  AddPendingDeletion(dir.filePath("never-existed"));
  // The second b is merged with the first, and the list does not follow the order of adding, as b
  // went in before a. A path that does not exist is accepted.
  EXPECT_EQ(PendingDeletions(), (QStringList{a, b, dir.filePath("never-existed")}));
  EXPECT_TRUE(IsExistingFile(a));

  // Shutdown works off the list; the name that never existed does not stop it, and the list ends
  // empty.
  Foundation::Shutdown();
  EXPECT_FALSE(PathExists(a));
  EXPECT_FALSE(PathExists(b));
  EXPECT_TRUE(PendingDeletions().isEmpty());
  // Started again because later tests in the same program may need it.
  Foundation::Init();
}

}  // namespace

TEST(PendingDeletions, SinceAMarkOnlyWhatWasAddedAfterIt) {
  QTemporaryDir dir;
  const QString before = qntest::WriteFile(dir.filePath("before.tmp"), "b");
  const QString after = qntest::WriteFile(dir.filePath("after.tmp"), "a");
  AddPendingDeletion(before);
  // Marks a point in the order of adding, so a caller can later clear up its own files and leave
  // earlier ones alone.
  const quint64 mark = PendingDeletionsMark();
  AddPendingDeletion(after);
  AddPendingDeletion(before);  // already pending: stays with its first owner

  RunPendingDeletionsSince(mark);
  EXPECT_FALSE(PathExists(after));
  EXPECT_TRUE(IsExistingFile(before));
  // Adding before a second time did not move it past the mark, so it is still pending and its file
  // is still there.
  EXPECT_EQ(PendingDeletions(), QStringList{before});

  // Clears what is left, so the shared list carries no path into another test.
  RunPendingDeletions();
  EXPECT_FALSE(PathExists(before));
}
