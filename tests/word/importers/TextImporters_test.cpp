// The importers that store a file's own bytes: text files (with the text
// search indexes) and any other file unchanged, and the properties every
// importer gives a new document.
#include "ImporterTestSupport.h"
#include "NoConversionImporterU.h"
#include "PdfFileImporterU.h"
#include "QnDocU.h"
#include "SysUtilsU.h"
#include "TextFileImporterU.h"
#include "TobrinUtils.h"
#include "ZuTextEncodingU.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Each of these characters also exists in code page 1252, so the same text can be expected from
// every encoding in the cases below.
const QString kNonAscii = QStringLiteral("Caf\u00e9 na\u00efve \u2014 \u201cquoted\u201d \u20ac5");

struct TextImporters : testing::Test {
  TProjectFixture fx;
  QBuffer content;
};

TEST_F(TextImporters, TheTextIsTheFileReadInItsOwnEncoding) {
  // In the cp1252 row the literal is split before the 5, because a hex escape takes in every hex
  // digit that follows: "\x805" would be read as one character.
  const struct {
    const char* name;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"utf8.md", ("# Title\n" + kNonAscii).toUtf8(), QStringLiteral("# Title\n") + kNonAscii},
      {"utf16.txt", EncodeText(kNonAscii, TZuTextEncoding::Utf16LE), kNonAscii},
      {"utf16be.txt", EncodeText(kNonAscii, TZuTextEncoding::Utf16BE), kNonAscii},
      {"marked.csv", EncodeText(kNonAscii, TZuTextEncoding::Utf8Bom), kNonAscii},
      {"cp1252.txt", QByteArray("Caf\xE9 na\xEFve \x97 \x93quoted\x94 \x80" "5"), kNonAscii},
      {"empty.log", QByteArray(), QString()},
  };
  for (const auto& c : cases) {
    const QString path = fx.Write(QString::fromUtf8(c.name), c.bytes);
    TQnDoc* doc = fx.NewDoc();
    // A fresh buffer per case, so that the comparison sees the bytes of this file alone.
    QBuffer stored;
    ASSERT_TRUE(Import<TTextFileImporter>(fx, doc, stored, path)) << c.name;
    EXPECT_EQ(stored.data(), c.bytes) << c.name << ": stored byte for byte";
    EXPECT_EQ(doc->Text(), c.text) << c.name;
  }
}

TEST_F(TextImporters, EveryImporterNamesAndDatesTheNewDocument) {
  const QString path = fx.Write(QStringLiteral("my.notes.TXT"), QByteArray("hello"));
  // A fixed time in the past cannot be confused with the time of the import, which is checked
  // separately below.
  const TDateTime modified = QDateTimeToDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
  ASSERT_TRUE(TZuHelper::SetFileModifedTime(path, modified));
  TQnDoc* doc = fx.NewDoc();
  // The node starts as a folder left out of the output, so the later checks for a normal, included
  // document prove that the importer set both.
  doc->SetDocType(TQnDocType::dtFolder);
  doc->SetIncludedInOutput(false);
  const TDateTime before = Now();
  ASSERT_TRUE(Import<TTextFileImporter>(fx, doc, content, path));
  // Only the last extension is split off: "my.notes.TXT" gives the title "my.notes" and the
  // extension ".TXT".
  EXPECT_EQ(doc->Title(), QStringLiteral("my.notes"));
  EXPECT_EQ(doc->Ext(), QStringLiteral(".TXT"));
  EXPECT_EQ(doc->DocType(), TQnDocType::dtNormal);
  EXPECT_TRUE(doc->IncludedInOutput());
  EXPECT_EQ(doc->ImportedFrom(), path);
  // The times count in days, so 1.0 / 86400 allows a difference of one second, enough for a file
  // system that keeps whole seconds.
  EXPECT_NEAR(doc->FileContentModifiedTime(), modified, 1.0 / 86400);
  EXPECT_NEAR(doc->ModifiedTime(), modified, 1.0 / 86400);
  EXPECT_GT(doc->CreatedTime(), 0);
  EXPECT_GE(doc->ImportedTime(), before);
}

TEST_F(TextImporters, AnyOtherFileIsStoredAsItsBytesWithoutText) {
  // The length is given because the data contains zero bytes. Without it the array would end at
  // the first of them, after 8 of the 16 bytes.
  QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const struct {
    const char* name;
    const char* title;
    const char* ext;
  } cases[] = {{"photo.png", "photo", ".png"}, {"README", "README", ""}, {"archive.tar.gz", "archive.tar", ".gz"}};
  for (const auto& c : cases) {
    const QString path = fx.Write(QString::fromUtf8(c.name), png);
    TQnDoc* doc = fx.NewDoc();
    // Text set beforehand has to be gone after the import, so an importer that merely left the
    // text alone would fail here.
    doc->SetText(QStringLiteral("left over"));
    QBuffer stored;
    ASSERT_TRUE(Import<TNoConversionImporter>(fx, doc, stored, path)) << c.name;
    EXPECT_EQ(stored.data(), png) << c.name;
    EXPECT_EQ(doc->Text(), QString()) << c.name;
    EXPECT_EQ(doc->Title(), QString::fromUtf8(c.title)) << c.name;
    EXPECT_EQ(doc->Ext(), QString::fromUtf8(c.ext)) << c.name;
  }
}

TEST_F(TextImporters, AMissingFileOrAFolderIsNotImported) {
  const QString missing = fx.File(QStringLiteral("gone.txt"));
  // A folder with a text file's name does exist, so a test for existence alone would let it
  // through.
  QDir().mkpath(fx.File(QStringLiteral("folder.txt")));
  for (const QString& path : {missing, fx.File(QStringLiteral("folder.txt"))}) {
    TQnDoc* doc = fx.NewDoc();
    EXPECT_FALSE(Import<TTextFileImporter>(fx, doc, content, path)) << path.toStdString();
    EXPECT_FALSE(Import<TNoConversionImporter>(fx, doc, content, path)) << path.toStdString();
    EXPECT_FALSE(Import<TPdfFileImporter>(fx, doc, content, path)) << path.toStdString();
  }
  // All six attempts share this buffer; finding it empty shows that none of them wrote anything
  // before giving up.
  EXPECT_EQ(content.data(), QByteArray());
}

TEST_F(TextImporters, TheContentStreamIsOptional) {
  const QString path = fx.Write(QStringLiteral("a.md"), kNonAscii.toUtf8());
  TQnDoc* doc = fx.NewDoc();
  TTextFileImporter importer;
  // With a null stream there is nowhere to store the bytes, but the text must still be read from
  // the file.
  ASSERT_TRUE(importer.ImportDoc(fx.Project(), doc, nullptr, path, {}));
  EXPECT_EQ(doc->Text(), kNonAscii);
}

}  // namespace

namespace {

// A file that is there but whose bytes cannot be read (reading the start of
// a process's memory fails with an I/O error, even for root) is not taken
// as an empty document.
TEST_F(TextImporters, AFileThatCannotBeReadIsNotImported) {
  const QString unreadable = QStringLiteral("/proc/self/mem");
  // The path passes as an ordinary file, so the refusal below has to come from the failed read and
  // not from the check for a missing file.
  if (!QFileInfo(unreadable).isFile()) GTEST_SKIP() << "no /proc here";
  TQnDoc* doc = fx.NewDoc();
  EXPECT_FALSE(Import<TNoConversionImporter>(fx, doc, content, unreadable));
  EXPECT_EQ(content.data(), QByteArray());
}

}  // namespace
