// Backing a project up into the zip archive, judged by libzip, python's
// zipfile and unzip.
#include "BackupTestSupport.h"
#include "EnglishDateTimeU.h"
#include "QnBackupZipU.h"
#include "QnIniFileU.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

using namespace baktest;

namespace {

// Locate's result goes straight into Read, with 1 << 20, which is 1048576, as its second argument.
// What comes back is the entry as stored, UTF-16 with its byte order mark, so a test either
// decodes it by hand or passes it to TQnIniFile::Parse.
QByteArray IndexBytes(const QString& aArchive) {
  TQnBackupZip zip(aArchive, TQnBackupZip::TMode::ReadOnly);
  return zip.Read(zip.Locate(TQnZipBakMgr::cIndexEntry), 1 << 20);
}

// An archive holding only an index, as a hand edit would leave it.
void WriteIndexOnly(const QString& aArchive, const QByteArray& aIndex) {
  // Update mode works on whatever file is already there, so a caller that wants nothing but the
  // index in the archive removes the old file first.
  TQnBackupZip zip(aArchive, TQnBackupZip::TMode::Update);
  zip.AddBytes(TQnZipBakMgr::cIndexEntry, aIndex, 0);
  zip.Commit();
}

// Lets a test write its index as plain text with bare \n. The text is parsed and written out again
// by TQnIniFile, so the archive gets the UTF-16 form that a backup produces.
QByteArray Utf16Index(const QString& aText) {
  TQnIniFile ini = TQnIniFile::Parse(aText.toUtf8());
  return ini.ToUtf16Le();
}

// Fails the remarks step: the project file is already in the update.
class TFailingMgr : public TQnZipBakMgr {
public:
  using TQnZipBakMgr::TQnZipBakMgr;

protected:
  // Throws in place of writing the remarks. Callers pass a non-empty remark, so that the backup
  // has a reason to come to this step.
  void AddRemarksToArchive(TQnBackupZip&, const QString&, const QString&, TDateTime, int aRev) override {
    throw EBackupArchiveError(QStringLiteral("injected failure for REV %1").arg(aRev));
  }
};

}  // namespace

TEST_F(BackupTest, FirstBackupWritesReadmeIndexAndRevisionFolder) {
  REQUIRE_BACKUP_TOOLS();
  // BackupProject's result is the number of the new revision, and a new archive starts at 1. The
  // checks below build on that number, so a different one ends the test here.
  ASSERT_EQ(Backup(QStringLiteral("Draft one")), 1);
  // Listed in the order that sort() gives by character code: "REV" comes before "Readme" because
  // 'E' is 0x45 and 'e' is 0x65, and "Rea" comes before "Rev". Both lists are sorted because the
  // order of entries inside the archive is not part of the check.
  const QStringList expected{QStringLiteral("REV 0000001 Draft one/Novel.qnprj"), QStringLiteral("Readme.txt"),
                             QStringLiteral("Revision_index.ini")};
  {
    // The inner block closes this handle before the outside tools open the same file.
    TQnBackupZip zip(Archive, TQnBackupZip::TMode::ReadOnly);
    QStringList names;
    for (qint64 i = 0; i < zip.Count(); ++i) names << zip.Name(i);
    names.sort();
    EXPECT_EQ(names, expected);
  }
  QStringList py = PyNames(Archive);
  py.sort();
  EXPECT_EQ(py, expected);

  const QByteArray index = IndexBytes(Archive);
  ASSERT_TRUE(index.startsWith("\xFF\xFE"));
  // The byte order mark takes two bytes and each UTF-16 unit takes two more, so an index of 102
  // bytes holds 50 units of text after the mark.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(index.constData() + 2),
                                          (index.size() - 2) / 2);
  EXPECT_TRUE(text.startsWith(QStringLiteral("[REV 1]\r\n"))) << text.toStdString();
  // The Remarks key has to be there even when no remark was given. Backup_time is looked for by
  // its key alone, because its value changes with every run.
  for (const char* key : {"Rev_no=1\r\n", "Rev_name=Draft one\r\n", "Backup_time=", "Remarks=\r\n",
                          "Project_file=REV 0000001 Draft one/Novel.qnprj\r\n"})
    EXPECT_TRUE(text.contains(QLatin1String(key))) << key;

  const TToolRun unzip = RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), Archive});
  EXPECT_EQ(unzip.ExitCode, 0) << unzip.Out.toStdString();
  EXPECT_TRUE(unzip.Out.contains(QStringLiteral("No errors detected"))) << unzip.Out.toStdString();
  // testzip() reads every entry and returns the name of the first bad one, or None. A first line
  // of "None" therefore means that all checksums matched, and the lines after it give the header
  // fields of each entry.
  const TToolRun test = RunPython(QStringLiteral("import zipfile,sys\n"
                                                 "z=zipfile.ZipFile(sys.argv[1])\n"
                                                 "print(z.testzip())\n"
                                                 "for i in z.infolist(): print(i.filename, i.compress_type, "
                                                 "i.external_attr, i.create_system, i.date_time[0])\n"),
                                  {Archive});
  ASSERT_EQ(test.ExitCode, 0) << test.Out.toStdString();
  EXPECT_TRUE(test.Out.startsWith(QStringLiteral("None\n"))) << test.Out.toStdString();
  // Deflated, archive attribute, DOS host; the readme at the format's epoch.
  EXPECT_TRUE(test.Out.contains(QStringLiteral("Readme.txt 8 32 0 1980"))) << test.Out.toStdString();
  // The year is printed for this entry too but is not compared, unlike the fixed one of the
  // readme.
  EXPECT_TRUE(test.Out.contains(QStringLiteral("Novel.qnprj 8 32 0"))) << test.Out.toStdString();
}

