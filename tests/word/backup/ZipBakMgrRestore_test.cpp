// Restoring a revision over the project file: validated before anything is
// replaced, from archives this program wrote and from crafted ones.
#include "BackupTestSupport.h"
#include "QnBackupZipU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace baktest;

namespace {

// Writes an archive with python's zipfile: an index naming aEntry as
// revision 1's project file, and aEntry holding aDataFile's bytes.
// aMode: "deflate", "stored", "zip64".
const char* const cCraft = R"PY(
import sys, zipfile
archive, entry, data_file, mode = sys.argv[1:5]
data = open(data_file, 'rb').read()
index = ('[REV 1]\r\nRev_no=1\r\nRev_name=x\r\nBackup_time=1/2/2026 3:04:05 PM\r\n'
         'Project_file=' + entry + '\r\nRemarks=\r\n').encode('utf-16')
method = zipfile.ZIP_STORED if mode == 'stored' else zipfile.ZIP_DEFLATED
with zipfile.ZipFile(archive, 'w', method) as z:
    z.writestr('Revision_index.ini', index)
    if mode == 'zip64':
        with z.open(entry, 'w', force_zip64=True) as f:
            f.write(data)
    else:
        z.writestr(zipfile.ZipInfo(entry), data, compress_type=method)
)PY";

// Declares aSize as the entry's uncompressed size in both of its headers.
const char* const cLieSize = R"PY(
import sys, struct, zipfile
archive, entry, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
info = zipfile.ZipFile(archive).getinfo(entry)
b = bytearray(open(archive, 'rb').read())
struct.pack_into('<I', b, info.header_offset + 22, size)
cd = b.find(b'PK\x01\x02')
while cd >= 0:
    name_len = struct.unpack_from('<H', b, cd + 28)[0]
    if b[cd + 46:cd + 46 + name_len] == entry.encode():
        struct.pack_into('<I', b, cd + 24, size)
    cd = b.find(b'PK\x01\x02', cd + 4)
open(archive, 'wb').write(bytes(b))
)PY";

// Flips a byte inside a stored entry's data: the CRC no longer matches.
const char* const cFlipByte = R"PY(
import sys, struct, zipfile
archive, entry = sys.argv[1], sys.argv[2]
info = zipfile.ZipFile(archive).getinfo(entry)
b = bytearray(open(archive, 'rb').read())
n, m = struct.unpack_from('<HH', b, info.header_offset + 26)
b[info.header_offset + 30 + n + m + 200] ^= 0xFF
open(archive, 'wb').write(bytes(b))
)PY";

// Starts each test with a project that has moved on since its backup: revision 1 holds DocsAtRev1
// documents, while the project file and Snapshot hold one more. Document counts can therefore tell
// which of the two states a file is in.
class RestoreTest : public BackupTest {
protected:
  void SetUp() override {
    BackupTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function only, so without this
    // check the lines below would run on a project that was never set up.
    if (HasFatalFailure()) return;
    // Has to be counted before NewDoc, because it stands for what revision 1 contains.
    DocsAtRev1 = DocCount(File);
    ASSERT_EQ(Backup(QStringLiteral("first")), 1);
    NewDoc(Prj->RootDoc()->GetLastChild(), QStringLiteral("Added later"));
    Snapshot = Dir.filePath(QStringLiteral("snapshot.qnprj"));
    ASSERT_TRUE(Db->BackupToFile(Snapshot, true));
    // Comes last: the backup and the snapshot need the open project, and RestoreProject refuses
    // while it is open.
    DropProject();
  }

