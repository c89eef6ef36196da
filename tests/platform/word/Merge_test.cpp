// The merge engine through Range.InsertFile: what an inserted file brings
// (styles, lists, notes, comments, images, links, headers, bookmarks,
// properties), the placement rules, repeated inserts, and that a merge
// that cannot carry something raises and leaves the document unchanged.
#include "DocFixture.h"
#include "DocumentImpl.h"
#include "Fixtures.h"
#include "MergeSources.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;
namespace src = wordtest::sources;

namespace {

// Gives each test its own directory and application. Members are destroyed in reverse order, so
// the application goes before the directory that holds its files; keep dir declared first.
class MergeTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Writes a rich source whose texts carry the tag, so that content from different files can be
  // told apart in one document. The tag argument replaces any tag set in the options. Calling it
  // again with the same tag writes to the same path.
  QString Rich(const QString& tag, src::RichOptions o = {}) {
    const QString path = Path(QStringLiteral("rich-%1.docx").arg(tag));
    o.tag = tag;
    src::WriteRich(path, o);
    return path;
  }

  DocumentPtr Blank() { return app->Documents()->Add(); }

  // A collapsed range in a new paragraph at the end of the document.
  static RangePtr NewLastParagraph(const DocumentPtr& doc) {
    // InsertParagraphAfter extends the range over the new paragraph mark, so the range is
    // collapsed a second time to land in the new paragraph. The first collapse keeps the existing
    // content out of the range.
    RangePtr end = doc->Content();
    end->Collapse(wd::wdCollapseEnd);
    end->InsertParagraphAfter();
    end->Collapse(wd::wdCollapseEnd);
    return end;
  }

  // Saves and validates: no errors, no warnings.
  QString SaveChecked(const DocumentPtr& doc, const QString& name) {
    // The checks are not fatal because the function returns a value, so the path comes back even
    // after a failed save. Unlike the tests with outside files, warnings are not tolerated either.
    const QString out = Path(name);
    EXPECT_TRUE(doc->SaveAs({.FileName = out}));
    const auto report = wordtest::ValidatePackage(out);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    return out;
  }

  // Counts plain byte matches without parsing the XML. Callers therefore end the pattern so that
  // longer names do not match: "<w:num " with its space does not count w:numbering or w:numFmt.
  static int Count(const QByteArray& xml, const char* what) { return int(xml.count(what)); }
};

// The text that a rich file with the tag A gives. The control characters each stand for one object
// in the text: \x01 for the picture, \x02 for a note reference and \x05 for the comment mark. Each
// takes one position, so it counts in the range ends checked below.
const QString kRichText = QStringLiteral(
    "Chapter A\rQuote A\x02\rItem A\rStyled item A\rlink A\x01\rcommented A\x05\rQuote A see\rLast A new\x02\r");

