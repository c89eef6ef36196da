// Sections and what hangs off them: page setup (round trip through a saved
// file, the values callers store as JSON, range errors, the default layout
// applying nothing), line numbering with pending values, text columns,
// section breaks and the deletion of section marks, and the emptying of a
// document section by section as the editor does it.
#include "DocFixture.h"
#include "Fixtures.h"
#include "PackageValidator.h"
#include "SmallDocx.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace word;

namespace {

// Each test gets its own temporary directory and application, as googletest builds a new fixture
// object per test. The helpers cover the common path: make or open a document, change it through
// Setup, then use Reopen to see what the file really kept.
class SectionsTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();

  QString Path(const QString& name) const { return dir.filePath(name); }
  DocumentPtr Blank() { return app->Documents()->Add(); }
  DocumentPtr Open(const QString& path) { return app->Documents()->Open({.FileName = path}); }
  // Saves under name, closes and opens the file again.
  DocumentPtr Reopen(DocumentPtr doc, const QString& name) {
    // Closing doc makes it and every handle taken from it unusable, so tests continue with the
    // returned document. Validation comes after the close and before the file is opened again, so
    // it judges exactly what was saved.
    const QString path = Path(name);
    EXPECT_TRUE(doc->SaveAs({.FileName = path}));
    doc->Close();
    const auto report = wordtest::ValidatePackage(path);
    EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
    return Open(path);
  }
  // Fetches the section and its setup anew at each call. A value read through it after a write
  // therefore comes from the document and not from a handle kept by the test. Sections count from
  // 1.
  static PageSetupPtr Setup(DocumentPtr d, int i = 1) { return d->Sections()->Item(i)->PageSetup(); }
  // Three sections: "one", "two", "three", each ending in its own mark.
  static void ThreeSections(DocumentPtr d) {
    // The paragraph marks at 7 and 3 are replaced by section marks, the later one first so that 3
    // still names the first mark. The text becomes "one\ftwo\fthree\r", where the last section
    // ends in the final paragraph mark.
    d->Content()->SetText(QStringLiteral("one\rtwo\rthree"));
    d->Range(7, 8)->InsertBreak(wd::wdSectionBreakNextPage);
    d->Range(3, 4)->InsertBreak(wd::wdSectionBreakNextPage);
  }
};

// Word's Single widened to double, as the callers store it.
QString Widened(float v) { return QString::number(double(v), 'g', 15); }

// Makes paragraph marks and the character 0x0C visible in comparisons and failure messages. Page
// breaks and section marks share 0x0C, so both come out as \f. Vertical tabs and column breaks
// stay as they are.
QString Esc(QString s) {
  return s.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QChar(0x0C), QLatin1String("\\f"));
}

// Delphi's Trim: every character up to U+0020 goes.
QString DelphiTrim(const QString& s) {
  // QString::trimmed would also remove Unicode spaces such as U+00A0, which must stay here. A text
  // of only low characters, such as "\r", moves a up to b, and the result is empty.
  qsizetype a = 0, b = s.size();
  while (a < b && s[a].unicode() <= 0x20) ++a;
  while (b > a && s[b - 1].unicode() <= 0x20) --b;
  return s.mid(a, b - a);
}

// One row of the round trip. Setter and getter both go through double, so float, int and bool
// properties can share the same loops, and the row's lambdas do the conversion.
struct PageProp {
  const char* name;
  std::function<void(PageSetupPtr, double)> set;
  std::function<double(PageSetupPtr)> get;
  double value;
  const char* readBack;  // the float widened to double, 15 digits
};

