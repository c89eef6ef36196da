// The merge engine through Range.InsertFile: what an inserted file brings
// (styles, lists, notes, comments, images, links, headers, bookmarks,
// properties), the placement rules, repeated inserts, and that a merge
// that cannot carry something raises and leaves the document unchanged.
#include "DocumentImpl.h"
#include "Fixtures.h"
#include "MergeSources.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;
namespace src = wordtest::sources;

namespace {

class MergeTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = [] {
    ApplicationConfig cfg;
    cfg.sofficePath = QStringLiteral("-");
    return Application::Create(cfg);
  }();

  QString Path(const QString& name) const { return dir.filePath(name); }

  QString Rich(const QString& tag, src::RichOptions o = {}) {
    const QString path = Path(QStringLiteral("rich-%1.docx").arg(tag));
    o.tag = tag;
    src::WriteRich(path, o);
    return path;
  }

  DocumentPtr Blank() { return app->Documents()->Add(); }

  // Saves and validates: no errors, no warnings.
  QString SaveChecked(const DocumentPtr& doc, const QString& name) {
    const QString out = Path(name);
    EXPECT_TRUE(doc->SaveAs({.FileName = out}));
    const auto report = wordtest::ValidatePackage(out);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    return out;
  }

  static int Count(const QByteArray& xml, const char* what) { return int(xml.count(what)); }
};

const QString kRichText = QStringLiteral(
    "Chapter A\rQuote A\x02\rItem A\rStyled item A\rlink A\x01\rcommented A\x05\rQuote A see\rLast A\r");

TEST_F(MergeTest, InsertFileIntoAnEmptyDocumentCarriesEverything) {
  const QString rich = Rich(QStringLiteral("A"));
  DocumentPtr doc = Blank();
  RangePtr r = doc->Range(0, 0);
  r->InsertFile({.FileName = rich});
  EXPECT_EQ(doc->Content()->Text(), kRichText);
  EXPECT_EQ(r->Start(), 0);
  EXPECT_EQ(r->End(), kRichText.size());
  EXPECT_FALSE(doc->Saved());
  const InsertReport report = doc->LastInsertReport();
  EXPECT_TRUE(report.sectionPropertiesCarried);
  EXPECT_TRUE(report.documentPropertiesCarried);

  const QString out = SaveChecked(doc, QStringLiteral("out.docx"));
  const QByteArray body = src::PartOf(out, QStringLiteral("/word/document.xml"));
  EXPECT_TRUE(body.contains("w:w=\"11906\"")) << "the source's page setup fills the last section";
  EXPECT_TRUE(body.contains("headerReference"));
  const QByteArray styles = src::PartOf(out, QStringLiteral("/word/styles.xml"));
  EXPECT_TRUE(styles.contains("My Quote A"));
  EXPECT_TRUE(styles.contains("w:styleId=\"MyBase\""));
  const QByteArray numbering = src::PartOf(out, QStringLiteral("/word/numbering.xml"));
  EXPECT_EQ(Count(numbering, "<w:num "), 2);
  EXPECT_FALSE(numbering.contains("1234ABCD")) << "a copied list gets a new nsid";
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/footnotes.xml")).contains("Note A."));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/comments.xml")).contains("Comment A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/commentsExtended.xml")).contains("w15:done=\"1\""));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/people.xml")).contains("Ann A"));
  EXPECT_EQ(src::PartOf(out, QStringLiteral("/word/media/image1.png")), wordtest::fixtures::Png());
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/word/_rels/document.xml.rels")).contains("https://example.org/A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/docProps/core.xml")).contains("Title A"));
  EXPECT_TRUE(src::PartOf(out, QStringLiteral("/docProps/custom.xml")).contains("P A"));
  QByteArray header;
  for (const QString& part : src::PartsOf(out))
    if (part.contains(QLatin1String("header"))) header += src::PartOf(out, part);
  EXPECT_TRUE(header.contains("Header A"));

  // Reopened, the text is the same.
  doc->Close();
  DocumentPtr again = app->Documents()->Open({.FileName = out});
  EXPECT_EQ(again->Content()->Text(), kRichText);
}

