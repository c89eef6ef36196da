// Headers and footers: inheritance between sections (a section without its
// own reference shows the nearest earlier one), text in and out, emptying,
// parts created when a document has none, and what their ranges refuse.
#include "DocFixture.h"
#include "PackageValidator.h"
#include "SmallDocx.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Each test gets a fresh application and a temporary directory that vanishes with the fixture.
// Documents come from ThreeSections or from hand-written XML, are changed through header and
// footer ranges, and mostly go through Reopen, so the checks see what reached the file and not
// just the state in memory.
class HeadersFootersTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();

  // Three sections: "one", "two", "three".
  DocumentPtr ThreeSections() {
    DocumentPtr d = app->Documents()->Add();
    d->Content()->SetText(QStringLiteral("one\rtwo\rthree"));
    // The text puts its paragraph marks at offsets 3 and 7. The later mark is replaced first, so
    // offset 3 still points at the first one when its turn comes.
    d->Range(7, 8)->InsertBreak(wd::wdSectionBreakNextPage);
    d->Range(3, 4)->InsertBreak(wd::wdSectionBreakNextPage);
    return d;
  }
  static HeaderFooterPtr Header(DocumentPtr d, int section, int k = wd::wdHeaderFooterPrimary) {
    return d->Sections()->Item(section)->Headers()->Item(k);
  }
  static HeaderFooterPtr Footer(DocumentPtr d, int section, int k = wd::wdHeaderFooterPrimary) {
    return d->Sections()->Item(section)->Footers()->Item(k);
  }
  // Saves, closes, validates the file on disk and opens it again. The document passed in is closed
  // afterwards, so callers go on with the returned one. The checks are EXPECT because gtest's
  // fatal assertions cannot be used in a function that returns a value.
  DocumentPtr Reopen(DocumentPtr doc, const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(doc->SaveAs({.FileName = path}));
    doc->Close();
    const auto report = wordtest::ValidatePackage(path);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    return app->Documents()->Open({.FileName = path});
  }
};

// Sections 1 and 3 have their own header, section 2 none: it shows the
// first section's, and its text is the first section's part.
TEST_F(HeadersFootersTest, ASectionWithoutItsOwnShowsTheNearestEarlierOne) {
  const QString path = dir.filePath(QStringLiteral("three.docx"));
  // A sectPr inside a paragraph's properties ends a section there, while the last section's sectPr
  // stands directly in the body. Two such paragraphs plus the closing sectPr therefore make three
  // sections.
  auto para = [](const char* text, const char* sectPr) {
    return QStringLiteral("<w:p><w:pPr><w:sectPr>%2</w:sectPr></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>")
        .arg(QLatin1String(text), QLatin1String(sectPr));
  };
  wordtest::WriteSmallDocx(
      path,
      para("one", "<w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>") + para("two", "") +
          QStringLiteral("<w:p><w:r><w:t>three</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" "
                         "r:id=\"rIdH2\"/><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/></w:sectPr>"),
      {}, {QStringLiteral("<w:p><w:r><w:t>H1</w:t></w:r></w:p>"), QStringLiteral("<w:p><w:r><w:t>H3</w:t></w:r></w:p>")});
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  ASSERT_EQ(doc->Sections()->Count(), 3);
  const QString before[] = {"H1\r", "H1\r", "H3\r"};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Header(doc, i)->Range()->Text(), before[i - 1]) << i;
  EXPECT_TRUE(Header(doc, 1)->Exists());
  EXPECT_FALSE(Header(doc, 2)->Exists());
  // No section refers to a first-page header, so the search back through the sections finds
  // nothing and the text reads as one empty paragraph.
  EXPECT_EQ(Header(doc, 2, wd::wdHeaderFooterFirstPage)->Range()->Text(), QStringLiteral("\r"));
  // Section 2 must not get a part of its own here: after reopening, sections 1 and 2 both read
  // "shared" and section 3 keeps "H3".
  Header(doc, 2)->Range()->SetText(QStringLiteral("shared"));  // linked: the first section's part
  DocumentPtr again = Reopen(doc, QStringLiteral("three-saved.docx"));
  const QString after[] = {"shared\r", "shared\r", "H3\r"};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Header(again, i)->Range()->Text(), after[i - 1]) << i;
}

