// The document helpers on the Word stand-in, judged where it matters by
// LibreOffice and python-docx.
#include "DocFixture.h"
#include "OfficeTools.h"
#include "QnDocU.h"
#include "SmallDocx.h"
#include "TobrinUtils.h"
#include "ZuLogger.h"
#include "WordHelperU.h"
#include "WordTestDocs.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// The source elements must be in this namespace to count as bibliography entries.
const char* const kBibNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

// A minimal book source. The tag is its key, so tests that add several use different ones; it goes
// into the XML unescaped.
QString SourceXml(const QString& tag) {
  return QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag>%2</b:Tag><b:SourceType>Book</b:SourceType>"
                        "<b:Title>A title</b:Title><b:Year>2001</b:Year></b:Source>")
      .arg(QLatin1String(kBibNs), tag);
}

// Makes an independent application with its own list of open documents. The version text is what
// the helpers go by when they choose between old and new behaviour; with the path "-" there is no
// LibreOffice converter.
ApplicationPtr NewApp(const QString& version = QStringLiteral("16.0"), bool withConverter = false) {
  ApplicationConfig cfg;
  cfg.version = version;
  if (!withConverter) cfg.sofficePath = QStringLiteral("-");
  return Application::Create(cfg);
}

struct WordDocumentsTest : testing::Test {
  // Declared before the application, so the folder is removed after the application has been
  // released.
  QTemporaryDir dir;
  ApplicationPtr app = NewApp();
  QString Path(const QString& name) { return dir.filePath(name); }

  // "one", "two", "three" in three sections, each with its own header.
  DocumentPtr ThreeSections(const QString& name) {
    DocumentPtr d = wordtest::ThreeSectionDoc(app);
    for (int i = 1; i <= 3; ++i) {
      // Item 1 is the section's primary header, the one used when there is no separate first or
      // even page.
      d->Sections()->Item(i)->Headers()->Item(1)->Range()->SetText(QStringLiteral("head %1").arg(i));
      d->Sections()->Item(i)->Footers()->Item(1)->Range()->SetText(QStringLiteral("foot %1").arg(i));
    }
    EXPECT_TRUE(d->SaveAs({.FileName = Path(name)}));
    return d;
  }

  // Closes the document after saving, so a caller starts from a file that is not open and can open
  // it itself.
  QString WriteText(const QString& name, const QString& text) {
    DocumentPtr d = app->Documents()->Add();
    d->Content()->SetText(text);
    EXPECT_TRUE(d->SaveAs({.FileName = Path(name)}));
    d->Close();
    return Path(name);
  }
};

TEST_F(WordDocumentsTest, ThreeTrailingBlankParagraphsGo) {
  DocumentPtr d = app->Documents()->Add();
  d->Content()->SetText(QStringLiteral("Text\r\r\r"));
  // The three carriage returns and the final mark of the document give four paragraphs: "Text" and
  // three blank ones.
  ASSERT_EQ(d->Paragraphs()->Count(), 4);
  TMSWordHelper::DeleteBlankLinesAtDocumentEnd(d);
  // Word keeps the document's final mark: one blank paragraph stays.
  EXPECT_EQ(d->Content()->Text(), QStringLiteral("Text\r\r"));
  // A null document is accepted and ignored.
  TMSWordHelper::DeleteBlankLinesAtDocumentEnd(nullptr);
}

TEST_F(WordDocumentsTest, ABlankParagraphInATableStays) {
  const QString path = Path(QStringLiteral("table.docx"));
  // The cell ends with a blank paragraph and so does the body after the table, so a walk back from
  // the end that ignored tables could take both.
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:p><w:r><w:t>Text</w:t></w:r></w:p>"
                                                "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
                                                "<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/></w:tc></w:tr>"
                                                "</w:tbl><w:p/><w:p/>"));
  DocumentPtr d = app->Documents()->Open({.FileName = path});
  // Read before the call, so that the comparison does not depend on how the cell's end marks are
  // written.
  const QString cellBefore = d->Tables()->Item(1)->Cell(1, 1)->Range()->Text();
  TMSWordHelper::DeleteBlankLinesAtDocumentEnd(d);
  // Checked first, because the next line asks for the table by its number.
  ASSERT_EQ(d->Tables()->Count(), 1);
  EXPECT_EQ(d->Tables()->Item(1)->Cell(1, 1)->Range()->Text(), cellBefore);
  EXPECT_TRUE(d->Content()->Text().startsWith(QStringLiteral("Text\r")));
}