TEST_F(BackupTest, RemarksGoInOnlyWhenGivenAndRoundTrip) {
  REQUIRE_BACKUP_TOOLS();
  // Cyrillic, Chinese, a symbol and a CRLF in one remark, so a loss in the encoding or a changed
  // line break shows up when the list is read back.
  const QString remark = QStringLiteral("Черновик — 草稿 ✓\r\nsecond line");
  ASSERT_EQ(Backup(QStringLiteral("A"), QString()), 1);
  ASSERT_EQ(Backup(QStringLiteral("B"), remark), 2);
  const QStringList names = PyNames(Archive);
  EXPECT_FALSE(names.contains(QStringLiteral("REV 0000001 A/Revision_remarks.txt")));
  EXPECT_TRUE(names.contains(QStringLiteral("REV 0000002 B/Revision_remarks.txt")));
  auto list = TQnZipBakMgr(Archive).GetRevionList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 2);
  // QString compares null and empty as equal, so the revision without a remark may come back as
  // either.
  EXPECT_EQ(list->GetItem(0).Remarks, QString());
  EXPECT_EQ(list->GetItem(1).Remarks, remark);
  EXPECT_EQ(list->GetItem(1).RevName, QStringLiteral("B"));
}

// Bit 0x800 in an entry's flags says that its name is UTF-8. Without it zipfile decodes the name
// as cp437 and the Cyrillic folder would come out garbled. Names in plain ASCII are expected to go
// without the flag, as the readme shows.
TEST_F(BackupTest, NonAsciiNameCarriesTheUtf8Flag) {
  REQUIRE_BACKUP_TOOLS();
  ASSERT_EQ(Backup(QStringLiteral("Глава 3")), 1);
  const TToolRun run = RunPython(QStringLiteral("import zipfile,sys\n"
                                                "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                                "  print(i.filename, bool(i.flag_bits & 0x800))\n"),
                                 {Archive});
  ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("REV 0000001 Глава 3/Novel.qnprj True"))) << run.Out.toStdString();
  EXPECT_TRUE(run.Out.contains(QStringLiteral("Readme.txt False"))) << run.Out.toStdString();
}