TEST_F(MergeTest, InsertFileIntoAnEmptyDocumentCarriesEverything) {
  const QString rich = Rich(QStringLiteral("A"));
  DocumentPtr doc = Blank();
  RangePtr r = doc->Range(0, 0);
  r->InsertFile({.FileName = rich});
  EXPECT_EQ(doc->Content()->Text(), kRichText);
  // The collapsed range has grown over what was inserted. Its end equals the length of the whole
  // text, so the file took the place of the empty paragraph and none was left after it.
  EXPECT_EQ(r->Start(), 0);
  EXPECT_EQ(r->End(), kRichText.size());
  EXPECT_FALSE(doc->Saved());
  const InsertReport report = doc->LastInsertReport();
  EXPECT_TRUE(report.sectionPropertiesCarried);
  EXPECT_TRUE(report.documentPropertiesCarried);

  const QString out = SaveChecked(doc, QStringLiteral("out.docx"));
  const QByteArray body = src::PartOf(out, QStringLiteral("/word/document.xml"));
  // Page sizes are stored in twentieths of a point: 11906 is 595.3 points, the width of A4.
  EXPECT_TRUE(body.contains("w:w=\"11906\"")) << "the source's page setup fills the last section";
  EXPECT_TRUE(body.contains("headerReference"));
  const QByteArray styles = src::PartOf(out, QStringLiteral("/word/styles.xml"));
  EXPECT_TRUE(styles.contains("My Quote A"));
  EXPECT_TRUE(styles.contains("w:styleId=\"MyBase\""));
  const QByteArray numbering = src::PartOf(out, QStringLiteral("/word/numbering.xml"));
  // One list is used directly by a paragraph and one belongs to the "My List" style, which makes
  // two.
  EXPECT_EQ(Count(numbering, "<w:num "), 2);
  EXPECT_FALSE(numbering.contains("1234ABCD")) << "a copied list gets a new nsid";
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/footnotes.xml")).contains("Note A."));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/comments.xml")).contains("Comment A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/endnotes.xml")).contains("Endnote A."));
  EXPECT_TRUE(body.contains("w:author=\"Bob\"")) << "tracked changes travel";
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/commentsExtended.xml")).contains("w15:done=\"1\""));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/people.xml")).contains("Ann A"));
  // The picture must arrive byte for byte, not encoded again.
  EXPECT_EQ(src::PartOf(out, QStringLiteral("/word/media/image1.png")), wordtest::fixtures::Png());
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/_rels/document.xml.rels")).contains("https://example.org/A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/docProps/core.xml")).contains("Title A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/docProps/custom.xml")).contains("P A"));
  // The test does not assume a name for the header part, so it collects every part with "header"
  // in its name and searches them together.
  QByteArray header;
  for (const QString& part : src::PartsOf(out))
    if (part.contains(QLatin1String("header"))) header += src::PartOf(out, part);
  EXPECT_TRUE(header.contains("Header A"));

  // Reopened, the text is the same.
  doc->Close();
  DocumentPtr again = app->Documents()->Open({.FileName = out});
  EXPECT_EQ(again->Content()->Text(), kRichText);
}

// The editor's load: a section break at the end, the file into the new
// last section, then the old sections deleted. The file's page setup and
// header survive, and nothing of the old content stays.
TEST_F(MergeTest, LoadingIntoANewLastSectionKeepsTheFilesLayout) {
  const QString rich = Rich(QStringLiteral("A"));
  DocumentPtr doc = Blank();
  doc->Content()->SetText(QStringLiteral("old content"));
  // The break at the end of the old text opens a second, empty section. That empty section lets
  // the file bring its page setup, although the document as a whole is not empty.
  RangePtr end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  end->InsertBreak(wd::wdSectionBreakNextPage);
  ASSERT_EQ(doc->Sections()->Count(), 2);
  // The range is taken anew after the break, so that it stands at the end of the new last section.
  RangePtr at = doc->Content();
  at->Collapse(wd::wdCollapseEnd);
  at->InsertFile({.FileName = rich});
  EXPECT_TRUE(doc->LastInsertReport().sectionPropertiesCarried);
  EXPECT_FALSE(doc->LastInsertReport().documentPropertiesCarried) << "the document was not empty";
  // The section's range includes its break, so the old text and the old section go together and
  // the section filled by the file is the only one left.
  doc->Sections()->Item(1)->Range()->Delete();
  EXPECT_EQ(doc->Sections()->Count(), 1);
  EXPECT_EQ(doc->Content()->Text(), kRichText);
  // PageWidth is in points, while the file stores twentieths: 11906 / 20 is 595.3.
  EXPECT_FLOAT_EQ(doc->Sections()->Item(1)->PageSetup()->PageWidth(), 11906 / 20.0f);
  EXPECT_EQ(doc->Sections()->Item(1)->Headers()->Item(wd::wdHeaderFooterPrimary)->Range()->Text(), QStringLiteral("Header A\r"));
  SaveChecked(doc, QStringLiteral("loaded.docx"));
}