// Lengths are kept in twips, twentieths of a point, and read back as Singles. 12.34 points are
// 246.8 twips, rounded to 247, which reads as 12.35 and widens to 12.3500003814697. 595.3 is
// exactly 11906 twips, so only the widening shows. The rows are applied in turn to one document,
// so each value must also be valid beside those set before it.
const PageProp kPageProps[] = {
    {"LeftMargin", [](PageSetupPtr p, double v) { p->SetLeftMargin(float(v)); }, [](PageSetupPtr p) { return p->LeftMargin(); }, 100.5, "100.5"},
    {"RightMargin", [](PageSetupPtr p, double v) { p->SetRightMargin(float(v)); }, [](PageSetupPtr p) { return p->RightMargin(); }, 35.4, "35.4000015258789"},
    {"TopMargin", [](PageSetupPtr p, double v) { p->SetTopMargin(float(v)); }, [](PageSetupPtr p) { return p->TopMargin(); }, 12.34, "12.3500003814697"},
    {"BottomMargin", [](PageSetupPtr p, double v) { p->SetBottomMargin(float(v)); }, [](PageSetupPtr p) { return p->BottomMargin(); }, 60, "60"},
    {"Gutter", [](PageSetupPtr p, double v) { p->SetGutter(float(v)); }, [](PageSetupPtr p) { return p->Gutter(); }, 18, "18"},
    {"HeaderDistance", [](PageSetupPtr p, double v) { p->SetHeaderDistance(float(v)); }, [](PageSetupPtr p) { return p->HeaderDistance(); }, 20, "20"},
    {"FooterDistance", [](PageSetupPtr p, double v) { p->SetFooterDistance(float(v)); }, [](PageSetupPtr p) { return p->FooterDistance(); }, 36, "36"},
    {"PageWidth", [](PageSetupPtr p, double v) { p->SetPageWidth(float(v)); }, [](PageSetupPtr p) { return p->PageWidth(); }, 595.3, "595.299987792969"},
    {"PageHeight", [](PageSetupPtr p, double v) { p->SetPageHeight(float(v)); }, [](PageSetupPtr p) { return p->PageHeight(); }, 841.9, "841.900024414063"},
    {"FirstPageTray", [](PageSetupPtr p, double v) { p->SetFirstPageTray(int(v)); }, [](PageSetupPtr p) { return p->FirstPageTray(); }, 3, "3"},
    {"OtherPagesTray", [](PageSetupPtr p, double v) { p->SetOtherPagesTray(int(v)); }, [](PageSetupPtr p) { return p->OtherPagesTray(); }, 4, "4"},
    {"SectionStart", [](PageSetupPtr p, double v) { p->SetSectionStart(int(v)); }, [](PageSetupPtr p) { return p->SectionStart(); }, 0, "0"},
    {"OddAndEvenPagesHeaderFooter", [](PageSetupPtr p, double v) { p->SetOddAndEvenPagesHeaderFooter(int(v)); }, [](PageSetupPtr p) { return p->OddAndEvenPagesHeaderFooter(); }, -1, "-1"},
    {"DifferentFirstPageHeaderFooter", [](PageSetupPtr p, double v) { p->SetDifferentFirstPageHeaderFooter(int(v)); }, [](PageSetupPtr p) { return p->DifferentFirstPageHeaderFooter(); }, -1, "-1"},
    {"VerticalAlignment", [](PageSetupPtr p, double v) { p->SetVerticalAlignment(int(v)); }, [](PageSetupPtr p) { return p->VerticalAlignment(); }, 3, "3"},
    {"SuppressEndnotes", [](PageSetupPtr p, double v) { p->SetSuppressEndnotes(int(v)); }, [](PageSetupPtr p) { return p->SuppressEndnotes(); }, -1, "-1"},
    {"MirrorMargins", [](PageSetupPtr p, double v) { p->SetMirrorMargins(int(v)); }, [](PageSetupPtr p) { return p->MirrorMargins(); }, -1, "-1"},
    {"TwoOnOne", [](PageSetupPtr p, double v) { p->SetTwoOnOne(v != 0); }, [](PageSetupPtr p) { return p->TwoOnOne() ? 1 : 0; }, 1, "1"},
    {"GutterPos", [](PageSetupPtr p, double v) { p->SetGutterPos(int(v)); }, [](PageSetupPtr p) { return p->GutterPos(); }, 2, "2"},
    {"LayoutMode", [](PageSetupPtr p, double v) { p->SetLayoutMode(int(v)); }, [](PageSetupPtr p) { return p->LayoutMode(); }, 2, "2"},
};

TEST_F(SectionsTest, PageSetupRoundTripsThroughTheFile) {
  DocumentPtr doc = Blank();
  // The blank's distances are 708 twips: Word's Single 35.4 seen as a double.
  EXPECT_EQ(Widened(Setup(doc)->HeaderDistance()), QStringLiteral("35.4000015258789"));
  // Each property is read right after it is set. The loop after Reopen reads them all again, so it
  // also catches a setter that disturbs a property from an earlier row.
  for (const PageProp& p : kPageProps) {
    SCOPED_TRACE(p.name);
    p.set(Setup(doc), p.value);
    EXPECT_EQ(Widened(float(p.get(Setup(doc)))), QLatin1String(p.readBack));
  }
  EXPECT_FALSE(doc->Saved());
  DocumentPtr again = Reopen(doc, QStringLiteral("setup.docx"));
  for (const PageProp& p : kPageProps) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Widened(float(p.get(Setup(again)))), QLatin1String(p.readBack));
  }
  // Setting what a property already holds changes nothing.
  for (const PageProp& p : kPageProps) p.set(Setup(again), p.get(Setup(again)));
  EXPECT_TRUE(again->Saved());
}