// The folder has room for seven digits. 11 + 1 = 12 is padded to 0000012, while 12345677 + 1 =
// 12345678 has eight digits and keeps its last seven, 2345678. The returned number and the section
// heading keep all eight, so the folder has to be found through Project_file and not worked out
// from the heading.
TEST_F(BackupTest, RevisionTwelveAndEightDigitNumbers) {
  struct Case {
    int lastNo;
    const char* folder;
  } cases[] = {{11, "REV 0000012 Before edit/Novel.qnprj"}, {12345677, "REV 2345678 Before edit/Novel.qnprj"}};
  for (const Case& c : cases) {
    QFile::remove(Archive);
    // One arg() call fills both %1 places, so the heading and Rev_no carry the same number.
    WriteIndexOnly(Archive, Utf16Index(QStringLiteral("[REV %1]\nRev_no=%1\n").arg(c.lastNo)));
    ASSERT_EQ(Backup(QStringLiteral("Before edit")), c.lastNo + 1);
    TQnBackupZip zip(Archive, TQnBackupZip::TMode::ReadOnly);
    EXPECT_GE(zip.Locate(QString::fromUtf8(c.folder)), 0) << c.folder;
    const TQnIniFile index = TQnIniFile::Parse(IndexBytes(Archive));
    EXPECT_EQ(index.Value(QStringLiteral("REV %1").arg(c.lastNo + 1), QStringLiteral("Project_file")),
              QString::fromUtf8(c.folder));
  }
}

TEST_F(BackupTest, EmptyNameBecomesTheProjectFileTime) {
  ASSERT_EQ(Backup(), 1);
  // The time is read after the backup, so this also relies on the backup leaving the project
  // file's time within the same minute. A file changed on 5 March 2026 at 14:07 gives "2026-03-05
  // 1407"; there is no colon, which Windows does not allow in a folder name.
  const QString expected = QFileInfo(File).lastModified().toString(QStringLiteral("yyyy-MM-dd HHmm"));
  auto list = TQnZipBakMgr(Archive).GetRevionList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetItem(0).RevName, expected);
  TQnBackupZip zip(Archive, TQnBackupZip::TMode::ReadOnly);
  EXPECT_GE(zip.Locate(QStringLiteral("REV 0000001 ") + expected + QStringLiteral("/Novel.qnprj")), 0);
}

TEST_F(BackupTest, BackupTimeWrittenUnderGermanLocaleReadsBack) {
  // A default-constructed QLocale takes the current default, so it has to be made before
  // setDefault to have something to put back.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const TDateTime before = Now();
  const int rev = Backup(QStringLiteral("de"));
  // Restored before the first ASSERT, since a failed ASSERT leaves the test at once and the German
  // default would stay on for the tests that follow. It also means that the time is read back
  // under a different locale from the one it was written in.
  QLocale::setDefault(previous);
  ASSERT_EQ(rev, 1);
  const TQnIniFile index = TQnIniFile::Parse(IndexBytes(Archive));
  const QString written = index.Value(QStringLiteral("REV 1"), QStringLiteral("Backup_time"));
  EXPECT_GT(word::EnglishStrToDateTime(written), 0) << written.toStdString();
  auto list = TQnZipBakMgr(Archive).GetRevionList();
  ASSERT_TRUE(list);
  // TDateTime counts in days, so 2.0 / 86400 is a tolerance of two seconds. It covers the running
  // time of the backup and any fraction of a second that the written text leaves out.
  EXPECT_NEAR(list->GetItem(0).RevTime, before, 2.0 / 86400);
}

TEST_F(BackupTest, RevisionHoldsTheProjectAsItWasAtThatBackup) {
  REQUIRE_BACKUP_TOOLS();
  // Counted before the first backup, so the two revisions are expected to hold this number and one
  // more. If the second backup touched the first one's entry, or a backup missed the latest
  // changes of the open project, one of the two counts would be off.
  const int docsAtBackup = DocCount(File);
  ASSERT_EQ(Backup(QStringLiteral("before")), 1);
  NewDoc(Prj->RootDoc()->GetLastChild(), QStringLiteral("Added later"));
  ASSERT_EQ(Backup(QStringLiteral("after")), 2);
  const QString out = Dir.filePath(QStringLiteral("out"));
  const TToolRun run = RunPython(QStringLiteral("import zipfile,sys\n"
                                                "z=zipfile.ZipFile(sys.argv[1])\n"
                                                "for n in z.namelist():\n"
                                                "  if n.endswith('.qnprj'): z.extract(n, sys.argv[2])\n"),
                                 {Archive, out});
  ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  EXPECT_EQ(DocCount(out + QStringLiteral("/REV 0000001 before/Novel.qnprj")), docsAtBackup);
  EXPECT_EQ(DocCount(out + QStringLiteral("/REV 0000002 after/Novel.qnprj")), docsAtBackup + 1);
}