TEST_F(MergeTest, InsertingTheSameFileTwiceKeepsEveryReferenceInItsOwnCopy) {
  const QString rich = Rich(QStringLiteral("A"));
  DocumentPtr doc = Blank();
  doc->Range(0, 0)->InsertFile({.FileName = rich});
  // The second copy goes into a document that already has content, so neither its page setup nor
  // its properties may be taken over, as the next line checks.
  NewLastParagraph(doc)->InsertFile({.FileName = rich});
  EXPECT_FALSE(doc->LastInsertReport().sectionPropertiesCarried || doc->LastInsertReport().documentPropertiesCarried);
  const QString out = SaveChecked(doc, QStringLiteral("twice.docx"));
  const QByteArray body = src::PartOf(out, QStringLiteral("/word/document.xml"));
  // The closing quote in the pattern keeps "target_2" from being counted as "target". The space
  // after the name does the same for the REF fields below.
  EXPECT_EQ(Count(body, "w:name=\"target\""), 1);
  EXPECT_EQ(Count(body, "w:name=\"target_2\""), 1);
  EXPECT_EQ(Count(body, "REF target \\h"), 1);
  EXPECT_EQ(Count(body, "REF target_2 \\h"), 1);
  // The link inside the second copy must follow the renamed bookmark too, not only the REF field.
  EXPECT_EQ(Count(body, "w:anchor=\"target_2\""), 1);
  // The second REF follows the renamed bookmark: it comes after target_2.
  EXPECT_LT(body.indexOf("w:name=\"target_2\""), body.indexOf("REF target_2"));
  // The first copy's REF keeps the old name and stands before the second bookmark, so renaming did
  // not reach back into the first copy.
  EXPECT_GT(body.indexOf("w:name=\"target_2\""), body.indexOf("REF target \\h"));
  EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/footnotes.xml")), "Note A."), 2);
  // The direct list is copied again; the style's list is not, since the
  // target's "My List" (from the first insert) wins.
  EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/numbering.xml")), "<w:num "), 3);
  EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/styles.xml")), "My Quote A"), 1) << "the target's style wins";
}

TEST_F(MergeTest, InsertInsideAParagraphSplitsItAndNeverJoinsTheFirstParagraph) {
  const QString plain = Path(QStringLiteral("plain.docx"));
  src::WritePlain(plain, {QStringLiteral("one"), QStringLiteral("two")});
  DocumentPtr doc = Blank();
  doc->Content()->SetText(QStringLiteral("abcdef"));
  // Position 3 lies between "abc" and "def". The paragraph is split there and the file's
  // paragraphs stand between the halves, so neither "abc" nor "def" joins with inserted text.
  RangePtr r = doc->Range(3, 3);
  r->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("abc\rone\rtwo\rdef\r"));
  EXPECT_EQ(r->Text(), QStringLiteral("one\rtwo\r"));
  // Not filling the last section: the source's page setup stays out.
  EXPECT_FALSE(doc->LastInsertReport().sectionPropertiesCarried);
  // The source's section properties were left out, and the report must say something about it.
  EXPECT_FALSE(doc->LastInsertReport().notes.isEmpty());
  // At the start of a non-empty paragraph: whole blocks before it.
  RangePtr s = doc->Range(0, 0);
  // Nothing stands before position 0, so no empty first half may be left behind by a split.
  s->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("one\rtwo\rabc\rone\rtwo\rdef\r"));
  // Replacing a range deletes it first.
  RangePtr t = doc->Range(8, 11);  // "abc"
  // "one\rtwo\r" takes positions 0 to 7, so "abc" is at 8 to 11. Deleting it leaves its paragraph
  // empty, and the insert fills that paragraph; the expected text has no empty one left over.
  t->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("one\rtwo\rone\rtwo\rone\rtwo\rdef\r"));
  SaveChecked(doc, QStringLiteral("split.docx"));
}

TEST_F(MergeTest, OtherRangesFollowAnInsert) {
  const QString plain = Path(QStringLiteral("plain.docx"));
  src::WritePlain(plain, {QStringLiteral("xy")});
  DocumentPtr doc = Blank();
  doc->Content()->SetText(QStringLiteral("a\rb"));
  // "b" stands at 2 to 3. The inserted "xy\r" is three characters long, so the range has to move
  // to 5 to 6 to keep its text.
  RangePtr b = doc->Range(2, 3);
  doc->Range(0, 0)->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("xy\ra\rb\r"));
  EXPECT_EQ(b->Text(), QStringLiteral("b"));
}