TEST_F(WordDocumentsTest, StatisticsKeepTheDocumentUnmodified) {
  const QString path = WriteText(QStringLiteral("stats.docx"), QStringLiteral("One two three.\rFour five."));
  DocumentPtr d = app->Documents()->Open({.FileName = path});
  // Shows that the document starts unmodified; otherwise the check after the statistics would
  // prove nothing.
  ASSERT_TRUE(d->Saved());
  TQnDoc node;
  TMSWordHelper::GetWordDocStats(&node, app, d);
  EXPECT_TRUE(d->Saved());
  EXPECT_EQ(node.WordCount(), 5);
  EXPECT_EQ(node.ParagraphCount(), 2);
  // The two paragraphs have 21 characters without blanks and 24 with them, so the check holds for
  // either way of counting.
  EXPECT_GT(node.CharCount(), 20);
  EXPECT_GE(node.PageCount(), 1);
  // Comes from the application's version, "16.0".
  EXPECT_EQ(node.InternalDocVer(), 16.0f);

  // False means that the counts in the node were already right, not that counting failed.
  EXPECT_FALSE(TMSWordHelper::GetWordDocWordCharCounts(&node, app, d));  // nothing changed
  d->Content()->InsertAfter(QStringLiteral(" Six"));
  // The insertion has marked the document as changed. The flag is put back so that the later check
  // shows whether counting itself touches it.
  d->SetSaved(true);
  EXPECT_TRUE(TMSWordHelper::GetWordDocWordCharCounts(&node, app, d));
  EXPECT_EQ(node.WordCount(), 6);
  EXPECT_TRUE(d->Saved());
  TMSWordHelper::ComputeDocStatistics(d);
  EXPECT_TRUE(d->Saved());
}

TEST_F(WordDocumentsTest, EmptyingLeavesNoTextForLibreOffice) {
  DocumentPtr d = ThreeSections(QStringLiteral("three.docx"));
  // Locked on purpose: emptying has to lift the protection first, and it leaves the document
  // unprotected.
  TMSWordHelper::LockDocument(d, true);
  EXPECT_EQ(d->ProtectionType(), wd::wdAllowOnlyFormFields);
  EXPECT_TRUE(TMSWordHelper::EmptyDoc(d));
  EXPECT_EQ(d->ProtectionType(), wd::wdNoProtection);
  EXPECT_TRUE(TMSWordHelper::GetWordPlainText(d).trimmed().isEmpty());
  // A new name, so that three.docx keeps its text for the comparison at the end.
  const QString emptied = Path(QStringLiteral("emptied.docx"));
  ASSERT_TRUE(d->SaveAs({.FileName = emptied}));

  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QString error;
  const QStringList texts = wordtest::libreoffice::Texts({emptied}, &error);
  ASSERT_EQ(texts.size(), 1) << error.toStdString();
  EXPECT_TRUE(texts[0].trimmed().isEmpty()) << texts[0].toStdString();
  // The header and footer texts were in the text export before.
  const QString before = wordtest::libreoffice::Texts({Path(QStringLiteral("three.docx"))}, &error).value(0);
  EXPECT_TRUE(before.contains(QStringLiteral("two"))) << before.toStdString();
}

TEST_F(WordDocumentsTest, LockingOnlyChangesWhatDiffers) {
  DocumentPtr d = app->Documents()->Add();
  // Asking for the state the document is already in counts as success, for unlocking here and for
  // the second lock below.
  EXPECT_TRUE(TMSWordHelper::LockDocument(d, false));
  EXPECT_EQ(d->ProtectionType(), wd::wdNoProtection);
  EXPECT_TRUE(TMSWordHelper::LockDocument(d, true));
  EXPECT_TRUE(TMSWordHelper::LockDocument(d, true));
  EXPECT_EQ(d->ProtectionType(), wd::wdAllowOnlyFormFields);
}

TEST_F(WordDocumentsTest, AnEmptyDocumentFilePythonDocxOpens) {
  const QString path = Path(QStringLiteral("blank.docx"));
  // The helper closes the document it makes, so the application is left without open ones.
  EXPECT_TRUE(TMSWordHelper::CreateEmptyDocFile(app, path));
  EXPECT_EQ(app->Documents()->Count(), 0);
  // A save that fails gives false instead of an exception, and the half-made document is closed as
  // well.
  EXPECT_FALSE(TMSWordHelper::CreateEmptyDocFile(app, Path(QStringLiteral("no/such/folder/blank.docx"))));
  EXPECT_EQ(app->Documents()->Count(), 0);

  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  QString error;
  const QJsonObject view = wordtest::pythondocx::View(path, &error);
  EXPECT_FALSE(view.isEmpty()) << error.toStdString();
}