TEST_F(BackupTest, FailureInTheMiddleLeavesTheArchiveByteIdentical) {
  ASSERT_EQ(Backup(QStringLiteral("one")), 1);
  const QByteArray before = ReadBytes(Archive);
  // The new project entry is already in the update when the exception comes, so the old bytes
  // survive only if nothing reaches the file before the commit.
  EXPECT_THROW(TFailingMgr(Archive).BackupProject(Params(QStringLiteral("two"), QStringLiteral("x")), true),
               EBackupArchiveError);
  // Compared inside EXPECT_TRUE, so a mismatch does not print two whole archives.
  EXPECT_TRUE(ReadBytes(Archive) == before);
  // Into a new archive: nothing is left behind.
  const QString fresh = Dir.filePath(QStringLiteral("fresh.zip"));
  EXPECT_THROW(TFailingMgr(fresh).BackupProject(Params(QStringLiteral("two"), QStringLiteral("x")), true),
               EBackupArchiveError);
  EXPECT_FALSE(QFileInfo::exists(fresh));
}

// The next number is one above the highest that the section headings, the Rev_no values or the
// folders show. Adding one to the last section would give 3 in the first case, and the index alone
// would give 2 in the last, where folder 9 leads to 10. Counting too low could give a new revision
// a number that is already taken.
TEST_F(BackupTest, NextNumberFollowsTheHighestNotTheLastSection) {
  struct Case {
    const char* index;
    const char* extraFolder;
    int expected;
  } cases[] = {
      // Reordered by hand: the last section is REV 2 while REV 7 exists.
      {"[REV 7]\nRev_no=7\n[REV 2]\nRev_no=2\n", nullptr, 8},
      // The last section has no Rev_no.
      {"[REV 4]\nRev_no=4\n[REV 5]\nRev_name=x\n", nullptr, 6},
      // A folder the index no longer names.
      {"[REV 1]\nRev_no=1\n", "REV 0000009 lost/Novel.qnprj", 10},
  };
  for (const Case& c : cases) {
    QFile::remove(Archive);
    {
      TQnBackupZip zip(Archive, TQnBackupZip::TMode::Update);
      zip.AddBytes(TQnZipBakMgr::cIndexEntry, Utf16Index(QString::fromUtf8(c.index)), 0);
      if (c.extraFolder) zip.AddBytes(QString::fromUtf8(c.extraFolder), "x", 0);
      zip.Commit();
    }
    EXPECT_EQ(Backup(QStringLiteral("n")), c.expected) << c.index;
    const TQnIniFile index = TQnIniFile::Parse(IndexBytes(Archive));
    // The new section goes to the end and the others are not sorted: in the first case the order
    // becomes 7, 2, 8.
    EXPECT_EQ(index.Sections().last(), QStringLiteral("REV %1").arg(c.expected));
  }
}

// Both files have content on purpose, because an empty file counts as no archive yet and is
// filled. Here the backup has to throw and leave the user's bytes as they were.
TEST_F(BackupTest, TargetThatIsNoZipArchiveIsKeptAndReported) {
  struct Case {
    const char* name;
    QByteArray content;
  } cases[] = {{"notes.txt", "my notes"}, {"other.zip", "not a zip at all"}};
  for (const Case& c : cases) {
    const QString target = Dir.filePath(QString::fromUtf8(c.name));
    WriteBytes(target, c.content);
    EXPECT_THROW(TQnZipBakMgr(target).BackupProject(Params(), true), EBackupArchiveError) << c.name;
    EXPECT_TRUE(ReadBytes(target) == c.content) << c.name;
  }
  // Not a .zip name: never created either.
  const QString named = Dir.filePath(QStringLiteral("new.ini"));
  // No file of this name exists, so the refusal can come only from the name.
  EXPECT_THROW(TQnZipBakMgr(named).BackupProject(Params(), true), EBackupArchiveError);
  EXPECT_FALSE(QFileInfo::exists(named));
}