TEST_F(SectionsTest, OrientationSwapsWidthAndHeight) {
  DocumentPtr doc = Blank();
  PageSetupPtr ps = Setup(doc);
  // The blank page is 612 by 792, so turning it gives 792 by 612.
  ps->SetOrientation(1);
  EXPECT_EQ(ps->Orientation(), 1);
  EXPECT_EQ(ps->PageWidth(), 792.0f);
  EXPECT_EQ(ps->PageHeight(), 612.0f);
  // The stored layout of a landscape document then applies without writes.
  ps->SetPageWidth(792);
  ps->SetPageHeight(612);
  DocumentPtr again = Reopen(doc, QStringLiteral("landscape.docx"));
  EXPECT_EQ(Setup(again)->Orientation(), 1);
  // Turning back must swap the stored sizes again and end at the first values, which shows that
  // setting 792 and 612 explicitly did not cause a second swap.
  Setup(again)->SetOrientation(0);
  EXPECT_EQ(Setup(again)->PageWidth(), 612.0f);
  EXPECT_EQ(Setup(again)->PageHeight(), 792.0f);
}

TEST_F(SectionsTest, OutOfRangeValuesAreRefusedAndChangeNothing) {
  // The margin cases are relative to the blank page of 612 by 792 with side margins of 90 and top
  // and bottom of 72. A left margin of 520 leaves 612 - 520 - 90 = 2 points of text, a gutter of
  // 430 also leaves 2, and a top margin of 720 leaves none. So a small positive rest is refused as
  // well. The remaining rows go just past a range, such as 46 columns where Word stops at 45.
  const std::pair<const char*, std::function<void(PageSetupPtr)>> cases[] = {
      {"page too narrow", [](PageSetupPtr p) { p->SetPageWidth(7.1f); }},
      {"page too tall", [](PageSetupPtr p) { p->SetPageHeight(1600); }},
      {"margins leave no text width", [](PageSetupPtr p) { p->SetLeftMargin(520); }},
      {"margins leave no text height", [](PageSetupPtr p) { p->SetTopMargin(720); }},
      {"gutter leaves no text width", [](PageSetupPtr p) { p->SetGutter(430); }},
      {"negative left margin", [](PageSetupPtr p) { p->SetLeftMargin(-1); }},
      {"orientation", [](PageSetupPtr p) { p->SetOrientation(2); }},
      {"section start", [](PageSetupPtr p) { p->SetSectionStart(5); }},
      {"vertical alignment", [](PageSetupPtr p) { p->SetVerticalAlignment(-1); }},
      {"gutter position", [](PageSetupPtr p) { p->SetGutterPos(3); }},
      {"layout mode", [](PageSetupPtr p) { p->SetLayoutMode(4); }},
      {"columns", [](PageSetupPtr p) { p->TextColumns()->SetCount(46); }},
      {"line numbering count", [](PageSetupPtr p) { p->LineNumbering()->SetCountBy(0); }},
  };
  // One document serves all cases. A refused value that was stored after all would spoil the cases
  // after it, so the saved state is tested after each one.
  DocumentPtr doc = Blank();
  for (const auto& [name, op] : cases) {
    SCOPED_TRACE(name);
    try {
      op(Setup(doc));
      // Records the failure and lets the loop go on, so one accepted value does not hide the
      // others.
      ADD_FAILURE() << "accepted";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::OutOfRange);
    }
    EXPECT_TRUE(doc->Saved());
  }
  EXPECT_EQ(Setup(doc)->LeftMargin(), 90.0f);
  EXPECT_EQ(Setup(doc)->PageWidth(), 612.0f);
}