  // The ASSERT returns from this helper only, so after a failed script the calling test goes on
  // and reports further errors of its own.
  void Craft(const QString& aArchive, const QString& aEntry, const QString& aDataFile, const char* aMode) {
    const TToolRun run = RunPython(QString::fromUtf8(cCraft), {aArchive, aEntry, aDataFile, QString::fromUtf8(aMode)});
    ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  }
  // Every file below the test's folder, but the archives and the snapshot.
  QStringList FolderFiles() const {
    // Looks at the files directly in Dir, hidden ones and archives included, and does not enter
    // subfolders. The names are sorted so that a list taken before a restore can be compared with
    // one taken after it.
    QStringList files;
    for (const QFileInfo& f : QDir(Dir.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
      files << f.fileName();
    files.sort();
    return files;
  }

  int DocsAtRev1 = 0;
  // The project with the later document in it. Crafted archives carry it as valid content, and
  // since it differs from revision 1 a restore from them cannot be mistaken for one from Archive.
  QString Snapshot;
};

TEST_F(RestoreTest, RevisionReplacesTheProjectFile) {
  REQUIRE_BACKUP_TOOLS();
  // Makes sure that the file differs from revision 1 first; otherwise a restore that did nothing
  // would pass.
  ASSERT_EQ(DocCount(File), DocsAtRev1 + 1);
  EXPECT_TRUE(TQnZipBakMgr(Archive).RestoreProject(1, File));
  EXPECT_EQ(DocCount(File), DocsAtRev1);
  // No building folder or extracted copy is left beside the project.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(RestoreTest, UnknownRevisionAndOpenProjectGiveFalseAndLeaveTheFile) {
  const QByteArray before = ReadBytes(File);
  // The archive holds revision 1 only, so 5 finds no section.
  EXPECT_FALSE(TQnZipBakMgr(Archive).RestoreProject(5, File));
  EXPECT_TRUE(ReadBytes(File) == before);
  OpenProject();
  // Read again because opening a project may itself write to the file, and that must not be blamed
  // on the restore.
  const QByteArray whileOpen = ReadBytes(File);
  EXPECT_FALSE(TQnZipBakMgr(Archive).RestoreProject(1, File));
  EXPECT_TRUE(ReadBytes(File) == whileOpen);
  DropProject();
  EXPECT_FALSE(TQnZipBakMgr(Dir.filePath(QStringLiteral("missing.zip"))).RestoreProject(1, File));
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("missing.zip"))));
}

TEST_F(RestoreTest, EntryNamedDotDotEvilNeverBecomesAPath) {
  REQUIRE_BACKUP_TOOLS();
  // The project gets a folder one level below Dir, so an entry name "../evil" used as a path would
  // land in Dir itself, where FolderFiles would see it.
  const QString sub = Dir.filePath(QStringLiteral("prj"));
  ASSERT_TRUE(QDir().mkpath(sub));
  const QString target = sub + QStringLiteral("/Novel.qnprj");
  ASSERT_TRUE(QFile::copy(File, target));
  const QString crafted = Dir.filePath(QStringLiteral("crafted.zip"));
  Craft(crafted, QStringLiteral("../evil"), Snapshot, "deflate");
  // Taken after Craft, so that crafted.zip is already in the list and the restore is the only
  // thing left that could change it.
  const QStringList outside = FolderFiles();
  EXPECT_TRUE(TQnZipBakMgr(crafted).RestoreProject(1, target));
  // The entry's content went to the project file and nowhere else.
  EXPECT_EQ(FolderFiles(), outside);
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("evil"))));
  EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Novel.qnprj")});
  // The odd entry name does not stop the restore. It serves only to find the entry, and the
  // content arrives in the target byte for byte.
  EXPECT_TRUE(ReadBytes(target) == ReadBytes(Snapshot));
}

// Each case passes the checks that come easily and fails a later one. The first declares 1000
// bytes for a larger snapshot, the second has a wrong checksum, the third is a real SQLite
// database with only a table t, and the fourth is 5000 letters. All four have to give false before
// the project file is touched.
TEST_F(RestoreTest, DamagedOrForeignEntriesGiveFalseAndLeaveTheProject) {
  REQUIRE_BACKUP_TOOLS();
  const QString notProject = Dir.filePath(QStringLiteral("other.db"));
  ASSERT_EQ(RunPython(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                     "c.execute('create table t(x)')\nc.commit()\n"),
                      {notProject})
                .ExitCode,
            0);
  const QString text = Dir.filePath(QStringLiteral("text.bin"));
  WriteBytes(text, QByteArray(5000, 'a'));
  struct Case {
    const char* name;
    QString data;
    const char* mode;
    const char* damage;  // "size", "crc" or none
  } cases[] = {
      {"size that lies", Snapshot, "deflate", "size"},
      {"bad crc", Snapshot, "stored", "crc"},
      {"not a project", notProject, "deflate", nullptr},
      {"not sqlite", text, "deflate", nullptr},
  };
  // Read once for all cases, since none of them may change the file.
  const QByteArray before = ReadBytes(File);
  const QString entry = QStringLiteral("REV 0000001 x/Novel.qnprj");
  for (const Case& c : cases) {
    const QString crafted = Dir.filePath(QStringLiteral("crafted.zip"));
    QFile::remove(crafted);
    Craft(crafted, entry, c.data, c.mode);
    // With no damage asked for this stays empty and matches neither name below, so the archive is
    // used as crafted.
    const QByteArray damage = c.damage ? QByteArray(c.damage) : QByteArray();
    if (damage == "size") {
      ASSERT_EQ(RunPython(QString::fromUtf8(cLieSize), {crafted, entry, QStringLiteral("1000")}).ExitCode, 0);
    } else if (damage == "crc") {
      // Needs the "stored" mode, where the entry's bytes are the file's own bytes; in deflated
      // data the same flip could break the unpacking before any checksum is compared. Offset 200
      // lies past SQLite's header of 100 bytes, so the file still looks like a database.
      ASSERT_EQ(RunPython(QString::fromUtf8(cFlipByte), {crafted, entry}).ExitCode, 0);
    }
    EXPECT_FALSE(TQnZipBakMgr(crafted).RestoreProject(1, File)) << c.name;
    EXPECT_TRUE(ReadBytes(File) == before) << c.name;
    // A failed restore has to clear away its working folder as well.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << c.name;
  }
}