// Whatever the merge cannot carry raises, and the document stays as it was.
TEST_F(MergeTest, ErrorsLeaveTheDocumentUnchanged) {
  // Both files are damaged inside an otherwise readable package, so the fault shows only while the
  // content is being merged.
  const QString brokenImage = Rich(QStringLiteral("I"), {.breakImage = true});
  const QString brokenRel = Rich(QStringLiteral("R"), {.breakRelId = true});
  // The content is not a real document. The application of this fixture has no converter, and the
  // error expected below is the one for that and not for a damaged file.
  const QString odt = Path(QStringLiteral("x.odt"));
  QFile f(odt);
  f.open(QIODevice::WriteOnly);
  f.write("not really");
  f.close();
  const QString notZip = Path(QStringLiteral("bad.docx"));
  QFile g(notZip);
  g.open(QIODevice::WriteOnly);
  g.write("garbage");
  g.close();
  // An operation that must fail, with the kind of error it must raise. The operations capture the
  // paths above by reference, so they are valid only within this test.
  struct Case {
    const char* name;
    std::function<void(DocumentPtr)> op;
    WordError::Kind kind;
  } cases[] = {
      {"missing image part", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = brokenImage}); }, WordError::Damaged},
      {"undefined relationship id", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = brokenRel}); }, WordError::Damaged},
      {"missing file", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = Path(QStringLiteral("none.docx"))}); }, WordError::FileNotFound},
      {"damaged file", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = notZip}); }, WordError::Damaged},
      {"no converter", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = odt}); }, WordError::ConverterMissing},
      {"part of a file", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = brokenImage, .Range = QStringLiteral("bm")}); }, WordError::NotAvailable},
      {"a link", [&](DocumentPtr d) { d->Range(0, 0)->InsertFile({.FileName = brokenImage, .Link = true}); }, WordError::NotAvailable},
      {"protected", [&](DocumentPtr d) { d->Protect(wd::wdAllowOnlyReading); d->Range(0, 0)->InsertFile({.FileName = Rich(QStringLiteral("P"))}); }, WordError::Protected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString saved = Path(QStringLiteral("target.docx"));
    DocumentPtr doc = Blank();
    doc->Content()->SetText(QStringLiteral("keep me"));
    // Saving sets the document to its unchanged state. If a failed insert touched it, Saved()
    // would be false at the end.
    ASSERT_TRUE(doc->SaveAs({.FileName = saved}));
    // The public interface does not show the package, so the test goes through the implementation
    // class. Comparing part names catches an image or note part that a failed merge added without
    // changing the text.
    const QStringList partsBefore = std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc)->S().pkg->PartNames();
    try {
      c.op(doc);
      // Recorded without leaving the test, so the state of the document is still checked when no
      // error came.
      ADD_FAILURE() << "no error";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.Message().toStdString();
    }
    EXPECT_EQ(doc->Content()->Text(), QStringLiteral("keep me\r"));
    // In the protected case the operation also sets the protection, and even then the document
    // must still count as saved.
    EXPECT_TRUE(doc->Saved());
    EXPECT_EQ(std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc)->S().pkg->PartNames(), partsBefore);
    doc->Close();
  }
}

TEST_F(MergeTest, InsertIntoATableCellIsRefused) {
  const QString plain = Path(QStringLiteral("plain.docx"));
  src::WritePlain(plain, {QStringLiteral("xy")});
  auto pkg = ooxml::Package::Open(wordtest::fixtures::Blank());
  const QString main = pkg->MainPart();
  // The main part is replaced with a table of one cell, followed by an empty paragraph, because a
  // body must not end in a table.
  pkg->PutPart(main, pkg->ContentType(main),
               QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                              "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>"
                              "<w:sectPr/></w:body></w:document>").toUtf8());
  const QString table = Path(QStringLiteral("table.docx"));
  pkg->SaveTo(table);
  DocumentPtr doc = app->Documents()->Open({.FileName = table});
  try {
    // The table comes first, so the text "cell" starts at 0 and position 1 is inside it.
    doc->Range(1, 1)->InsertFile({.FileName = plain});
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::NotAvailable);
  }
  // The refusal must come before anything was changed.
  EXPECT_TRUE(doc->Saved());
}