// The layout a document gets when it has none stored: applying it value by
// value, as the section JSON loader does, must write nothing at all to the
// blank document and to a document whose w:sectPr is empty (pandoc's).
TEST_F(SectionsTest, TheDefaultLayoutAppliesNothing) {
  // An empty w:sectPr states no size, margins or distances, so every value read from this document
  // is a default filled in by the layer. Those defaults must equal what the blank document gives.
  const QString pandocLike = Path(QStringLiteral("empty-sectpr.docx"));
  wordtest::WriteSmallDocx(pandocLike, QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p><w:sectPr/>"));
  for (DocumentPtr doc : {Blank(), Open(pandocLike)}) {
    SCOPED_TRACE(doc->Name().toStdString());
    PageSetupPtr ps = Setup(doc);
    // Matched by position with expected below, so a row added here needs its value at the same
    // place there.
    const std::pair<const char*, double> reads[] = {
        {"BottomMargin", ps->BottomMargin()}, {"TopMargin", ps->TopMargin()}, {"LeftMargin", ps->LeftMargin()},
        {"RightMargin", ps->RightMargin()}, {"HeaderDistance", ps->HeaderDistance()},
        {"FooterDistance", ps->FooterDistance()}, {"Gutter", ps->Gutter()}, {"PageWidth", ps->PageWidth()},
        {"PageHeight", ps->PageHeight()}, {"SectionStart", ps->SectionStart()},
        {"Width", ps->TextColumns()->Width()}, {"Spacing", ps->TextColumns()->Spacing()},
        {"RestartMode", ps->LineNumbering()->RestartMode()}, {"CountBy", ps->LineNumbering()->CountBy()},
        {"StartingNumber", ps->LineNumbering()->StartingNumber()}, {"EvenlySpaced", ps->TextColumns()->EvenlySpaced()}};
    // The text width 432 is 612 - 90 - 90. With one column there is no spacing to report, and the
    // getter gives 9999999, Word's number for an undefined value. Line numbering is off but still
    // reports its defaults: restart on each page (2), count by 1, start at 1.
    const double expected[] = {72, 72, 90, 90, 35.4000015258789, 35.4000015258789, 0, 612, 792, 2,
                               432, 9999999, 2, 1, 1, -1};
    for (size_t i = 0; i < std::size(reads); ++i)
      EXPECT_EQ(QString::number(reads[i].second, 'g', 15), QString::number(expected[i], 'g', 15)) << reads[i].first;
    for (int v : {ps->Orientation(), ps->VerticalAlignment(), ps->FirstPageTray(), ps->OtherPagesTray(),
                  ps->MirrorMargins(), ps->SuppressEndnotes(), ps->DifferentFirstPageHeaderFooter(),
                  ps->OddAndEvenPagesHeaderFooter(), ps->GutterPos(), ps->LayoutMode(), ps->LineNumbering()->Active(),
                  ps->TextColumns()->LineBetween()})
      EXPECT_EQ(v, 0);
    EXPECT_FALSE(ps->TwoOnOne());
    EXPECT_EQ(ps->TextColumns()->Count(), 1);

    // Applied unconditionally, in the loader's order.
    ps->SetOrientation(0);
    ps->SetLeftMargin(90), ps->SetTopMargin(72), ps->SetRightMargin(90), ps->SetBottomMargin(72);
    // The stored decimal is narrowed to the Single the getter returned, and that rounds to 708
    // twips again, so the setter finds nothing to change.
    ps->SetGutter(0), ps->SetHeaderDistance(float(35.4000015258789)), ps->SetFooterDistance(float(35.4000015258789));
    ps->SetPageWidth(612), ps->SetPageHeight(792), ps->SetFirstPageTray(0), ps->SetOtherPagesTray(0);
    ps->SetSectionStart(2), ps->SetOddAndEvenPagesHeaderFooter(0), ps->SetDifferentFirstPageHeaderFooter(0);
    ps->SetVerticalAlignment(0), ps->SetSuppressEndnotes(0), ps->SetMirrorMargins(0), ps->SetTwoOnOne(false);
    ps->SetGutterPos(0), ps->SetLayoutMode(0);
    LineNumberingPtr ln = ps->LineNumbering();
    // Numbering is off, so these values would at most be held as pending, and switching off what
    // is already off must not add an element either.
    ln->SetRestartMode(2), ln->SetStartingNumber(1), ln->SetDistanceFromText(0), ln->SetCountBy(1), ln->SetActive(0);
    ps->TextColumns()->SetCount(1), ps->TextColumns()->SetEvenlySpaced(-1), ps->TextColumns()->SetLineBetween(0);
    // One needless write in any setter above would have cleared this flag.
    EXPECT_TRUE(doc->Saved());
  }
}

TEST_F(SectionsTest, LineNumberingKeepsPendingValuesUntilActive) {
  DocumentPtr doc = Blank();
  ThreeSections(doc);
  // Building the sections marked the document as changed. The flag is reset so that the check
  // below speaks of the line numbering alone.
  doc->SetSaved(true);
  LineNumberingPtr ln = Setup(doc, 2)->LineNumbering();
  ln->SetRestartMode(0);
  ln->SetStartingNumber(5);
  ln->SetDistanceFromText(18);
  ln->SetCountBy(2);
  EXPECT_TRUE(doc->Saved()) << "pending values are not written";
  EXPECT_EQ(ln->Active(), 0);
  // This handle is new, so the value 5 must be kept with the section and not in the object it was
  // set through.
  EXPECT_EQ(Setup(doc, 2)->LineNumbering()->StartingNumber(), 5);
  EXPECT_EQ(Setup(doc, 1)->LineNumbering()->StartingNumber(), 1) << "pending values belong to one section";
  doc->Content()->InsertAfter(QStringLiteral("more"));  // an edit elsewhere keeps them
  EXPECT_EQ(Setup(doc, 2)->LineNumbering()->CountBy(), 2);
  // Switching on writes the four pending values together, as one w:lnNumType element in section
  // 2's properties.
  Setup(doc, 2)->LineNumbering()->SetActive(-1);
  EXPECT_FALSE(doc->Saved());

  const QString path = Path(QStringLiteral("lines.docx"));
  doc->SaveAs({.FileName = path});
  const QByteArray xml = wordtest::PartXml(path, QStringLiteral("word/document.xml"));
  // The file holds the start as one less than the number shown, so 5 is written as 4. The distance
  // of 18 points is 360 twips, and restart mode 0 is written as "continuous".
  EXPECT_TRUE(xml.contains(R"(<w:lnNumType w:countBy="2" w:start="4" w:distance="360" w:restart="continuous"/>)"))
      << xml.constData();
  doc->Close();
  DocumentPtr again = Open(path);
  LineNumberingPtr back = Setup(again, 2)->LineNumbering();
  EXPECT_EQ(back->Active(), -1);
  EXPECT_EQ(back->RestartMode(), 0);
  // Reading adds the one back: w:start="4" is 5 again.
  EXPECT_EQ(back->StartingNumber(), 5);
  EXPECT_EQ(back->DistanceFromText(), 18.0f);
  EXPECT_EQ(back->CountBy(), 2);
  back->SetCountBy(3);  // active: written at once
  back->SetActive(0);
  // The count of 3 below was written while numbering was active. It must outlive the switch-off,
  // although the section now reports numbering as inactive.
  EXPECT_EQ(back->Active(), 0);
  EXPECT_EQ(back->CountBy(), 3) << "switching off keeps the values to come back to";
  // Section 3 follows the numbered one but has its own properties, so it must not take over the
  // numbering.
  EXPECT_EQ(Setup(again, 3)->LineNumbering()->Active(), 0);
}

TEST_F(SectionsTest, TextColumns) {
  DocumentPtr doc = Blank();
  TextColumnsPtr tc = Setup(doc)->TextColumns();
  // One column fills the text width: 612 - 90 - 90 = 432.
  EXPECT_EQ(tc->Width(), 432.0f);
  tc->SetWidth(100);  // one column: nothing to set
  EXPECT_TRUE(doc->Saved());
  tc->SetCount(2);
  EXPECT_EQ(tc->Count(), 2);
  EXPECT_EQ(tc->EvenlySpaced(), -1);
  // A new second column gets a gap of 36, so each column is (432 - 36) / 2 = 198 wide.
  EXPECT_EQ(tc->Spacing(), 36.0f);
  EXPECT_EQ(tc->Width(), 198.0f);
  tc->SetWidth(200);  // the spacing follows
  // Evenly spaced columns must still fill 432, so widening them to 200 leaves 432 - 2 * 200 = 32
  // for the gap.
  EXPECT_EQ(tc->Spacing(), 32.0f);
  tc->SetLineBetween(-1);
  DocumentPtr again = Reopen(doc, QStringLiteral("columns.docx"));
  tc = Setup(again)->TextColumns();
  EXPECT_EQ(tc->Count(), 2);
  EXPECT_EQ(tc->Width(), 200.0f);
  EXPECT_EQ(tc->Spacing(), 32.0f);
  EXPECT_EQ(tc->LineBetween(), -1);
  // Leaving even spacing keeps the layout as it was: still two columns, each 200 wide. Only then
  // can a width be set without the spacing having to follow.
  tc->SetEvenlySpaced(0);
  EXPECT_EQ(tc->Count(), 2);
  EXPECT_EQ(tc->Width(), 200.0f);
  tc->SetWidth(150);
  EXPECT_EQ(tc->Width(), 150.0f);
  // 500 is more than the whole text width of 432. The calls after it go on with the same handle.
  EXPECT_THROW(tc->SetWidth(500), WordError);
  // A new count returns to even spacing and keeps the gap of 32. The width is (432 - 2 * 32) / 3 =
  // 122.666..., which is not a whole number of twips, so it is computed when read.
  tc->SetCount(3);
  EXPECT_EQ(tc->EvenlySpaced(), -1);
  EXPECT_EQ(tc->Spacing(), 32.0f);
  EXPECT_EQ(Widened(tc->Width()), QStringLiteral("122.666664123535"));
}

// One kind of break with the text and sections it must give. startOfSecond is -1 where no section
// is made and is read only when sections is 2.
struct BreakCase {
  int type;
  const char* text;
  int sections;
  int startOfSecond;  // SectionStart of the section after the break
};

TEST_F(SectionsTest, InsertBreakOfEveryType) {
  // A page break and a section break look alike in the text, both \f, and only the section count
  // tells them apart. The column break's literal is split in two because the hex escape would
  // otherwise take in the letters c and d.
  const BreakCase cases[] = {
      {wd::wdPageBreak, "ab\fcd\r", 1, -1},
      {wd::wdLineBreak, "ab\vcd\r", 1, -1},
      {wd::wdColumnBreak, "ab\x0e" "cd\r", 1, -1},
      {wd::wdSectionBreakNextPage, "ab\fcd\r", 2, 2},
      {wd::wdSectionBreakContinuous, "ab\fcd\r", 2, 0},
      {wd::wdSectionBreakEvenPage, "ab\fcd\r", 2, 3},
      {wd::wdSectionBreakOddPage, "ab\fcd\r", 2, 4},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.type);
    DocumentPtr doc = Blank();
    doc->Content()->SetText(QStringLiteral("abXcd"));
    // Start 1 is not the start of any break in the table, so a break that wrote its type to the
    // section before it, instead of the one after, would be noticed.
    Setup(doc)->SetSectionStart(1);  // the section before a break keeps its own start
    // The range covers the "X" at offset 2. One character is replaced by one, so afterwards the
    // range still spans 2 to 3 and holds the break.
    RangePtr r = doc->Range(2, 3);
    r->InsertBreak(c.type);
    EXPECT_EQ(Esc(doc->Content()->Text()).toStdString(), Esc(QString::fromLatin1(c.text)).toStdString());
    EXPECT_EQ(r->Start(), 2);
    EXPECT_EQ(r->End(), 3);
    // Collapsing to the end gives the position just behind the break, where a caller goes on
    // inserting.
    r->Collapse(wd::wdCollapseEnd);
    EXPECT_EQ(r->Start(), 3);
    EXPECT_EQ(doc->Sections()->Count(), c.sections);
    if (c.sections == 2) {
      EXPECT_EQ(Setup(doc, 1)->SectionStart(), 1);
      EXPECT_EQ(Setup(doc, 2)->SectionStart(), c.startOfSecond);
      // The mark counts as the last character of the section it ends, so the second section starts
      // directly with its text.
      EXPECT_EQ(doc->Sections()->Item(1)->Range()->Text(), QStringLiteral("ab\f"));
      EXPECT_EQ(doc->Sections()->Item(2)->Range()->Text(), QStringLiteral("cd\r"));
    }
  }
}