// A file of zero bytes is treated like a missing one: numbering starts at 1 and the readme is
// written as in a first backup.
TEST_F(BackupTest, EmptyArchiveFileIsMadeAnew) {
  WriteBytes(Archive, QByteArray());
  EXPECT_EQ(Backup(QStringLiteral("x")), 1);
  TQnBackupZip zip(Archive, TQnBackupZip::TMode::ReadOnly);
  EXPECT_GE(zip.Locate(TQnZipBakMgr::cReadmeEntry), 0);
}

TEST_F(BackupTest, ListingAMissingOrEmptyArchiveCreatesNothing) {
  // The result is a null pointer and not an empty list, so callers have to test it before they use
  // Count().
  EXPECT_EQ(TQnZipBakMgr(Archive).GetRevionList(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(Archive));
  WriteBytes(Archive, QByteArray());
  EXPECT_EQ(TQnZipBakMgr(Archive).GetRevionList(), nullptr);
  EXPECT_EQ(QFileInfo(Archive).size(), 0);
}

TEST_F(BackupTest, RevisionNameCannotAddSectionsToTheIndex) {
  // The line breaks are dropped from the name, which leaves "[REV 99]" as harmless text inside one
  // value. If they were kept, the index would gain a section 99 and the next backup would be
  // number 100 and not the 2 expected below.
  ASSERT_EQ(Backup(QStringLiteral("evil\r\n[REV 99]\r\nRev_no=99")), 1);
  ASSERT_EQ(Backup(QStringLiteral(" .. ")), 2);
  auto list = TQnZipBakMgr(Archive).GetRevionList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetItem(0).RevName, QStringLiteral("evil[REV 99]Rev_no=99"));
  // ".." gives the derived name, never a folder "..".
  EXPECT_NE(list->GetItem(1).RevName, QStringLiteral(".."));
  EXPECT_FALSE(list->GetItem(1).RevName.isEmpty());
}

// With PrjDb empty the copy has to come from PrjFile, which does not exist. Trouble with the
// project is reported as -1, while trouble with the archive throws, so callers have to handle
// both.
TEST_F(BackupTest, FailedSnapshotGivesMinusOneAndLeavesTheArchiveAlone) {
  TQnBackupParams p = Params();
  p.PrjDb.reset();
  p.PrjFile = Dir.filePath(QStringLiteral("missing.qnprj"));
  EXPECT_EQ(TQnZipBakMgr(Archive).BackupProject(p, true), -1);
  EXPECT_FALSE(QFileInfo::exists(Archive));
}

TEST_F(BackupTest, ClosedProjectFileIsBackedUpFromItsFile) {
  // Dropped before Params() is called, so that the parameters describe a project that is no longer
  // open.
  DropProject();
  TQnBackupParams p = Params();
  EXPECT_EQ(TQnZipBakMgr(Archive).BackupProject(p, true), 1);
}

TEST_F(BackupTest, DefaultRevNameAndDeleteRevision) {
  TQnZipBakMgr mgr(Archive);
  // Only the shape is checked, four digits, two, two and then four, since the value itself depends
  // on a time.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{4}$")).match(mgr.GetDefaultRevName()).hasMatch())
      << mgr.GetDefaultRevName().toStdString();
  EXPECT_FALSE(mgr.DeleteRevision(1));
  // Class() returns something that can be called with an archive path to make a manager; the
  // result only has to be non-null.
  EXPECT_TRUE(TQnZipBakMgr::Class()(Archive));
}

// The copy is a sound project file, so its name is the only ground for the refusal. A line break
// in it would split the Project_file line of the index in two.
TEST_F(BackupTest, ProjectFileNameWithControlCharactersIsRefused) {
  DropProject();
  const QString odd = Dir.filePath(QStringLiteral("Nov\nel.qnprj"));
  ASSERT_TRUE(QFile::copy(File, odd));
  TQnBackupParams p = Params();
  p.PrjFile = odd;
  EXPECT_EQ(TQnZipBakMgr(Archive).BackupProject(p, true), -1);
  EXPECT_FALSE(QFileInfo::exists(Archive));
}
