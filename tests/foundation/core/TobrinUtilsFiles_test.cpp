/*
 * Checks the file side of TZuHelper: name rules, numbering of taken or locked names, sizes,
 * deleting, copying, listings and saving text. Tests of pure name handling run from tables and
 * touch no folder of their own. The others use the TZuHelperFiles fixture, which gives each test a
 * fresh temporary folder, and they judge a call by its result and by what is on disk afterwards.
 * Several tests run in steps where a later check relies on files that earlier lines made, so the
 * order of lines matters. Symbolic links and record locks are made with POSIX calls directly.
 */
#include "TobrinUtils.h"

#include "ZuFileUtils.h"
#include "paths/PlatformPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class TZuHelperFiles : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }
  // Tests pass nested names such as "keep/precious.txt" without making the folder first, so this
  // relies on WriteFile to create missing parents.
  QString Make(const QString& name, const QByteArray& bytes = "x") { return qntest::WriteFile(Path(name), bytes); }
  QString MakeFolder(const QString& name) {
    QDir().mkpath(Path(name));
    return Path(name);
  }
  // QTemporaryDir removes its folder and contents when the fixture goes, so tests need no clean-up
  // of their own.
  QTemporaryDir FDir;
};

}  // namespace

// ---------------------------------------------------------------- names

TEST(TZuHelperNames, ValidFileNameTable) {
  struct TCase {
    const char* Name;
    const char* Replacer;
    bool Multi, Trim;
    const char* Expected;
  };
  // Without repeats, a one-character replacer is skipped when the output already ends with it. In
  // the "Chapter 1" row the colon becomes a space, the original space follows, and the quote adds
  // nothing more, which leaves two spaces. Trimming comes after replacing: "a?" with "_ " first
  // gives "a_ " and then "a_".
  const TCase cases[] = {
      {"a??b", "_", false, true, "a_b"},     // two forbidden in a row: one replacer
      {"a??b", "_", true, true, "a__b"},     // unless repeats are allowed
      {"a??b", "--", false, true, "a----b"}, // a longer replacer is always put in
      {"a/b\\c", "", false, true, "abc"},
      {"  <title>  ", "", false, true, "title"},
      {"a?", "_ ", false, true, "a_"},
      {"a?", "_ ", false, false, "a_ "},
      {"Chapter 1: \"Intro\"", " ", false, true, "Chapter 1  Intro"},
      {"..", "", false, true, "_.."},        // never a name of dots only
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TZuHelper::GetValidFileName(S(c.Name), S(c.Replacer), c.Multi, c.Trim), S(c.Expected)) << c.Name;
  // 255 is the longest name that common file systems take; what goes beyond it is cut off.
  EXPECT_EQ(TZuHelper::GetValidFileName(QString(300, u'a')).size(), 255);
}

TEST(TZuHelperNames, IsValidFileNameAndPathTables) {
  // Two characters are too few and three are enough, but "..." still fails because it has nothing
  // besides dots. Spaces around a name do not make it invalid.
  const std::pair<const char*, bool> names[] = {
      {"abc", true},  {"  abc  ", true}, {"ab", false},   {"a:b.txt", false}, {"a/b.txt", false},
      {"a\tb", false}, {"a\"b", false},   {"a|b", false}, {"report 1.docx", true}, {"...", false},
  };
  for (const auto& [name, valid] : names) EXPECT_EQ(TZuHelper::IsValidFileName(S(name)), valid) << name;

  // Paths are judged more loosely than names: a colon passes here, and one pair of quotes around
  // the whole path is accepted, while a quote inside is not. The literal with \x01 is split
  // because the "b" would otherwise be read as part of the hex escape.
  const std::pair<const char*, bool> paths[] = {
      {"/home/x/a.txt", true}, {"\"/home/x/a b.txt\"", true}, {"/home/x/a*.txt", false},
      {"/a\"b/c", false},      {"ab", false},                   {"/tmp/a?", false},
      {"/tmp/a\x01" "b", false},   {"/tmp/a:b", true},
  };
  for (const auto& [path, valid] : paths) EXPECT_EQ(TZuHelper::IsValidFilePath(S(path)), valid) << path;
}