TEST_F(SectionsTest, SectionBreaksAtParagraphEdgesAndTheStoryEnd) {
  DocumentPtr doc = Blank();
  doc->Content()->SetText(QStringLiteral("ab\rcd"));
  // Offset 3 is the start of "cd". The text before it already ends in a paragraph mark, so the
  // section mark stands in a paragraph of its own and the text reads "\r\f".
  doc->Range(3, 3)->InsertBreak(wd::wdSectionBreakContinuous);  // at a paragraph start: on its own line
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("ab\\r\\fcd\\r"));
  RangePtr end = doc->Content();
  // The end of the content lies behind the final paragraph mark, where no text can stand. The
  // break then makes the old last paragraph end in a section mark and leaves an empty paragraph
  // after it.
  end->Collapse(wd::wdCollapseEnd);
  end->InsertBreak(wd::wdSectionBreakNextPage);  // the editor's load: a new, empty last section
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("ab\\r\\fcd\\f\\r"));
  EXPECT_EQ(doc->Sections()->Count(), 3);
  EXPECT_EQ(doc->Sections()->Item(3)->Range()->Text(), QStringLiteral("\r"));
  // The new last section takes its start from the break just inserted, while section 2 keeps the
  // continuous start from the first break.
  EXPECT_EQ(Setup(doc, 3)->SectionStart(), 2);
  EXPECT_EQ(Setup(doc, 2)->SectionStart(), 0);
}

