// The archive's index as an INI file, the texts of revisions, and entries
// read into memory only up to their limit.
#include "BackupTestSupport.h"
#include "QnBackupTextU.h"
#include "QnBackupZipU.h"
#include "QnIniFileU.h"

#include <QStringEncoder>

using namespace qnbackup;

namespace {

// QStringEncoder writes no byte order mark by default, so it is put in front by hand when asked
// for.
QByteArray Utf16LeBytes(const QString& aText, bool aMark) {
  QByteArray b = aMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
  return b + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(aText));
}

TEST(BackupIniFile, ReadsEveryFormWindowsProgramsWrite) {
  // One text mixes the variations: CRLF and bare LF, spaces around "=" and at the end of a line,
  // section names in both cases, and "=" inside values.
  const QString text = QStringLiteral("[REV 1]\r\nRev_no=1\r\nRemarks=YQ==\r\n[rev 2]\nREV_NAME = a=b \n");
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf-16 with mark", Utf16LeBytes(text, true)},
      {"utf-16 without mark", Utf16LeBytes(text, false)},
      {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"utf-8 without mark", text.toUtf8()},
  };
  for (const Case& c : cases) {
    const TQnIniFile ini = TQnIniFile::Parse(c.bytes);
    // Sections keep the file's own spelling and order, while the look-ups below find them, and
    // their keys, whatever the case.
    EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("REV 1"), QStringLiteral("rev 2")})) << c.name;
    EXPECT_EQ(ini.Value(QStringLiteral("rev 1"), QStringLiteral("rev_no")), QStringLiteral("1")) << c.name;
    // The value after the first "=", "==" of Base64 kept.
    EXPECT_EQ(ini.Value(QStringLiteral("REV 1"), QStringLiteral("Remarks")), QStringLiteral("YQ==")) << c.name;
    EXPECT_EQ(ini.Value(QStringLiteral("REV 2"), QStringLiteral("Rev_name")), QStringLiteral("a=b")) << c.name;
    // A section that does not exist gives the default passed as third argument.
    EXPECT_EQ(ini.Value(QStringLiteral("REV 3"), QStringLiteral("Rev_no"), QStringLiteral("-1")), QStringLiteral("-1"));
  }
}

TEST(BackupIniFile, WritesUtf16WithMarkAndCrlfInFileOrder) {
  TQnIniFile ini = TQnIniFile::Parse(QByteArray("[REV 2]\nRev_no=2\n"));
  // A new section goes after those already there, so REV 1 follows REV 2 and nothing is sorted.
  ini.SetValue(QStringLiteral("REV 1"), QStringLiteral("Rev_no"), QStringLiteral("1"));
  // Finds the existing section and key despite the different case: the value becomes 22, the
  // spelling from the file stays, and no second entry appears.
  ini.SetValue(QStringLiteral("rev 2"), QStringLiteral("REV_NO"), QStringLiteral("22"));
  EXPECT_EQ(ini.ToUtf16Le(), Utf16LeBytes(QStringLiteral("[REV 2]\r\nRev_no=22\r\n\r\n[REV 1]\r\nRev_no=1\r\n\r\n"), true));
}

TEST(BackupIniFile, RefusesWhatWouldChangeTheStructure) {
  TQnIniFile ini;
  // A line break in a value could start a new line or section, "]" would end the section name
  // early, and "=" in a key would move the split between key and value.
  const QString bad[][3] = {{"REV 1", "Rev_name", "a\r\n[REV 9]"}, {"REV 1", "Rev_name", "a\nb"},
                            {"REV 1]", "k", "v"}, {"REV 1", "k=v", "v"}};
  for (const auto& b : bad) EXPECT_THROW(ini.SetValue(b[0], b[1], b[2]), EIniValueRefused) << b[2].toStdString();
  // The check must come before any change: a refused value may not even leave its empty section
  // behind.
  EXPECT_TRUE(ini.Sections().isEmpty());
}