TEST_F(WordDocumentsTest, ConvertingAnOpenSourceConvertsACopy) {
  const QString src = WriteText(QStringLiteral("open.docx"), QStringLiteral("Hello open world"));
  DocumentPtr open = app->Documents()->Open({.FileName = src});
  // This text exists only in the open document, so it tells whether a result came from memory or
  // from the file.
  open->Content()->InsertAfter(QStringLiteral(" (unsaved)"));
  const QString fullName = open->FullName();
  const QDir temp(TZuHelper::GetTempDir());
  // Listed before the call and compared afterwards, which would reveal a temporary copy left
  // behind.
  const QStringList tempBefore = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  const QString target = Path(QStringLiteral("open.txt"));
  TQnDoc node;
  ASSERT_TRUE(TMSWordHelper::ConvertFile(src, target, wd::wdFormatUnicodeText, app, false, false, &node));
  // The file has three words; the open document would give four with "(unsaved)".
  EXPECT_EQ(node.WordCount(), 3);  // the file's statistics, not the open document's
  // The open document is the same, unsaved, under its own name; the copy is gone.
  EXPECT_EQ(app->Documents()->Count(), 1);
  EXPECT_EQ(open->FullName(), fullName);
  EXPECT_FALSE(open->Saved());
  EXPECT_EQ(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore);

  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The byte order mark decides the encoding, with UTF-8 as the fallback when there is none.
  auto decoder = QStringDecoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
  EXPECT_EQ(QString(decoder(bytes)).trimmed(), QStringLiteral("Hello open world"));
}

TEST_F(WordDocumentsTest, ConvertingAMissingFileAnswersFalseAndLeavesNoCopy) {
  const QDir temp(TZuHelper::GetTempDir());
  const QStringList tempBefore = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // Logs into this test's own folder, so the text read back below is from this test.
  TZuLogger::InitGlobalLogger(Path(QStringLiteral("debug.log")));
  EXPECT_FALSE(TMSWordHelper::ConvertFile(Path(QStringLiteral("missing.docx")), Path(QStringLiteral("x.rtf")),
                                          std::nullopt, app, true, false, nullptr));
  // Why it failed is in the debug log.
  auto log = TZuLogger::GlobalLogger();
  ASSERT_TRUE(log);
  // The entries may still be waiting in memory; they have to be in the file before it is read.
  log->Flush(true);
  QFile logFile(log->LogFilePath());
  ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
  const QString logText = QString::fromUtf8(logFile.readAll());
  EXPECT_TRUE(logText.contains(QStringLiteral("missing.docx"))) << logText.toStdString();
  EXPECT_TRUE(logText.contains(QStringLiteral("EInOutError"))) << logText.toStdString();
  const QString src = WriteText(QStringLiteral("ok.docx"), QStringLiteral("text"));
  // The copy is made, Word fails to save into a missing folder: still no copy left.
  EXPECT_FALSE(TMSWordHelper::ConvertFile(src, Path(QStringLiteral("no/such/x.docx")), wd::wdFormatXMLDocument, app,
                                          true, false, nullptr));
  // Covers both failures: the one before a copy could be made and the one after.
  EXPECT_EQ(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore);
  EXPECT_EQ(app->Documents()->Count(), 0);
}

TEST_F(WordDocumentsTest, ConvertingToRtfKeepsTheTextForLibreOffice) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  // The fixture's application has no converter, and writing RTF needs one.
  ApplicationPtr withConverter = NewApp(QStringLiteral("16.0"), true);
  const QString src = WriteText(QStringLiteral("rtf-src.docx"), QStringLiteral("First line\rSecond line"));
  const QString target = Path(QStringLiteral("out.rtf"));
  // No format given: RTF.
  ASSERT_TRUE(TMSWordHelper::ConvertFile(src, target, std::nullopt, withConverter, false, false, nullptr));
  wordtest::ExpectSameTextForLibreOffice(src, target, QStringLiteral("Second line"));
}

TEST_F(WordDocumentsTest, Word2003UsesDocAndHasNoBibliography) {
  // Version 11 is Word 2003, the last one before .docx and the bibliography.
  ApplicationPtr w2003 = NewApp(QStringLiteral("11.0"));
  EXPECT_EQ(TMSWordHelper::GetWordDocDefaultExt(w2003, true), QStringLiteral(".doc"));
  DocumentPtr src = app->Documents()->Add();
  src->Bibliography()->Sources()->Add(SourceXml(QStringLiteral("Smi01")));
  const QString srcPath = Path(QStringLiteral("bib.docx"));
  ASSERT_TRUE(src->SaveAs({.FileName = srcPath}));

  DocumentPtr target = w2003->Documents()->Add();
  TMSWordHelper::LoadBibliographyFromDoc(w2003, target, srcPath);
  // An old version makes loading do nothing, without an error. The source file does hold an entry,
  // as the load with the newer application shows.
  EXPECT_EQ(target->Bibliography()->Sources()->Count(), 0);
  EXPECT_EQ(w2003->Documents()->Count(), 1);  // the source was never opened

  DocumentPtr newer = app->Documents()->Add();
  TMSWordHelper::LoadBibliographyFromDoc(app, newer, srcPath);
  EXPECT_EQ(newer->Bibliography()->Sources()->Count(), 1);
  newer->Bibliography()->Sources()->Add(SourceXml(QStringLiteral("Doe02")));
  // What counts is the application passed in, not the one the document belongs to: this document
  // comes from version 16, yet both sources stay.
  TMSWordHelper::ClearCurrentList(w2003, newer);  // not before 2007
  EXPECT_EQ(newer->Bibliography()->Sources()->Count(), 2);
  TMSWordHelper::ClearCurrentList(app, newer);
  EXPECT_EQ(newer->Bibliography()->Sources()->Count(), 0);
}