TEST_F(SectionsTest, SectionBreaksSurviveSaveAndReopen) {
  DocumentPtr doc = Blank();
  ThreeSections(doc);
  // The three sections differ in width, 612, 500 and 792, so properties that moved to a neighbour
  // in the file would be seen after reopening.
  Setup(doc, 2)->SetPageWidth(500);
  Setup(doc, 3)->SetOrientation(1);
  const QString text = doc->Content()->Text();
  EXPECT_EQ(Esc(text), QStringLiteral("one\\ftwo\\fthree\\r"));
  DocumentPtr again = Reopen(doc, QStringLiteral("three.docx"));
  EXPECT_EQ(again->Content()->Text(), text);
  ASSERT_EQ(again->Sections()->Count(), 3);
  EXPECT_EQ(Setup(again, 1)->PageWidth(), 612.0f);
  EXPECT_EQ(Setup(again, 2)->PageWidth(), 500.0f);
  EXPECT_EQ(Setup(again, 3)->PageWidth(), 792.0f);
  // Items run from 1 to Count, and both the number past the end and 0 raise an error instead of
  // giving a null section.
  EXPECT_THROW(again->Sections()->Item(4), WordError);
  EXPECT_THROW(again->Sections()->Item(0), WordError);
}

TEST_F(SectionsTest, DeletingSectionMarks) {
  DocumentPtr doc = Blank();
  ThreeSections(doc);
  Setup(doc, 2)->SetPageWidth(500);
  // Taken before any mark is deleted. After the first deletion it must still mean the section with
  // "three", though that is now number 2.
  SectionPtr third = doc->Sections()->Item(3);
  // The mark alone: the text before it joins the next section and takes its layout.
  EXPECT_EQ(doc->Range(3, 4)->Delete(), 1);
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("onetwo\\fthree\\r"));
  ASSERT_EQ(doc->Sections()->Count(), 2);
  // A section's properties belong to the mark that ends it. With the first mark gone, "onetwo"
  // ends at the second mark and so has its width of 500.
  EXPECT_EQ(Setup(doc, 1)->PageWidth(), 500.0f);
  EXPECT_EQ(third->Range()->Text(), QStringLiteral("three\r")) << "a section handle follows edits";
  // A whole section's range: the section goes.
  doc->Sections()->Item(1)->Range()->Delete();
  // The range "onetwo\f" includes its mark, so text and properties go together. What remains is
  // the old third section with its own width of 612.
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("three\\r"));
  EXPECT_EQ(doc->Sections()->Count(), 1);
  EXPECT_EQ(Setup(doc)->PageWidth(), 612.0f);
}