TEST(TZuHelperNames, ExtensionTable) {
  // The last dot of the last path part decides, so "a.d" in a folder name has no effect. A dot
  // that starts the name does not begin an extension, which leaves ".bashrc" without one, but in
  // "..x" the second dot does.
  const std::pair<const char*, const char*> cases[] = {
      {"a.txt", ".txt"},     {"a.b.c", ".c"},   {".bashrc", ""},         {"noext", ""},
      {"/x/a.d/file", ""},   {"/x/.hidden", ""}, {"/x/a.tar.gz", ".gz"}, {"..x", ".x"},
  };
  for (const auto& [name, ext] : cases) EXPECT_EQ(TZuHelper::MyWideExtractFileExt(S(name)), S(ext)) << name;
}

TEST(TZuHelperNames, LeavesFiltersAndTypes) {
  EXPECT_EQ(TZuHelper::WideGetPathLeaf(S("/a/b/c.txt")), S("c.txt"));
  // The byte version must cut at the slash and leave the multi-byte UTF-8 characters whole.
  EXPECT_EQ(TZuHelper::GetPathLeaf("/a/b/gr\xc3\xbc\xc3\x9f"), QByteArray("gr\xc3\xbc\xc3\x9f"));
  // The text holds pairs of label and pattern divided by "|", and the index counts pairs from 1.
  // Index 2 therefore reads the fourth piece; 0 and 3 lie outside and give an empty text.
  const QString filters = S("Word (*.docx)|*.docx|Text (*.txt)|*.txt");
  EXPECT_EQ(TZuHelper::ExtractFileExtFromDialogFilters(filters, 1), S(".docx"));
  EXPECT_EQ(TZuHelper::ExtractFileExtFromDialogFilters(filters, 2), S(".txt"));
  EXPECT_EQ(TZuHelper::ExtractFileExtFromDialogFilters(filters, 3), S(""));
  EXPECT_EQ(TZuHelper::ExtractFileExtFromDialogFilters(filters, 0), S(""));
  // The type is compared without regard to case, so "a.DOCX" matches ".docx".
  EXPECT_TRUE(TZuHelper::FileNameListContainsType({S("a.DOCX"), S("b")}, S(".docx")));
  EXPECT_FALSE(TZuHelper::FileNameListContainsType({S("a.DOCX"), S("b")}, S(".txt")));
}

TEST(TZuHelperNames, TemporaryNamesAndGuids) {
  const QString temp = TZuHelper::GetTempDir();
  EXPECT_NE(temp, S("ERROR"));
  EXPECT_TRUE(QFileInfo(temp).isAbsolute());
  EXPECT_TRUE(IsExistingFolder(temp));
  // The root is resolved to its canonical path first; a symbolic link on the way to it would
  // otherwise break the prefix comparison.
  EXPECT_TRUE(temp.startsWith(QFileInfo(qn::PlatformRoot()).canonicalFilePath())) << temp.toStdString();
  const QString name = TZuHelper::GetTempFileName(S(".docx"));
  // The folder is escaped because its path may hold characters with a meaning in a pattern. The
  // name itself must be 32 upper-case hex digits and the extension given.
  EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(temp) + S("/[0-9A-F]{32}\\.docx")).match(name).hasMatch())
      << name.toStdString();
  EXPECT_FALSE(PathExists(name));  // only a name
  EXPECT_NE(TZuHelper::GenGUID(), TZuHelper::GenGUID());
  // A single id may lack a slash by luck, so fifty are drawn. A slash would split the id when it
  // is used as a file name.
  for (int i = 0; i < 50; ++i) {
    const QString shortId = TZuHelper::GenShortGUID(true);
    EXPECT_EQ(shortId.size(), 22);
    EXPECT_FALSE(shortId.contains(u'/'));
  }
  EXPECT_EQ(TZuHelper::GetLongPathName(QString()), S(""));
  // The path does not exist, yet ".." is resolved: the clean-up works on the text and does not
  // need the disk.
  EXPECT_EQ(TZuHelper::GetLongPathName(S("/no/such/../place")), S("/no/place"));
}