// The working document is emptied and refilled again and again: what an
// earlier document brought must not stay in the file, and the file must
// not grow from cycle to cycle.
TEST_F(MergeTest, RefillingTheWorkingDocumentNeitherLeaksNorGrows) {
  const QString x = Rich(QStringLiteral("X"));
  const QString z = Path(QStringLiteral("z.docx"));
  src::WritePlain(z, {QStringLiteral("only text")});
  const QString out = Path(QStringLiteral("working.docx"));
  DocumentPtr doc = Blank();
  // Gives the document its file, so that each Save in the loop writes to the same path and the
  // checks can read it from there.
  ASSERT_TRUE(doc->SaveAs({.FileName = out}));
  // A negative size means that no cycle with the rich file has been measured yet.
  qint64 firstSize = -1;
  int firstParts = -1;
  // Even cycles load the rich file and odd ones the plain file, ten times each. Every rich load
  // after the first thus follows a plain one, and every plain load shows what the rich one left
  // behind.
  for (int cycle = 0; cycle < 20; ++cycle) {
    SCOPED_TRACE(cycle);
    const bool isX = cycle % 2 == 0;
    // An empty document still has its last paragraph mark, so its text is "\r". In the first cycle
    // there is nothing to delete.
    if (doc->Content()->Text() != QStringLiteral("\r")) doc->Content()->Delete();
    doc->Range(0, 0)->InsertFile({.FileName = isX ? x : z});
    ASSERT_TRUE(doc->Save());
    const QStringList parts = src::PartsOf(out);
    const auto report = wordtest::ValidatePackage(out);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    if (isX) {
      const qint64 size = QFileInfo(out).size();
      // The first rich load sets the size and number of parts that later ones are compared with.
      if (firstSize < 0) {
        firstSize = size;
        firstParts = int(parts.size());
      }
      EXPECT_EQ(int(parts.size()), firstParts);
      // The size may differ by a twentieth, so a first size of 20000 bytes allows 1000 either way.
      // Anything that piled up over the cycles would soon pass that limit.
      EXPECT_LE(std::abs(size - firstSize), firstSize / 20) << size << " vs " << firstSize;
      EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/footnotes.xml")), "Note X."), 1);
      continue;
    }
    // Nothing of X is left after Z.
    for (const QString& part : parts) {
      EXPECT_FALSE(part.contains(QLatin1String("media"))) << part.toStdString();
      EXPECT_FALSE(part.contains(QLatin1String("header"))) << part.toStdString();
    }
    const QByteArray notes = src::PartOf(out, QStringLiteral("/word/footnotes.xml"));
    // A footnotes part holds two entries that belong to no reference: the separator and the
    // continuation separator.
    EXPECT_EQ(Count(notes, "<w:footnote "), 2) << "only the separators stay";
    EXPECT_FALSE(src::PartOf(out, QStringLiteral("/word/comments.xml")).contains("Comment X"));
    // The space matters: it matches an entry for a single comment but not the root element, whose
    // name is commentsEx.
    EXPECT_FALSE(src::PartOf(out, QStringLiteral("/word/commentsExtended.xml")).contains("commentEx "));
    // Only the list of the "My List" style stays: styles are never removed.
    EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/numbering.xml")), "<w:num "), 1);
    EXPECT_FALSE(src::PartOf(out, QStringLiteral("/word/_rels/document.xml.rels")).contains("example.org"));
    EXPECT_FALSE(src::PartOf(out, QStringLiteral("/docProps/core.xml")).contains("Title X"));
    // Empty here stands for a part that is gone or has no content.
    EXPECT_TRUE(src::PartOf(out, QStringLiteral("/docProps/custom.xml")).isEmpty());
  }
}