// The editor's EmptyDoc: sections from the last to the first, each deleted
// when its trimmed text is not empty; then every header and footer emptied.
TEST_F(SectionsTest, EmptyingSectionBySectionLeavesOneEmptySection) {
  DocumentPtr doc = Blank();
  ThreeSections(doc);
  Setup(doc, 3)->SetOrientation(1);
  // The header is put on the first section and the footer on the last, so one of them belongs to a
  // section that will be deleted and the other to the one that stays.
  doc->Sections()->Item(1)->Headers()->Item(1)->Range()->SetText(QStringLiteral("head"));
  doc->Sections()->Item(3)->Footers()->Item(1)->Range()->SetText(QStringLiteral("foot"));
  SectionsPtr all = doc->Sections();
  // Runs backwards because deleting a section renumbers those behind it. Section 3 is only
  // emptied, since the final paragraph mark cannot be deleted. Sections 2 and 1 lose their marks
  // as well and disappear.
  for (int i = all->Count(); i >= 1; --i) {
    RangePtr r = all->Item(i)->Range();
    // A section that is already empty reads as "\r" or "\f", which trims to nothing, and is left
    // alone.
    if (!DelphiTrim(r->Text()).isEmpty()) r->Delete();
  }
  // Count is asked again because the deletions above changed it. The inner loop goes through every
  // kind of header and footer the section offers, not just the primary ones.
  for (int i = 1; i <= all->Count(); ++i)
    for (HeadersFootersPtr hf : {all->Item(i)->Headers(), all->Item(i)->Footers()})
      for (int k = 1; k <= hf->Count(); ++k) hf->Item(k)->Range()->SetText(QString());
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("\\r"));
  ASSERT_EQ(doc->Sections()->Count(), 1);
  EXPECT_EQ(Setup(doc)->Orientation(), 1) << "the last section's layout stays";
  // An emptied header still has its final paragraph mark, so its text is "\r" and not an empty
  // string.
  EXPECT_EQ(doc->Sections()->Item(1)->Headers()->Item(1)->Range()->Text(), QStringLiteral("\r"));
  EXPECT_EQ(doc->Sections()->Item(1)->Footers()->Item(1)->Range()->Text(), QStringLiteral("\r"));
  DocumentPtr again = Reopen(doc, QStringLiteral("emptied.docx"));
  EXPECT_EQ(again->Sections()->Count(), 1);
  EXPECT_EQ(again->Content()->Text(), QStringLiteral("\r"));
}