// ---------------------------------------------------------------- numbering of existing and locked files

TEST_F(TZuHelperFiles, SkipExistingFileNumbersBeforeTheFinalExtension) {
  // A free name comes back unchanged; numbering starts once the name is taken.
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("a.txt"))), Path(S("a.txt")));
  Make(S("a.txt"));
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("a.txt"))), Path(S("a (1).txt")));
  Make(S("a (1).txt"));
  // Both "a.txt" and "a (1).txt" exist by now, so the count goes on to the first free number.
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("a.txt"))), Path(S("a (2).txt")));
  // The folder's name holds the extension text too; only the file is numbered.
  Make(S("a.txt.d/a.txt"));
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("a.txt.d/a.txt"))), Path(S("a.txt.d/a (1).txt")));
  Make(S("b.tar.gz"));
  // Just the last extension is split off, so the number lands between "tar" and "gz".
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("b.tar.gz"))), Path(S("b.tar (1).gz")));
  Make(S("README"));
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("README"))), Path(S("README (1)")));
  Make(S(".bashrc"));
  // ".bashrc" counts as a name without extension, as in the extension table, so the number goes to
  // the end and not before the dot.
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S(".bashrc"))), Path(S(".bashrc (1)")));
  MakeFolder(S("c.txt"));  // a folder in the way counts as taken
  EXPECT_EQ(TZuHelper::SkipExistingFile(Path(S("c.txt"))), Path(S("c (1).txt")));
}

TEST_F(TZuHelperFiles, LockingAndIsFileLocked) {
  const QString file = Make(S("doc.docx"));
  EXPECT_FALSE(TZuHelper::IsFileLocked(file));
  // A missing file is not locked, but it cannot be locked either: LockFile gives an invalid lock
  // for it.
  EXPECT_FALSE(TZuHelper::IsFileLocked(Path(S("missing.docx"))));
  EXPECT_FALSE(TZuHelper::LockFile(Path(S("missing.docx"))).IsValid());
  EXPECT_FALSE(TZuHelper::IsFileLocked(FDir.path()));  // a folder is no file
  {
    // The block limits the life of the lock; leaving it destroys the object and frees the file for
    // the checks below.
    TLockedFile lock = TZuHelper::LockFile(file);
    ASSERT_TRUE(lock.IsValid());
    EXPECT_TRUE(TZuHelper::IsFileLocked(file));
    // A second lock fails even inside the same process, so two parts of the program cannot both
    // believe they own the file.
    EXPECT_FALSE(TZuHelper::LockFile(file).IsValid());
    // The file exists, but it is the lock that makes the name unusable; after the release the same
    // call returns the plain name.
    EXPECT_EQ(TZuHelper::SkipLockedFile(file), Path(S("doc (1).docx")));
    // The lock's holder can write through its handle.
    EXPECT_EQ(::write(lock.Handle(), "y", 1), 1);
  }
  EXPECT_FALSE(TZuHelper::IsFileLocked(file));
  EXPECT_EQ(TZuHelper::SkipLockedFile(file), file);
}

TEST_F(TZuHelperFiles, TestingALockDoesNotDropThisProcesssRecordLocks) {
  // A database of this process holds a POSIX record lock on its file; asking
  // whether the file is locked must not open and close it (which would drop
  // that lock).
  const QString file = Make(S("project.qnprj"));
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The braces zero the start and the length, and a length of 0 means up to the end of the file,
  // so the whole file is locked.
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_SETLK returns at once instead of waiting, so a conflict would fail the test and not hang it.
  ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
  EXPECT_TRUE(TZuHelper::IsFileLocked(file));
  EXPECT_FALSE(TZuHelper::LockFile(file).IsValid());
  // Checked after both calls, since either could have dropped the lock. A plain F_GETLK query
  // would not show it, because it leaves out locks of the calling process.
  EXPECT_TRUE(IsFileLockHeld(file));  // still held
  ::close(fd);
  // Closing the descriptor gave up the record lock, so the file must count as free again.
  EXPECT_FALSE(TZuHelper::IsFileLocked(file));
}

