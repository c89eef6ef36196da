// Files Word can open: stored in Word's main format with Word's plain text,
// on the Word stand-in (LibreOffice doing the conversions Word would do).
#include "Fixtures.h"
#include "ImporterTestSupport.h"
#include "MSWordSupportedDocsImporterU.h"
#include "NoConversionImporterU.h"
#include "OfficeTools.h"
#include "QnDocImporterClassListU.h"
#include "QnDocImportersU.h"
#include "QnDocU.h"
#include "../WordTestDocs.h"
#include "ZuLogger.h"
#include "ZuTextEncodingU.h"

#include "DocFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace importtest;
using namespace word;

namespace {

ApplicationPtr NoConverterApp(const QString& aVersion = QStringLiteral("16.0")) {
  ApplicationConfig cfg;
  cfg.version = aVersion;
  // With this path the application converts nothing: an .rtf import fails further down, while
  // .docx and plain text files still go through.
  cfg.sofficePath = QStringLiteral("-");
  return Application::Create(cfg);
}

struct WordImporter : testing::Test {
  TProjectFixture fx;
  QBuffer content;
  // Initialised after fx, in the order of declaration, so whatever the project fixture itself puts
  // into the temporary folder already belongs to the baseline.
  QStringList tempBefore = TempEntries();