// With no header anywhere every section is linked to the first, which
// gets the new part, so all of them show it.
TEST_F(HeadersFootersTest, ANewHeaderGoesToTheFirstSectionOfTheChain) {
  DocumentPtr doc = ThreeSections();
  // Reading must not create a header: the primary one still reads as empty in all three sections
  // after the save below.
  EXPECT_EQ(Header(doc, 2)->Range()->Text(), QStringLiteral("\r"));
  // The write goes through section 3 but lands in section 1, the head of the chain. Exists tells
  // the two apart, being true only where a section has its own reference.
  Header(doc, 3, wd::wdHeaderFooterFirstPage)->Range()->SetText(QStringLiteral("first"));
  Footer(doc, 2)->Range()->SetText(QStringLiteral("F2a\rF2b\tend"));
  EXPECT_TRUE(Header(doc, 1, wd::wdHeaderFooterFirstPage)->Exists());
  EXPECT_FALSE(Header(doc, 3, wd::wdHeaderFooterFirstPage)->Exists());
  DocumentPtr again = Reopen(doc, QStringLiteral("headers.docx"));
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Header(again, i)->Range()->Text(), QStringLiteral("\r"));
    EXPECT_EQ(Header(again, i, wd::wdHeaderFooterFirstPage)->Range()->Text(), QStringLiteral("first\r"));
    // Even pages were never written, so the first-page text must not show up under this kind.
    EXPECT_EQ(Header(again, i, wd::wdHeaderFooterEvenPages)->Range()->Text(), QStringLiteral("\r"));
    EXPECT_EQ(Footer(again, i)->Range()->Text(), QStringLiteral("F2a\rF2b\tend\r"));
  }
  // The story type follows from header or footer and the page kind; the section it was reached
  // through makes no difference.
  EXPECT_EQ(Header(again, 1)->Range()->StoryType(), wd::wdPrimaryHeaderStory);
  EXPECT_EQ(Footer(again, 3, wd::wdHeaderFooterFirstPage)->Range()->StoryType(), wd::wdFirstPageFooterStory);
  EXPECT_EQ(Header(again, 2, wd::wdHeaderFooterEvenPages)->Range()->StoryType(), wd::wdEvenPagesHeaderStory);
}

// The old header holds a centred paragraph, a table and a right-aligned page field. Replacing its
// text drops all content but keeps the first paragraph's properties, which each new paragraph then
// takes over.
TEST_F(HeadersFootersTest, ReplacingKeepsTheFirstParagraphsProperties) {
  const QString path = dir.filePath(QStringLiteral("header.docx"));
  wordtest::WriteSmallDocx(
      path,
      QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r>"
                     "</w:p><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/></w:sectPr>"),
      {},
      {QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>"
                     "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                     "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                     "<w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                     "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>")});
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  // The cell and the row each end in \r\x07, and of the field only its result "1" counts as text.
  // The literal is split before the 1 because the hex escape would otherwise swallow that digit.
  EXPECT_EQ(Header(doc, 1)->Range()->Text(), QStringLiteral("Title\rcell\r\x07\r\x07" "1\r"));
  Header(doc, 1)->Range()->SetText(QString());  // everything goes: table, field and all
  EXPECT_EQ(Header(doc, 1)->Range()->Text(), QStringLiteral("\r"));
  // The header was emptied just before, so the centring can only come from the paragraph left
  // behind by that step.
  Header(doc, 1)->Range()->SetText(QStringLiteral("x\ry"));
  const QString out = dir.filePath(QStringLiteral("replaced.docx"));
  doc->SaveAs({.FileName = out});
  const QByteArray xml = wordtest::PartXml(out, QStringLiteral("word/header1.xml"));
  EXPECT_EQ(xml.count("<w:p>"), 2) << xml.constData();
  // Both "x" and "y" are centred; the right alignment of the old last paragraph is gone.
  EXPECT_EQ(xml.count("<w:jc w:val=\"center\"/>"), 2) << xml.constData();
  EXPECT_FALSE(xml.contains("fldChar")) << xml.constData();
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  // A document without any header stays without one.
  DocumentPtr plain = app->Documents()->Add();
  // Writing empty text where there is no header must not create a part, so the document still
  // counts as saved.
  Header(plain, 1)->Range()->SetText(QString());
  EXPECT_TRUE(plain->Saved());
}

TEST_F(HeadersFootersTest, RangesOfferOnlyTheirText) {
  DocumentPtr doc = app->Documents()->Add();
  RangePtr r = Header(doc, 1)->Range();
  EXPECT_EQ(r->Start(), 0);
  EXPECT_EQ(r->End(), 1);
  // Each operation must throw, and with NotAvailable in particular. ADD_FAILURE is reached only
  // when one returns normally, and the loop still goes on to the next.
  for (const auto& op : std::initializer_list<std::function<void()>>{
           [&] { r->Delete(); }, [&] { r->InsertAfter("x"); }, [&] { r->InsertBreak(); }, [&] { r->Collapse(); },
           [&] { r->SetStyle(wd::wdStyleNormal); }, [&] { r->Information(wd::wdWithInTable); }}) {
    try {
      op();
      ADD_FAILURE();
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::NotAvailable);
    }
  }
  // The kinds run from 1 to 3, so 4 is the first index out of range.
  EXPECT_THROW(doc->Sections()->Item(1)->Headers()->Item(4), WordError);
  EXPECT_EQ(doc->Sections()->Item(1)->Footers()->Count(), 3);
  doc->Protect(wd::wdAllowOnlyFormFields);
  try {
    // The range was obtained before Protect, yet the write is refused, so protection is checked at
    // the time of writing. The kind is Protected here, unlike the operations above that are not
    // offered at all.
    r->SetText(QStringLiteral("x"));
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::Protected);
  }
}

}  // namespace