// ---------------------------------------------------------------- sizes, folders, deleting

TEST_F(TZuHelperFiles, SizesAndFreeSpace) {
  // -1 marks a missing file, which keeps it apart from an empty one with size 0. A folder also
  // gives 0.
  EXPECT_EQ(TZuHelper::WideFileSize(Path(S("missing"))), -1);
  EXPECT_EQ(TZuHelper::WideFileSize(Make(S("five"), "12345")), 5);
  EXPECT_EQ(TZuHelper::WideFileSize(Make(S("empty"), "")), 0);
  EXPECT_EQ(TZuHelper::WideFileSize(FDir.path()), 0);
  qint64 available = 0, total = 0;
  const qint64 free = TZuHelper::GetDriveFreeSpace(FDir.path(), available, total);
  EXPECT_GT(free, 0);
  // File systems may reserve blocks for the system, so what this user can use may be less than
  // what is free, and both stay within the total.
  EXPECT_LE(available, free);
  EXPECT_GE(total, free);
  EXPECT_EQ(TZuHelper::GetDriveFreeSpace(QString(), available, total), -1);
  // A failed call also overwrites the output, so no number from the call before is left in it.
  EXPECT_EQ(available, -1);
  // A kilobyte is 1024 bytes here: 1536 / 1024 = 1.5.
  EXPECT_FLOAT_EQ(TZuHelper::ByteToKB(1536), 1.5f);
  EXPECT_FLOAT_EQ(TZuHelper::ByteToMB(3 * 1048576), 3.0f);
}

TEST_F(TZuHelperFiles, IsFolderEmpty) {
  const QString folder = MakeFolder(S("f"));
  EXPECT_TRUE(TZuHelper::IsFolderEmpty(folder));
  // A hidden entry must count, or a folder that still holds data would be taken for empty.
  Make(S("f/.hidden"));
  EXPECT_FALSE(TZuHelper::IsFolderEmpty(folder));
  // A missing folder is not reported as empty, so false does not prove that there is something
  // inside.
  EXPECT_FALSE(TZuHelper::IsFolderEmpty(Path(S("missing"))));
}

TEST_F(TZuHelperFiles, DeleteDirectoryHonoursItsFlagAndNeverFollowsLinks) {
  // Made once before the loop and reachable through the link inside the tree; it has to survive
  // both passes.
  const QString outside = Make(S("keep/precious.txt"));
  // Both functions must behave alike. Each pass deletes what it built, so the next one starts from
  // the same state.
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "WideDeleteDirectory" : "DeleteDirectory");
    auto del = [&](const QString& d, bool all) {
      return wide ? TZuHelper::WideDeleteDirectory(d, all) : TZuHelper::DeleteDirectory(d, all);
    };
    const QString tree = MakeFolder(S("tree"));
    Make(S("tree/a.txt"));
    Make(S("tree/sub/b.txt"));
    Make(S("tree/sub/deeper/.c"));
    // The link leads to the "keep" folder. Deleting has to remove the link itself; going through
    // it would take precious.txt along.
    ASSERT_EQ(::symlink(QFile::encodeName(Path(S("keep"))).constData(),
                        QFile::encodeName(Path(S("tree/sub/link"))).constData()), 0);
    EXPECT_FALSE(del(tree, false));  // not empty: without the flag nothing goes
    EXPECT_TRUE(IsExistingFile(Path(S("tree/a.txt"))));
    // Hidden files and nested folders must go too, otherwise the folder above them could not be
    // removed.
    EXPECT_TRUE(del(tree, true));
    EXPECT_FALSE(PathExists(tree));
    EXPECT_TRUE(IsExistingFile(outside));
    const QString empty = MakeFolder(S("empty"));
    EXPECT_TRUE(del(empty, false));
    EXPECT_FALSE(PathExists(empty));
    EXPECT_FALSE(del(Path(S("missing")), true));
    EXPECT_FALSE(del(outside, true));  // a file is not a folder
    EXPECT_TRUE(IsExistingFile(outside));
  }
}