// A file that already holds unreferenced items keeps them when saved.
TEST_F(MergeTest, CleanUpLeavesWhatTheFileAlreadyHadUnreferenced) {
  const QString x = Rich(QStringLiteral("X"));
  // Remove the footnote reference from the file: the note is an orphan there.
  auto pkg = ooxml::Package::Open(x);
  const QString main = pkg->MainPart();
  QByteArray body = pkg->Bytes(main);
  // The replacement works on the exact bytes, so it depends on how the rich file writes this run.
  // Only the reference goes; the note stays in the footnotes part.
  body.replace("<w:r><w:footnoteReference w:id=\"1\"/></w:r>", "");
  pkg->PutPart(main, pkg->ContentType(main), body);
  const QString orphan = Path(QStringLiteral("orphan.docx"));
  pkg->SaveTo(orphan);
  DocumentPtr doc = app->Documents()->Open({.FileName = orphan});
  // The document has to change, so that the save writes it again and any cleaning up takes place.
  doc->Range(0, 0)->InsertAfter(QStringLiteral("edited "));
  ASSERT_TRUE(doc->Save());
  EXPECT_TRUE(src::PartOf(orphan, QStringLiteral("/word/footnotes.xml")).contains("Note X."));
  // Deleting the picture removes the image at save, with its relationship.
  const int at = doc->Content()->Text().indexOf(QChar(0x01));
  ASSERT_GT(at, 0);
  doc->Range(at, at + 1)->Delete();
  ASSERT_TRUE(doc->Save());
  // The image was in use when the file was opened and lost its last use through the edit, so it
  // goes. The note had no reference from the start, so it has to stay, as the last check repeats
  // after this second save.
  EXPECT_FALSE(src::PartsOf(orphan).contains(QStringLiteral("/word/media/image1.png")));
  EXPECT_FALSE(src::PartOf(orphan, QStringLiteral("/word/_rels/document.xml.rels")).contains("media/image1.png"));
  EXPECT_TRUE(src::PartOf(orphan, QStringLiteral("/word/footnotes.xml")).contains("Note X."));
}

TEST_F(MergeTest, TextFilesAreInsertedAsParagraphs) {
  const QString txt = Path(QStringLiteral("notes.txt"));
  QFile f(txt);
  // Opened without text mode, so the line ends are written as the bytes given here on every
  // platform.
  f.open(QIODevice::WriteOnly);
  f.write("first line\r\nsecond\tline\r\n");
  f.close();
  DocumentPtr doc = Blank();
  doc->Range(0, 0)->InsertFile({.FileName = txt});
  // Each CRLF becomes one paragraph mark and the tab stays one character. The line end after the
  // second line closes that line and does not open a third, empty paragraph.
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("first line\rsecond\tline\r"));
  SaveChecked(doc, QStringLiteral("text.docx"));
}

}  // namespace