  // "one", "two", "three" in three sections, saved as a .docx.
  QString ThreeSectionDocx(const ApplicationPtr& aApp, const QString& aName) {
    DocumentPtr d = wordtest::ThreeSectionDoc(aApp);
    // Word collections count from 1, so this is the section the tests find at index 1 of the JSON
    // array.
    d->Sections()->Item(2)->PageSetup()->SetLeftMargin(144);
    const QString path = fx.File(aName);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(d->SaveAs({.FileName = path}));
    // Closed here so that the application has no open document when the import starts; the tests
    // that expect a count of 0 afterwards rely on it.
    d->Close();
    return path;
  }
  bool ImportWith(TQnDoc* aDoc, const QString& aFile) {
    return Import<TMSWordSupportedDocsImporter>(fx, aDoc, content, aFile);
  }
  // The debug log as written so far (StartDebugLog first).
  static void StartDebugLog() { TZuLogger::InitGlobalLogger(); }
  static QString DebugLog() {
    const auto log = TZuLogger::GlobalLogger();
    // Flushed first, so that the file read next contains the lines logged up to now.
    log->Flush(true);
    QFile f(log->LogFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void ExpectNoIntermediateFileLeft() {
    EXPECT_EQ(TempEntries(), tempBefore) << "an intermediate file was left behind";
  }
};

TEST_F(WordImporter, ADocxKeepsItsBytesAndGetsItsSections) {
  const ApplicationPtr app = NoConverterApp();
  THostScope host(app);
  const QString path = ThreeSectionDocx(app, QStringLiteral("story.docx"));
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(ImportWith(doc, path));
  // A .docx is already in the main format of this Word version, so it must be stored unchanged and
  // not saved again through Word.
  EXPECT_EQ(content.data(), qntest::ReadFile(path));
  EXPECT_EQ(doc->Ext(), QStringLiteral(".docx"));
  EXPECT_EQ(doc->Title(), QStringLiteral("story"));
  // The number comes from the application's version: "16.0" here, and "11.0" gives 11 in the test
  // for the older Word.
  EXPECT_FLOAT_EQ(doc->InternalDocVer(), 16.0f);
  const QJsonArray sections = doc->GetWordDocSectionsInfoAsJSON().toArray();
  ASSERT_EQ(sections.size(), 3);
  EXPECT_EQ(sections[1].toObject()[QStringLiteral("PageSetup")].toObject()[QStringLiteral("LeftMargin")].toDouble(), 144);
  // Word's plain text: a section break is a form feed.
  EXPECT_EQ(doc->Text(), QStringLiteral("one\x0ctwo\x0cthree\r\n"));
  // The words are separated by form feeds only, with no space between them, so this also checks
  // that a section break ends a word.
  EXPECT_EQ(doc->WordCount(), 3);
  EXPECT_FALSE(doc->Synopsis().isEmpty());
  EXPECT_EQ(app->Documents()->Count(), 0) << "Word closed what it opened";
  ExpectNoIntermediateFileLeft();
}

TEST_F(WordImporter, ADocxOpenInWordGivesTheSectionsOfTheOpenDocument) {
  const ApplicationPtr app = NoConverterApp();
  THostScope host(app);
  const QString path = ThreeSectionDocx(app, QStringLiteral("open.docx"));
  const DocumentPtr open = app->Documents()->Open({.FileName = path});
  // A change not yet saved shows in the sections; the stored bytes are the file's.
  open->Sections()->Item(3)->PageSetup()->SetLeftMargin(100);
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(ImportWith(doc, path));
  EXPECT_EQ(content.data(), qntest::ReadFile(path));
  const QJsonArray sections = doc->GetWordDocSectionsInfoAsJSON().toArray();
  ASSERT_EQ(sections.size(), 3);
  // The margin of 100 exists only in the open document and not in the file on disk, so it proves
  // which of the two was asked for the sections.
  EXPECT_EQ(sections[2].toObject()[QStringLiteral("PageSetup")].toObject()[QStringLiteral("LeftMargin")].toDouble(), 100);
  EXPECT_EQ(app->Documents()->Count(), 1) << "the user's document stays open";
  open->Close(0);
  ExpectNoIntermediateFileLeft();
}

TEST_F(WordImporter, APlainTextFileBecomesADocxAndKeepsItsOwnText) {
  THostScope host(NoConverterApp());
  const QString text = QStringLiteral("Caf\u00e9\r\nsecond line\r\n");
  const QString path = fx.Write(QStringLiteral("plain.txt"), EncodeText(text, TZuTextEncoding::Utf16LE));
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(ImportWith(doc, path));
  EXPECT_EQ(doc->Ext(), QStringLiteral(".docx"));
  // A .docx is a ZIP package, and those start with "PK"; the UTF-16 bytes of the source file do
  // not.
  EXPECT_TRUE(content.data().startsWith("PK"));
  // The text is the file's own, read as every outside text file is.
  EXPECT_EQ(doc->Text(), text);
  ExpectNoIntermediateFileLeft();
}

TEST_F(WordImporter, ADamagedDocxIsNotImported) {
  const ApplicationPtr app = NoConverterApp();
  THostScope host(app);
  const QByteArray whole = qntest::ReadFile(ThreeSectionDocx(app, QStringLiteral("whole.docx")));
  // A ZIP file keeps its directory at the end, so the first half still starts like a .docx but
  // cannot be opened as a package.
  const QString cut = fx.Write(QStringLiteral("cut.docx"), whole.left(whole.size() / 2));
  TQnDoc* doc = fx.NewDoc();
  EXPECT_FALSE(ImportWith(doc, cut));
  // A failed open must not leave a document behind in the user's Word either.
  EXPECT_EQ(app->Documents()->Count(), 0);
  ExpectNoIntermediateFileLeft();
}

TEST_F(WordImporter, AMissingFileOrNoWordIsNotImported) {
  {
    THostScope host(NoConverterApp());
    EXPECT_FALSE(ImportWith(fx.NewDoc(), fx.File(QStringLiteral("missing.docx"))));
  }
  // This file does exist, so the two refusals that follow are due to the absent Word: first a host
  // that returns no application, then no host at all.
  const QString path = fx.Write(QStringLiteral("plain.docx"), QByteArray("PK"));
  {
    THostScope noWord(nullptr);
    EXPECT_FALSE(ImportWith(fx.NewDoc(), path));
  }
  // THostScope always installs a host, so the case without one has to swap by hand. The EXPECT
  // between the two calls does not leave the test on failure, so the previous host is put back.
  const IHostAppPtr previous = SetHostApp(nullptr);
  EXPECT_FALSE(ImportWith(fx.NewDoc(), path));
  SetHostApp(previous);
  ExpectNoIntermediateFileLeft();
}

TEST_F(WordImporter, WithoutLibreOfficeAnRtfFailsWithTheReasonLoggedAndAnOdtIsKeptAsItIs) {
  THostScope host(NoConverterApp());
  const QString rtf = fx.Write(QStringLiteral("old.rtf"), QByteArray("{\\rtf1\\ansi Hello}"));
  // Started before the import, because the reason for the failure is looked up in what the import
  // logs.
  StartDebugLog();
  TQnDoc* doc = fx.NewDoc();
  EXPECT_FALSE(ImportWith(doc, rtf));
  const QString log = DebugLog();
  EXPECT_TRUE(log.contains(QStringLiteral("old.rtf")) && log.contains(QStringLiteral("failed")))
      << log.toStdString();

  // The class list is shared by the whole process. It is dropped and registered anew here, with
  // the host that lacks a converter already installed, and dropped again at the end so that no
  // other test inherits it.
  TQnDocImporterClassList::FreeInstance();
  RegisterQnDocImporterClasses();
  const QString odt = fx.Write(QStringLiteral("draft.odt"), QByteArray("PK odt bytes"));
  const TQnDocImporterClass* cls = TQnDocImporterClassList::Instance().GetImporterClass(odt, {});
  ASSERT_TRUE(cls);
  // Without a converter the .odt is not given to the Word importer, which could only fail on it as
  // it did on the .rtf, but to the one that stores the bytes.
  EXPECT_EQ(cls->Name, TNoConversionImporter::ClassName());
  TQnDoc* odtDoc = fx.NewDoc();
  ASSERT_TRUE(cls->Create()->ImportDoc(fx.Project(), odtDoc, &content, odt, {}));
  EXPECT_EQ(content.data(), QByteArray("PK odt bytes"));
  EXPECT_EQ(odtDoc->Ext(), QStringLiteral(".odt"));
  TQnDocImporterClassList::FreeInstance();
  ExpectNoIntermediateFileLeft();
}

// An .rtf LibreOffice made from the pandoc fixture.
QString RtfFromPandoc(const QString& aOutDir, QString* aReason) {
  // Either step can fail. The result is then an empty path with the cause in aReason, which stays
  // empty on success, so the caller only has to look at the reason.
  const QString source = wordtest::fixtures::Pandoc(aReason);
  if (source.isEmpty()) return {};
  const QString error =
      wordtest::libreoffice::Convert({source}, QStringLiteral("rtf:Rich Text Format"), aOutDir);
  if (!error.isEmpty()) {
    *aReason = error;
    return {};
  }
  // LibreOffice names its output after the source file, with the new extension, inside the output
  // folder.
  return QDir(aOutDir).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".rtf"));
}

TEST_F(WordImporter, AnRtfBecomesADocxWithWordsPlainText) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QTemporaryDir out;
  QString reason;
  const QString rtf = RtfFromPandoc(out.path(), &reason);
  QN_REQUIRE_TOOLS(reason);
  const QString path = fx.File(QStringLiteral("Chapters.rtf"));
  ASSERT_TRUE(QFile::copy(rtf, path));
  // The baseline is taken again, because the output folder and the conversion above came after the
  // fixture was built and may have added entries of their own.
  tempBefore = TempEntries();