TEST_F(TZuHelperFiles, WideDeleteFile) {
  const QString file = Make(S("gone.txt"));
  EXPECT_TRUE(TZuHelper::WideDeleteFile(file));
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(TZuHelper::WideDeleteFile(file));
  EXPECT_FALSE(TZuHelper::WideDeleteFile(QString()));
  // With false as second argument an empty name throws instead of returning false.
  EXPECT_THROW(TZuHelper::WideDeleteFile(QString(), false), EArgumentException);
  // What exists but cannot be deleted waits for shutdown when asked.
  const QString folder = MakeFolder(S("not-a-file"));
  EXPECT_FALSE(TZuHelper::WideDeleteFile(folder, true, false));
  // Checked before the next call, so that the entry found later is known to come from the third
  // argument.
  EXPECT_FALSE(PendingDeletions().contains(folder));
  EXPECT_FALSE(TZuHelper::WideDeleteFile(folder, true, true));
  EXPECT_TRUE(PendingDeletions().contains(folder));
}

TEST_F(TZuHelperFiles, CopyMoveAndRename) {
  const QString src = Make(S("src.txt"), "new");
  const QString dest = Make(S("dest.txt"), "old");
  // The third argument allows overwriting. Without it an existing target stays as it was, which
  // the content check confirms.
  EXPECT_FALSE(TZuHelper::CopyFile(src, dest, false));
  EXPECT_EQ(qntest::ReadFile(dest), QByteArray("old"));
  EXPECT_TRUE(TZuHelper::CopyFile(src, dest, true));
  EXPECT_EQ(qntest::ReadFile(dest), QByteArray("new"));
  EXPECT_TRUE(TZuHelper::CopyFile(src, Path(S("fresh.txt")), false));
  EXPECT_FALSE(TZuHelper::CopyFile(Path(S("missing")), Path(S("x")), true));
  // Copying a file onto itself is refused even with overwriting allowed.
  EXPECT_FALSE(TZuHelper::CopyFile(src, src, true));
  // src.txt, dest.txt and fresh.txt. Hidden files are counted too, so a temporary file left by a
  // refused or finished copy would show.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // nothing left over

  // Moving has no overwrite flag and refuses an existing target.
  EXPECT_FALSE(TZuHelper::MoveFile(src, dest));  // the target exists
  EXPECT_EQ(qntest::ReadFile(dest), QByteArray("new"));
  EXPECT_TRUE(TZuHelper::MoveFile(src, Path(S("moved.txt"))));
  EXPECT_FALSE(PathExists(src));
  MakeFolder(S("dir"));
  EXPECT_TRUE(TZuHelper::RenameFile(Path(S("dir")), Path(S("dir2"))));
  EXPECT_TRUE(IsExistingFolder(Path(S("dir2"))));
}

// ---------------------------------------------------------------- listings

TEST_F(TZuHelperFiles, BuildFileAndFolderLists) {
  Make(S("a.txt"));
  Make(S("b.TXT"));
  Make(S("c.doc"));
  MakeFolder(S("d.txt"));
  MakeFolder(S("x"));
  MakeFolder(S("y2"));
  // The list starts with an entry to show that results are appended and that the caller's content
  // is kept, also when the call fails.
  QStringList files{S("kept")};
  EXPECT_TRUE(TZuHelper::WideBuildFileList(FDir.path(), S("*.txt"), files));
  // The pattern ignores case, so "b.TXT" is found, and the folder named "d.txt" is left out
  // although its name matches.
  EXPECT_EQ(files, (QStringList{S("kept"), S("a.txt"), S("b.TXT")}));
  QStringList all;
  EXPECT_TRUE(TZuHelper::WideBuildFileList(FDir.path(), S("*.*"), all));
  EXPECT_EQ(all, (QStringList{S("a.txt"), S("b.TXT"), S("c.doc")}));
  QStringList none{S("kept")};
  EXPECT_FALSE(TZuHelper::WideBuildFileList(Path(S("missing")), S("*"), none));
  EXPECT_EQ(none, QStringList{S("kept")});

  QStringList folders;
  // Here the pattern is the last part of the path and not an argument of its own; a path without
  // one lists every folder, as the plain call below shows.
  EXPECT_TRUE(TZuHelper::WideBuildFolderList(FDir.path() + S("/*"), folders));
  EXPECT_EQ(folders, (QStringList{S("d.txt"), S("x"), S("y2")}));
  QStringList some;
  EXPECT_TRUE(TZuHelper::WideBuildFolderList(FDir.path() + S("/y*"), some));
  EXPECT_EQ(some, QStringList{S("y2")});
  QStringList plain;
  EXPECT_TRUE(TZuHelper::WideBuildFolderList(FDir.path(), plain));
  EXPECT_EQ(plain, folders);
  QStringList missing;
  EXPECT_FALSE(TZuHelper::WideBuildFolderList(Path(S("missing/*")), missing));
}