// The editor's load: a next-page break after the last section, the new
// content in the new last section, then the old sections deleted from the
// last one backwards.
TEST_F(SectionsTest, TheEditorsLoadSequence) {
  DocumentPtr doc = Blank();
  ThreeSections(doc);
  Setup(doc, 3)->SetOrientation(1);
  // Kept from before the break, so n numbers the old last section and n + 1 the new one, also
  // while sections are being deleted.
  const int n = doc->Sections()->Count();
  RangePtr target = doc->Sections()->Item(n)->Range();
  target->Collapse(wd::wdCollapseEnd);
  // Splits the last section at the end of the story. The new section n + 1 holds only the final
  // paragraph mark and has the layout of the section it was split from.
  target->InsertBreak(wd::wdSectionBreakNextPage);
  ASSERT_EQ(doc->Sections()->Count(), n + 1);
  RangePtr fresh = doc->Sections()->Item(n + 1)->Range();
  EXPECT_EQ(fresh->Text(), QStringLiteral("\r"));
  // The text goes in before the final mark, so the new section reads "new text\r".
  fresh->InsertAfter(QStringLiteral("new text"));
  // Deletes sections 3, 2 and 1 in that order, each with its own mark. The new section lies behind
  // them and becomes number 1 once they are gone.
  for (int i = 0; i < n; ++i) doc->Sections()->Item(n - i)->Range()->Delete();
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("new text\r"));
  ASSERT_EQ(doc->Sections()->Count(), 1);
  EXPECT_EQ(Setup(doc)->Orientation(), 1) << "the new section was split from the old last one";
  EXPECT_EQ(Setup(doc)->SectionStart(), 2);
}

TEST_F(SectionsTest, SectionBreakInATableIsRefused) {
  const QString path = Path(QStringLiteral("table.docx"));
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc>"
                                                "</w:tr></w:tbl><w:p/><w:sectPr/>"));
  DocumentPtr doc = Open(path);
  const QString before = doc->Content()->Text();
  // The first pair is a bare position inside "cell", the second covers "el". The refusal must come
  // before the range's text is removed, or the second case would lose two letters.
  for (auto [start, end] : {std::pair{1, 1}, std::pair{1, 3}}) {  // a range's text would go first
    try {
      doc->Range(start, end)->InsertBreak(wd::wdSectionBreakNextPage);
      FAIL();
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::NotAvailable);
    }
  }
  // Checked after both attempts: neither the text nor the saved flag may show a trace of a refused
  // break.
  EXPECT_EQ(doc->Content()->Text(), before);
  EXPECT_TRUE(doc->Saved());
  doc->Range(1, 1)->InsertBreak(wd::wdPageBreak);  // a page break may stand in a cell
  EXPECT_EQ(doc->Sections()->Count(), 1);
}

// A last paragraph that carries section properties gets a final paragraph
// after it at load, so the final mark is never a section break.
TEST_F(SectionsTest, ALastParagraphEndingASectionGetsAFinalParagraph) {
  const QString path = Path(QStringLiteral("trailing.docx"));
  // The paragraph's own section is 10000 twips wide, 10000 / 20 = 500 points. The empty w:sectPr
  // after it describes a second section that has no paragraph in the file.
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"10000\" w:h=\"15000\"/></w:sectPr>"
                                                "</w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:sectPr/>"));
  DocumentPtr doc = Open(path);
  // The "\f" ends the first section and the "\r" is the added paragraph, the whole content of the
  // second.
  EXPECT_EQ(Esc(doc->Content()->Text()), QStringLiteral("a\\f\\r"));
  EXPECT_EQ(doc->Sections()->Count(), 2);
  EXPECT_EQ(Setup(doc, 1)->PageWidth(), 500.0f);
  // The paragraph added at load is not an edit, so merely opening such a file must not make it
  // look changed.
  EXPECT_TRUE(doc->Saved());
}

TEST_F(SectionsTest, ClosedDocumentHandlesRaise) {
  DocumentPtr doc = Blank();
  // The handles are taken while the document is open and include one two steps down, so the test
  // covers objects reached through others and not the document alone.
  SectionPtr s = doc->Sections()->Item(1);
  PageSetupPtr ps = s->PageSetup();
  HeaderFooterPtr h = s->Headers()->Item(1);
  doc->Close();
  // Reads, a write and a request for a further object are all tried. Each must raise
  // ObjectDeleted, and in the header's case it does not matter whether Range or Text raises it.
  for (const auto& op : std::initializer_list<std::function<void()>>{
           [&] { s->Range(); }, [&] { ps->LeftMargin(); }, [&] { ps->SetTwoOnOne(true); },
           [&] { h->Range()->Text(); }, [&] { ps->LineNumbering(); }}) {
    try {
      op();
      ADD_FAILURE();
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::ObjectDeleted);
    }
  }
}

}  // namespace