  THostScope host(wordtest::ConvertingApplication());
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(ImportWith(doc, path));
  EXPECT_EQ(doc->Ext(), QStringLiteral(".docx"));
  EXPECT_EQ(doc->Title(), QStringLiteral("Chapters"));
  EXPECT_TRUE(content.data().startsWith("PK")) << "a Word package";
  EXPECT_GT(doc->WordCount(), 40);
  // Umlauts and the sharp s are written as escapes in an .rtf, so they come out right only if the
  // conversion decoded them.
  EXPECT_TRUE(doc->Text().contains(QStringLiteral("\u00e4\u00f6\u00fc\u00df"))) << doc->Text().toStdString();
  EXPECT_TRUE(doc->Synopsis().startsWith(QStringLiteral("Chapter One"))) << doc->Synopsis().toStdString();
  ExpectNoIntermediateFileLeft();

  const QString stored = fx.Write(QStringLiteral("stored.docx"), content.data());
  QString error;
  // Both files are turned into text by the same tool, so a difference can only come from the
  // import. This runs after the check for leftovers, which the extra conversions therefore cannot
  // disturb.
  const QStringList texts = wordtest::libreoffice::Texts({path, stored}, &error);
  ASSERT_EQ(error, QString());
  EXPECT_EQ(texts.value(1), texts.value(0));
}

TEST_F(WordImporter, BeforeWord2007TheMainFormatIsDoc) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  ApplicationConfig cfg;
  // The version decides the main format: at 11.0 even a .docx, which later versions store
  // unchanged, has to be converted to .doc.
  cfg.version = QStringLiteral("11.0");
  const ApplicationPtr app = wordtest::ConvertingApplication(cfg);
  THostScope host(app);
  const QString path = ThreeSectionDocx(app, QStringLiteral("modern.docx"));
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(ImportWith(doc, path));
  EXPECT_EQ(doc->Ext(), QStringLiteral(".doc"));
  EXPECT_FLOAT_EQ(doc->InternalDocVer(), 11.0f);
  // The compound-file signature of a Word 97-2003 document.
  EXPECT_TRUE(content.data().startsWith(QByteArray("\xD0\xCF\x11\xE0", 4)));
  EXPECT_TRUE(doc->Text().contains(QStringLiteral("three")));
  ExpectNoIntermediateFileLeft();
}

}  // namespace