// ---------------------------------------------------------------- text files

TEST_F(TZuHelperFiles, SaveTextNormalizesLineBreaksAndReportsTheResult) {
  const QString file = Path(S("t.txt"));
  // CR LF, a lone CR and a lone LF each become one LF, and the last line gets a break as well:
  // "a\r\nb\rc\nä" is stored as "a\nb\nc\nä\n" in UTF-8.
  EXPECT_TRUE(TZuHelper::SaveTextToFile(S("a\r\nb\rc\n\xc3\xa4"), file));
  EXPECT_EQ(qntest::ReadFile(file), QByteArray("a\nb\nc\n\xc3\xa4\n"));
  // Empty text gives a file of zero bytes, without the final break, and the earlier content must
  // be gone.
  EXPECT_TRUE(TZuHelper::SaveTextToFile(QString(), file));
  EXPECT_EQ(qntest::ReadFile(file), QByteArray());
  EXPECT_TRUE(TZuHelper::SaveAnsiTextToFile("x\r\ny", file));
  EXPECT_EQ(qntest::ReadFile(file), QByteArray("x\ny\n"));
  // Missing folders are not created; the call reports false.
  EXPECT_FALSE(TZuHelper::SaveTextToFile(S("x"), Path(S("no/such/folder/t.txt"))));
  EXPECT_FALSE(TZuHelper::SaveTextToFile(S("x"), FDir.path()));
}

TEST_F(TZuHelperFiles, SaveThroughALinkKeepsTheLink) {
  const QString target = Make(S("target.txt"), "old");
  const QString link = Path(S("link.txt"));
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  // Putting a new file in place of the name would turn the link into a plain file and leave the
  // target with its old text.
  EXPECT_TRUE(TZuHelper::SaveTextToFile(S("new"), link));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(qntest::ReadFile(target), QByteArray("new\n"));
}

TEST(TZuHelperFullDisk, AFailedSaveReportsFailure) {
  // /dev/full accepts the open and fails every write with "no space left".
  EXPECT_FALSE(TZuHelper::SaveTextToFile(S("anything"), S("/dev/full")));
  // Written bytes can wait in a buffer until a flush or close, so an error that appears that late
  // has to reach the result too.
  EXPECT_FALSE(TZuHelper::SaveAnsiTextToFile("anything", S("/dev/full")));
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));  // written in place, never replaced
}

TEST_F(TZuHelperFiles, UtcTimesAndVersion) {
  const QString file = Make(S("t.bin"));
  TDateTime created = 0, modified = 0, accessed = 0;
  ASSERT_TRUE(TZuHelper::GetFileUTCTimes(file, created, modified, accessed));
  // The expected time is read through Qt, independently of the helper, and turned into UTC; two
  // milliseconds allow for rounding on both sides.
  const TDateTime expected = QDateTimeToDateTime(QFileInfo(file).lastModified().toUTC());
  EXPECT_NEAR(modified, expected, 1.0 / 86400000.0 * 2);
  EXPECT_FALSE(TZuHelper::GetFileUTCTimes(Path(S("missing")), created, modified, accessed));
  // A file without version information and an empty name both give an empty text.
  EXPECT_EQ(TZuHelper::GetVersion(file), S(""));
  EXPECT_EQ(TZuHelper::GetVersion(QString()), S(""));
}