namespace {

// Split a document by its headings with FormattedText, then compile the
// parts into an empty document: the result is the document again.
TEST_F(MergeTest, SplitThenCompileIsTheIdentity) {
  const QString rich = Rich(QStringLiteral("S"));
  DocumentPtr source = Blank();
  source->Range(0, 0)->InsertFile({.FileName = rich});
  // The second file has a bookmark with the same name as the first, so this insert renames it to
  // target_2 within the source. The check at the end looks for that name.
  NewLastParagraph(source)->InsertFile({.FileName = Rich(QStringLiteral("T"))});
  const QString whole = source->Content()->Text();

  // Parts start at each heading.
  ParagraphsPtr paras = source->Paragraphs();
  // No start at 0 is put in by hand, since each rich file begins with its heading. If text stood
  // before the first heading, it would be missing from the parts and the comparison with whole
  // would fail.
  QVector<int> starts;
  for (int i = 1; i <= paras->Count(); ++i)
    if (paras->Item(i)->OutlineLevel() < 10) starts << paras->Item(i)->Range()->Start();
  // One heading from each of the two files. The end of the document is added after this check to
  // close the second part.
  ASSERT_EQ(starts.size(), 2);
  starts << source->Content()->End();
  QStringList parts;
  for (int i = 0; i + 1 < starts.size(); ++i) {
    DocumentPtr part = app->Documents()->Add({.Visible = false});
    part->Range(0, 0)->SetFormattedText(source->Range(starts[i], starts[i + 1])->FormattedText());
    const QString path = Path(QStringLiteral("part%1.docx").arg(i));
    ASSERT_TRUE(part->SaveAs({.FileName = path}));
    part->Close();
    parts << path;
  }
  DocumentPtr compiled = Blank();
  for (const QString& path : parts) {
    RangePtr at = compiled->Content();
    at->Collapse(wd::wdCollapseEnd);
    // The first part fills the empty document, so its page setup can come along and no empty
    // paragraph stands before it. Every later part first gets a new paragraph to fill, just as the
    // second file did when the source was built.
    if (compiled->Content()->Text() != QStringLiteral("\r")) {
      at->InsertParagraphAfter();
      at->Collapse(wd::wdCollapseEnd);
    }
    at->InsertFile({.FileName = path});
  }
  EXPECT_EQ(compiled->Content()->Text(), whole);
  const QString out = SaveChecked(compiled, QStringLiteral("compiled.docx"));
  EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/footnotes.xml")), "Note S."), 1);
  EXPECT_EQ(Count(src::PartOf(out, QStringLiteral("/word/footnotes.xml")), "Note T."), 1);
  // The second part still refers to target_2, the name given when the source was put together,
  // although it was saved alone in between.
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/document.xml")).contains("REF target_2"));
}

TEST_F(MergeTest, FormattedTextWidensToParagraphsAndTableRows) {
  auto pkg = ooxml::Package::Open(wordtest::fixtures::Blank());
  const QString main = pkg->MainPart();
  pkg->PutPart(main, pkg->ContentType(main),
               QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                              "<w:p><w:r><w:t>before</w:t></w:r></w:p>"
                              "<w:tbl><w:tblGrid><w:gridCol/></w:tblGrid>"
                              "<w:tr><w:tc><w:p><w:r><w:t>r1</w:t></w:r></w:p><w:p><w:r><w:t>r1b</w:t></w:r></w:p></w:tc></w:tr>"
                              "<w:tr><w:tc><w:p><w:r><w:t>r2</w:t></w:r></w:p></w:tc></w:tr>"
                              "<w:tr><w:tc><w:p><w:r><w:t>r3</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                              "<w:p><w:r><w:t>after</w:t></w:r></w:p><w:sectPr/></w:body></w:document>").toUtf8());
  const QString table = Path(QStringLiteral("table.docx"));
  pkg->SaveTo(table);
  DocumentPtr from = app->Documents()->Open({.FileName = table});
  const QString text = from->Content()->Text();
  // Each cell ends in "\r\x07" and each row adds another such pair. That puts "r1" at 7 to 9,
  // "r1b" at 10 to 13 and "r2" at 17 to 19, the positions used in the cases. The last literal is
  // broken off before "after" because a and f are hex digits and would be read as part of the
  // escape.
  ASSERT_EQ(text, QStringLiteral("before\rr1\rr1b\r\x07\r\x07r2\r\x07\r\x07r3\r\x07\r\x07" "after\r"));
  struct Case {
    // A range in the source document and the text its FormattedText must give once it is widened.
    int s, e;
    QString expected;
  } cases[] = {
      {2, 3, QStringLiteral("before\r")},                          // inside a paragraph: the paragraph
      {7, 8, QStringLiteral("r1\r")},                              // inside one cell: its paragraph, plain
      {7, 13, QStringLiteral("r1\rr1b\r")},                        // two paragraphs of one cell
      {7, 19, QStringLiteral("r1\rr1b\r\x07\r\x07r2\r\x07\r\x07")},  // across rows: those rows
      {0, int(text.size()), text},                                 // everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    DocumentPtr to = app->Documents()->Add({.Visible = false});
    to->Content()->SetFormattedText(from->Range(c.s, c.e)->FormattedText());
    QString got = to->Content()->Text();
    // A fragment ending in a table is followed by the target's final paragraph.
    EXPECT_TRUE(got == c.expected || got == c.expected + QStringLiteral("\r")) << got.toStdString();
    to->Close();
  }
}

// Stands in for a window that has a clipboard and keeps what was last put there, so the test can
// look at the plain text and the document bytes separately.
class ClipboardHost : public HeadlessWindowHost {
public:
  bool hasClipboard() override { return true; }
  void setClipboard(const QString& t, const QByteArray& d) override {
    text = t;
    docx = d;
  }
  QString text;
  QByteArray docx;
};

TEST_F(MergeTest, CopySendsTextAndADocumentToTheClipboard) {
  DocumentPtr doc = Blank();
  // "one" and its mark take positions 0 to 3, so 4 to 7 is "two" without its paragraph mark.
  doc->Content()->SetText(QStringLiteral("one\rtwo\rthree"));
  // Without a clipboard the call says so.
  try {
    // The application starts with a host that offers no clipboard, so the copy must raise and not
    // silently do nothing.
    doc->Range(4, 7)->Copy();
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::NotAvailable);
  }
  auto host = std::make_shared<ClipboardHost>();
  // The host is replaced while the document is open; the same call on the same range must now
  // work.
  app->SetWindowHost(host);
  doc->Range(4, 7)->Copy();
  EXPECT_EQ(host->text, QStringLiteral("two"));
  const QString path = Path(QStringLiteral("clip.docx"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Validating and opening both need a path, so the bytes are first written to a file.
  f.write(host->docx);
  f.close();
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  DocumentPtr pasted = app->Documents()->Open({.FileName = path});
  // The plain text has no paragraph mark, but a document always ends in one, so the copy reads
  // "two\r".
  EXPECT_EQ(pasted->Content()->Text(), QStringLiteral("two\r"));
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("one\rtwo\rthree\r"));
}

// The table of contents adds "_Toc" bookmarks after the merge allocator has
// scanned the document; a later insert must not hand out their ids again.
TEST_F(MergeTest, BookmarkIdsStayUniqueAfterATableOfContents) {
  const QString rich = Rich(QStringLiteral("T"));
  DocumentPtr doc = Blank();
  doc->Range(0, 0)->InsertFile({.FileName = rich});
  // A heading of the target's own, so that the table of contents also has an entry that did not
  // come through a merge.
  RangePtr heading = NewLastParagraph(doc);
  heading->SetText(QStringLiteral("Heading after"));
  heading->SetStyle(wd::wdStyleHeading1);
  TocAddArgs args;
  // The table goes to the start of the document, so its range is empty and no text is replaced.
  args.Range = doc->Range(0, 0);
  args.UseHeadingStyles = true;
  doc->TablesOfContents()->Add(args);
  // This insert comes after the table was added and brings a bookmark again, so it must take an id
  // that neither the first insert nor the table has used.
  NewLastParagraph(doc)->InsertFile({.FileName = rich});
  const QString out = SaveChecked(doc, QStringLiteral("toc-then-insert.docx"));
  const QString body = QString::fromUtf8(src::PartOf(out, QStringLiteral("/word/document.xml")));
  QStringList ids;
  // [^>]* keeps the match within one tag and lets other attributes stand before the id.
  static const QRegularExpression start(QStringLiteral("<w:bookmarkStart [^>]*w:id=\"(\\d+)\""));
  for (auto it = start.globalMatch(body); it.hasNext();) ids << it.next().captured(1);
  // Two inserts bring one bookmark each and the table adds at least one. With fewer ids than that,
  // the check for duplicates would prove little.
  EXPECT_GE(ids.size(), 3);
  // The set drops repeated ids, so its size falls below that of the list as soon as one is used
  // twice: 1, 2, 2 gives 2 against 3.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(u',').toStdString();
}

}  // namespace