TEST_F(MergeTest, InsertingTheSameFileTwiceKeepsEveryReferenceInItsOwnCopy) {
  const QString rich = Rich(QStringLiteral("A"));
  DocumentPtr doc = Blank();
  doc->Range(0, 0)->InsertFile({.FileName = rich});
  RangePtr end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  end->InsertParagraphAfter();
  end->Collapse(wd::wdCollapseEnd);
  end->InsertFile({.FileName = rich});
  EXPECT_FALSE(doc->LastInsertReport().sectionPropertiesCarried || doc->LastInsertReport().documentPropertiesCarried);
  const QString out = SaveChecked(doc, QStringLiteral("twice.docx"));
  const QByteArray body = src::PartOf(out, QStringLiteral("/word/document.xml"));
  EXPECT_EQ(Count(body, "w:name=\"target\""), 1);
  EXPECT_EQ(Count(body, "w:name=\"target_2\""), 1);
  EXPECT_EQ(Count(body, "REF target \\h"), 1);
  EXPECT_EQ(Count(body, "REF target_2 \\h"), 1);
  EXPECT_EQ(Count(body, "w:anchor=\"target_2\""), 1);
  // The second REF follows the renamed bookmark: it comes after target_2.
  EXPECT_LT(body.indexOf("w:name=\"target_2\""), body.indexOf("REF target_2"));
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
  RangePtr r = doc->Range(3, 3);
  r->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("abc\rone\rtwo\rdef\r"));
  EXPECT_EQ(r->Text(), QStringLiteral("one\rtwo\r"));
  // Not filling the last section: the source's page setup stays out.
  EXPECT_FALSE(doc->LastInsertReport().sectionPropertiesCarried);
  EXPECT_FALSE(doc->LastInsertReport().notes.isEmpty());
  // At the start of a non-empty paragraph: whole blocks before it.
  RangePtr s = doc->Range(0, 0);
  s->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("one\rtwo\rabc\rone\rtwo\rdef\r"));
  // Replacing a range deletes it first.
  RangePtr t = doc->Range(8, 11);  // "abc"
  t->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("one\rtwo\rone\rtwo\rone\rtwo\rdef\r"));
  SaveChecked(doc, QStringLiteral("split.docx"));
}

TEST_F(MergeTest, OtherRangesFollowAnInsert) {
  const QString plain = Path(QStringLiteral("plain.docx"));
  src::WritePlain(plain, {QStringLiteral("xy")});
  DocumentPtr doc = Blank();
  doc->Content()->SetText(QStringLiteral("a\rb"));
  RangePtr b = doc->Range(2, 3);
  doc->Range(0, 0)->InsertFile({.FileName = plain});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("xy\ra\rb\r"));
  EXPECT_EQ(b->Text(), QStringLiteral("b"));
}

// Whatever the merge cannot carry raises, and the document stays as it was.
TEST_F(MergeTest, ErrorsLeaveTheDocumentUnchanged) {
  const QString brokenImage = Rich(QStringLiteral("I"), {.breakImage = true});
  const QString brokenRel = Rich(QStringLiteral("R"), {.breakRelId = true});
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
    ASSERT_TRUE(doc->SaveAs({.FileName = saved}));
    const QStringList partsBefore = std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc)->S().pkg->PartNames();
    try {
      c.op(doc);
      ADD_FAILURE() << "no error";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.Message().toStdString();
    }
    EXPECT_EQ(doc->Content()->Text(), QStringLiteral("keep me\r"));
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
  pkg->PutPart(main, pkg->ContentType(main),
               QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                              "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>"
                              "<w:sectPr/></w:body></w:document>").toUtf8());
  const QString table = Path(QStringLiteral("table.docx"));
  pkg->SaveTo(table);
  DocumentPtr doc = app->Documents()->Open({.FileName = table});
  try {
    doc->Range(1, 1)->InsertFile({.FileName = plain});
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::NotAvailable);
  }
  EXPECT_TRUE(doc->Saved());
}

TEST_F(MergeTest, TextFilesAreInsertedAsParagraphs) {
  const QString txt = Path(QStringLiteral("notes.txt"));
  QFile f(txt);
  f.open(QIODevice::WriteOnly);
  f.write("first line\r\nsecond\tline\r\n");
  f.close();
  DocumentPtr doc = Blank();
  doc->Range(0, 0)->InsertFile({.FileName = txt});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("first line\rsecond\tline\r"));
  SaveChecked(doc, QStringLiteral("text.docx"));
}

}  // namespace