TEST_F(RestoreTest, StaleWalBesideTheProjectDoesNotLeakIn) {
  REQUIRE_BACKUP_TOOLS();
  // A log with committed changes of another session, kept while its
  // connection was open.
  const QString wal = Dir.filePath(QStringLiteral("marker.wal"));
  // With automatic checkpoints off, the committed row stays in the -wal file. It is copied while
  // the connection is open, because SQLite moves the log into the database and deletes it when the
  // last connection closes.
  const TToolRun run = RunPython(
      QStringLiteral("import sqlite3,sys,shutil\n"
                     "c=sqlite3.connect(sys.argv[1])\n"
                     "c.execute('pragma journal_mode=wal')\n"
                     "c.execute('pragma wal_autocheckpoint=0')\n"
                     "c.execute(\"insert into ProjectOptions(OptionKey, OptionValue) values('marker','1')\")\n"
                     "c.commit()\n"
                     "shutil.copy(sys.argv[1]+'-wal', sys.argv[2])\n"),
      {File, wal});
  ASSERT_EQ(run.ExitCode, 0) << run.Out.toStdString();
  // QFile::copy does not overwrite, so this also requires that the script's own log is gone by
  // now.
  ASSERT_TRUE(QFile::copy(wal, File + QStringLiteral("-wal")));
  EXPECT_TRUE(TQnZipBakMgr(Archive).RestoreProject(1, File));
  // SQLite replays a matching log that it finds beside a database the next time the file is
  // opened. A log left here could bring the old session's pages into the restored project, so it
  // has to go with the file it belonged to.
  EXPECT_FALSE(QFileInfo::exists(File + QStringLiteral("-wal")));
  const TToolRun count = RunPython(QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                                                  "print(c.execute(\"select count(*) from ProjectOptions "
                                                  "where OptionKey='marker'\").fetchone()[0])\n"),
                                   {File});
  // Zero rows shows that neither the old file's content nor its log came through.
  EXPECT_EQ(count.Out.trimmed(), QStringLiteral("0")) << count.Out.toStdString();
  EXPECT_EQ(DocCount(File), DocsAtRev1);
}

TEST_F(RestoreTest, Zip64ArchiveFromPythonListsAndRestores) {
  REQUIRE_BACKUP_TOOLS();
  const QString crafted = Dir.filePath(QStringLiteral("zip64.zip"));
  // The backslash stands both in the index and in the entry's own name, so the lookup has to cope
  // with it on every platform. The zip64 mode forces the large-file fields onto a small entry,
  // which tests them without gigabytes of data.
  const QString entry = QStringLiteral("REV 0000001 x\\Novel.qnprj");  // written on Windows
  Craft(crafted, entry, Snapshot, "zip64");
  auto list = TQnZipBakMgr(crafted).GetRevionList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0).Rev, 1);
  // Shows that the crafted Backup_time, "1/2/2026 3:04:05 PM", was understood as a date.
  EXPECT_GT(list->GetItem(0).RevTime, 0);
  EXPECT_TRUE(TQnZipBakMgr(crafted).RestoreProject(1, File));
  EXPECT_TRUE(ReadBytes(File) == ReadBytes(Snapshot));
}

TEST_F(RestoreTest, ListingAndRestoringNeverChangeTheArchive) {
  const QByteArray before = ReadBytes(Archive);
  // The time is compared besides the bytes, because rewriting the archive with the same content
  // would change only the time.
  const qint64 mtime = QFileInfo(Archive).lastModified().toMSecsSinceEpoch();
  ASSERT_TRUE(TQnZipBakMgr(Archive).GetRevionList());
  ASSERT_TRUE(TQnZipBakMgr(Archive).RestoreProject(1, File));
  EXPECT_TRUE(ReadBytes(Archive) == before);
  EXPECT_EQ(QFileInfo(Archive).lastModified().toMSecsSinceEpoch(), mtime);
}

}  // namespace