TEST_F(WordDocumentsTest, OpenedDocumentsAreFoundByName) {
  const QString path = WriteText(QStringLiteral("Found.docx"), QStringLiteral("x"));
  // The document stays open after the call, and the returned pointer is the one the search by name
  // must find.
  DocumentPtr d = TMSWordHelper::OpenDocAsInterface(app, path, QString(), false, true);
  ASSERT_TRUE(d);
  DocumentPtr found;
  // Names are compared without regard to case and, in the next line, after "./" has been resolved.
  EXPECT_TRUE(TMSWordHelper::IsDocumentOpened(app, path.toUpper(), found));
  EXPECT_TRUE(TMSWordHelper::IsDocumentOpened(app, QDir(dir.path()).filePath(QStringLiteral("./Found.docx")), found));
  EXPECT_EQ(found, d);
  EXPECT_FALSE(TMSWordHelper::IsDocumentOpened(app, Path(QStringLiteral("other.docx")), found));
  EXPECT_TRUE(TMSWordHelper::IsDocExistingInDisk(d));
  // A new document that was never saved has no file on disk.
  EXPECT_FALSE(TMSWordHelper::IsDocExistingInDisk(app->Documents()->Add()));
  EXPECT_TRUE(TMSWordHelper::IsActiveWordDocumentValid(app));
}

TEST_F(WordDocumentsTest, StylesAreCopiedFromAFile) {
  DocumentPtr src = app->Documents()->Add();
  const QString srcPath = Path(QStringLiteral("styles.docx"));
  ASSERT_TRUE(src->SaveAs({.FileName = srcPath}));
  // Closed, so the copying has to open the source itself; it must then close it again, which
  // leaves just the destination open.
  src->Close();
  DocumentPtr dest = app->Documents()->Add();
  ASSERT_TRUE(dest->SaveAs({.FileName = Path(QStringLiteral("dest.docx"))}));
  EXPECT_TRUE(TMSWordHelper::CopyStyles(app, srcPath, dest));
  EXPECT_EQ(app->Documents()->Count(), 1);  // the source is closed again
  // A missing source gives false rather than an exception.
  EXPECT_FALSE(TMSWordHelper::CopyStyles(app, Path(QStringLiteral("missing.docx")), dest));
}

TEST_F(WordDocumentsTest, ParagraphWalks) {
  DocumentPtr d = app->Documents()->Add();
  // Paragraphs 1 to 3 are empty, a blank and a tab, which all count as blank; "Title" is number 4.
  d->Content()->SetText(QStringLiteral("\r \r\t\rTitle\rBody"));
  int idx = 1;
  TMSWordHelper::SkipBlankParagraphs(d->Paragraphs(), idx);
  EXPECT_EQ(idx, 4);
  // Level 10 is Word's body text, the answer when the document has no heading.
  EXPECT_EQ(TMSWordHelper::GetOutmostOutlineLevel(d), 10);
  d->Paragraphs()->Item(4)->Range()->SetStyle(TMSWordHelper::GetHeadingStyleByLevel(2));
  // The outermost level is the smallest number found: the heading gives 2, the other paragraphs
  // stay at 10.
  EXPECT_EQ(TMSWordHelper::GetOutmostOutlineLevel(d), 2);

  DocumentPtr blank = app->Documents()->Add();
  blank->Content()->SetText(QStringLiteral("\r\r"));
  idx = 1;
  TMSWordHelper::SkipBlankParagraphs(blank->Paragraphs(), idx);
  // If all paragraphs are blank the index ends one past the last, 4 for these three. A caller must
  // compare it with Count before asking for that paragraph.
  EXPECT_EQ(idx, blank->Paragraphs()->Count() + 1);

  RangePtr r = d->Content();
  TMSWordHelper::MoveToDocEnd(r);
  // Word collapses the whole story before its final paragraph mark.
  EXPECT_EQ(r->Start(), r->End());
  // The end of the content lies behind the final paragraph mark, so the insertion point is one
  // less and new text goes in before that mark.
  EXPECT_EQ(r->Start(), d->Content()->End() - 1);
}

}  // namespace