TEST(BackupText, RevisionLabelsAndNames) {
  // Padded labels have exactly seven digits. Shorter numbers get zeros in front, longer ones keep
  // the last seven: 12345678 becomes 2345678.
  struct Label {
    qint64 rev;
    bool pad;
    const char* expected;
  } labels[] = {{1, true, "REV 0000001"}, {12, true, "REV 0000012"}, {12345678, true, "REV 2345678"},
                {12, false, "REV 12"}, {0, true, "REV 0000000"}};
  for (const Label& l : labels) EXPECT_EQ(FormatRevLabel(l.rev, l.pad), QString::fromUtf8(l.expected));

  // Characters not allowed in Windows file names and control characters are dropped, and outer
  // spaces trimmed. What is then "." or ".." becomes empty, as " . " shows, while "..." stays.
  struct Name {
    const char* given;
    const char* expected;
  } names[] = {{"  Before edit ", "Before edit"}, {"a\\b/c*d?e<f>g:h|i\"j", "abcdefghij"},
               {"tab\there\x01", "tabhere"}, {"..", ""}, {" . ", ""}, {"...", "..."}, {"Глава", "Глава"}};
  for (const Name& n : names) EXPECT_EQ(CleanRevName(QString::fromUtf8(n.given)), QString::fromUtf8(n.expected)) << n.given;
  EXPECT_TRUE(HasControlChars(QStringLiteral("a\x7f")));
  EXPECT_FALSE(HasControlChars(QStringLiteral("Novel.qnprj")));
}

TEST(BackupText, BytesAreUtf8ElseWindows1252) {
  EXPECT_EQ(DecodeText(QStringLiteral("Ünïcødé 草稿").toUtf8()), QStringLiteral("Ünïcødé 草稿"));
  // Written on Windows: "café – “quoted” €5".
  EXPECT_EQ(DecodeText(QByteArray("caf\xE9 \x96 \x93quoted\x94 \x80" "5")), QStringLiteral("café – “quoted” €5"));
}

TEST(BackupText, ReadmeNamesTheProjectAndTheSite) {
  const QString text = ReadmeText(QStringLiteral("/home/a/Novel.qnprj"), QStringLiteral("https://example.org/"));
  EXPECT_TRUE(text.startsWith(QStringLiteral("Warning: Don't modify or delete any files/folders")));
  EXPECT_TRUE(text.contains(QStringLiteral("project.\r\nOriginal Quillnest project file: /home/a/Novel.qnprj\r\n\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("https://example.org/")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("(Sort-able and shows the time the backup was taken).")));
}

class BackupZipTest : public ::testing::Test {
protected:
  QTemporaryDir Dir;
};

TEST_F(BackupZipTest, EntriesLargerThanTheLimitCountAsDamage) {
  const QString path = Dir.filePath(QStringLiteral("a.zip"));
  {
    // The inner block destroys the writing object before the archive is opened again for reading.
    TQnBackupZip zip(path, TQnBackupZip::TMode::Update);
    zip.AddBytes(QStringLiteral("Revision_index.ini"), QByteArray(1000, 'x'), 0);
    zip.Commit();
  }
  TQnBackupZip zip(path, TQnBackupZip::TMode::ReadOnly);
  const qint64 i = zip.Locate(QStringLiteral("Revision_index.ini"));
  ASSERT_GE(i, 0);
  // The limit is inclusive: 1000 bytes pass with a limit of 1000 and throw with 999.
  EXPECT_EQ(zip.Read(i, 1000).size(), 1000);
  EXPECT_THROW(zip.Read(i, 999), EBackupArchiveError);
}

TEST_F(BackupZipTest, ReadOnlyNeverCreates) {
  const QString path = Dir.filePath(QStringLiteral("none.zip"));
  // The second check matters as much as the exception: the failed opening must not leave an empty
  // archive behind.
  EXPECT_THROW(TQnBackupZip(path, TQnBackupZip::TMode::ReadOnly), EBackupArchiveError);
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
