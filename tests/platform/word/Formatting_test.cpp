// Character and paragraph formatting through Range.Font and
// ParagraphFormat: the values written to the XML, the effective values read
// back through styles, mixed ranges, and runs split exactly at the range.
#include "DocFixture.h"
#include "DocumentImpl.h"
#include "StoryIndex.h"
#include "WordApi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace word;

namespace {

struct Fixture {
  ApplicationPtr app;
  DocumentPtr doc;
  explicit Fixture(const QString& text) {
    app = wordtest::NewApplication();
    doc = app->Documents()->Add();
    doc->Content()->SetText(text);
  }
  ooxml::StoryIndex& Index() { return std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc)->Index(); }
  pugi::xml_node Para(int k) { return Index().Entry(k).node; }
  // The paragraph's XML without namespace noise, for checks on what was written.
  std::string Xml(int k) {
    std::ostringstream out;
    Para(k).print(out, "", pugi::format_raw);
    return out.str();
  }
};

TEST(Font, SetsExactlyTheRangeAndReadsMixedAsUndefined) {
  Fixture f(QStringLiteral("Hello world"));
  f.doc->SetSaved(true);
  EXPECT_EQ(f.doc->Content()->Font()->Bold(), 0);
  EXPECT_TRUE(f.doc->Saved());  // reads change nothing
  f.doc->Range(0, 5)->Font()->SetBold(-1);
  EXPECT_FALSE(f.doc->Saved());
  EXPECT_EQ(f.doc->Range(0, 5)->Font()->Bold(), -1);
  EXPECT_EQ(f.doc->Range(5, 11)->Font()->Bold(), 0);
  EXPECT_EQ(f.doc->Range(0, 11)->Font()->Bold(), wd::wdUndefined);
  EXPECT_EQ(f.doc->Range(3, 3)->Font()->Bold(), -1);  // the character before
  EXPECT_EQ(f.doc->Range(5, 5)->Font()->Bold(), -1);
  EXPECT_EQ(f.doc->Range(6, 6)->Font()->Bold(), 0);
  EXPECT_EQ(f.doc->Content()->Text(), QStringLiteral("Hello world\r"));
  EXPECT_EQ(ooxml::StoryTextOf(ooxml::WalkStory(f.Index().Body(), true)), f.doc->Content()->Text());

  // Inside one run: three runs, the middle one italic.
  f.doc->Range(7, 9)->Font()->SetItalic(-1);
  EXPECT_EQ(f.doc->Range(7, 9)->Font()->Italic(), -1);
  EXPECT_EQ(f.doc->Range(6, 7)->Font()->Italic(), 0);
  EXPECT_EQ(f.doc->Range(9, 11)->Font()->Italic(), 0);
  EXPECT_EQ(f.doc->Range(6, 11)->Font()->Bold(), 0);
  // Switching off writes an explicit off (it may override a style).
  f.doc->Range(0, 2)->Font()->SetBold(0);
  EXPECT_EQ(f.doc->Range(0, 2)->Font()->Bold(), 0);
  EXPECT_EQ(f.doc->Range(2, 5)->Font()->Bold(), -1);
  EXPECT_NE(f.Xml(0).find("<w:b w:val=\"0\"/>"), std::string::npos) << f.Xml(0);
  EXPECT_EQ(f.doc->Content()->Text(), QStringLiteral("Hello world\r"));
}

TEST(Font, ColourIsBgrAndWrittenAsRgb) {
  struct Case {
    int bgr;
    const char* val;
  } cases[] = {{255, "FF0000"}, {0x00FF00, "00FF00"}, {0xFF0000, "0000FF"}, {0x123456, "563412"},
               {wd::wdColorAutomatic, "auto"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.val);
    Fixture f(QStringLiteral("text"));
    f.doc->Content()->Font()->SetColor(c.bgr);
    EXPECT_EQ(f.doc->Range(0, 4)->Font()->Color(), c.bgr);
    const std::string xml = f.Xml(0);
    EXPECT_NE(xml.find(std::string("<w:color w:val=\"") + c.val + "\"/>"), std::string::npos) << xml;
  }
  Fixture f(QStringLiteral("text"));
  EXPECT_THROW(f.doc->Content()->Font()->SetColor(-5), WordError);
  EXPECT_THROW(f.doc->Content()->Font()->SetColor(0x1000000), WordError);
}

// A theme colour would win over the value in Word and LibreOffice: setting a
// colour removes it.
TEST(Font, ColourReplacesAThemeColour) {
  Fixture f(QStringLiteral("text"));
  pugi::xml_node run = f.Para(0).child("w:r");
  pugi::xml_node rpr = run.prepend_child("w:rPr");
  pugi::xml_node color = rpr.append_child("w:color");
  color.append_attribute("w:val") = "1F3864";
  color.append_attribute("w:themeColor") = "accent1";
  color.append_attribute("w:themeShade") = "80";
  f.doc->Content()->Font()->SetColor(255);
  EXPECT_EQ(f.Xml(0).find("theme"), std::string::npos) << f.Xml(0);
  EXPECT_EQ(f.doc->Range(0, 4)->Font()->Color(), 255);
}

// The style chain decides what direct formatting does not: a heading is
// bold, a hyperlink run underlined and blue.
TEST(Font, ReadsThroughStyles) {
  Fixture f(QStringLiteral("Heading\rbody"));
  f.doc->Paragraphs()->Item(1)->Range()->SetStyle(-2);
  EXPECT_EQ(f.doc->Range(0, 7)->Font()->Bold(), -1);
  EXPECT_EQ(f.doc->Range(8, 12)->Font()->Bold(), 0);
  // A character style on a run.
  RangePtr body = f.doc->Range(8, 12);
  body->Font()->SetUnderline(0);  // makes the run carry rPr
  // Splitting "Heading\rbody" left no empty run behind.
  EXPECT_EQ(f.Xml(1).find("<w:r/>"), std::string::npos) << f.Xml(1);
  pugi::xml_node rpr = f.Para(1).child("w:r").child("w:rPr");
  const QString link = std::dynamic_pointer_cast<ooxml::DocumentImpl>(f.doc)->Styles_().EnsureBuiltin(-86).first;
  rpr.remove_child("w:u");
  rpr.prepend_child("w:rStyle").append_attribute("w:val") = link.toUtf8().constData();
  EXPECT_EQ(body->Font()->Underline(), 1) << f.Xml(1);
  EXPECT_EQ(body->Font()->Color(), 0xFF0000);  // 0000FF as BGR
  body->Font()->SetUnderline(-1);  // VBA's True: single
  EXPECT_EQ(body->Font()->Underline(), 1);
  body->Font()->SetUnderline(3);
  EXPECT_EQ(body->Font()->Underline(), 3);
  EXPECT_THROW(body->Font()->SetUnderline(5), WordError);
}

// Setting the colour of a whole (empty) cell or paragraph also sets its
// mark, so text put in later has that colour, as a report fill needs.
TEST(Font, MarkFormattingReachesTextTypedLater) {
  Fixture f(QStringLiteral("a\r"));
  RangePtr empty = f.doc->Paragraphs()->Item(2)->Range();
  empty->Font()->SetColor(255);
  EXPECT_EQ(empty->Font()->Color(), 255);
  empty->SetText(QStringLiteral("red"));
  EXPECT_EQ(f.doc->Range(2, 5)->Text(), QStringLiteral("red"));
  EXPECT_EQ(f.doc->Range(2, 5)->Font()->Color(), 255);
  EXPECT_EQ(f.doc->Range(0, 1)->Font()->Color(), wd::wdColorAutomatic);
}

TEST(Font, SurvivesSaveAndReopen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fmt.docx"));
  {
    Fixture f(QStringLiteral("plain bold red"));
    f.doc->Range(6, 10)->Font()->SetBold(-1);
    f.doc->Range(11, 14)->Font()->SetColor(255);
    f.doc->Range(0, 5)->ParagraphFormat()->SetAlignment(wd::wdAlignParagraphRight);
    ASSERT_TRUE(f.doc->SaveAs({.FileName = path}));
  }
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("plain bold red\r"));
  EXPECT_EQ(doc->Range(6, 10)->Font()->Bold(), -1);
  EXPECT_EQ(doc->Range(0, 6)->Font()->Bold(), 0);
  EXPECT_EQ(doc->Range(11, 14)->Font()->Color(), 255);
  EXPECT_EQ(doc->Content()->ParagraphFormat()->Alignment(), wd::wdAlignParagraphRight);
}

TEST(ParagraphFormat, AlignmentValuesAndStyles) {
  struct Case {
    int wdValue;
    const char* jc;
  } cases[] = {{0, "left"}, {1, "center"}, {2, "right"}, {3, "both"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jc);
    Fixture f(QStringLiteral("one\rtwo"));
    f.doc->Range(0, 1)->ParagraphFormat()->SetAlignment(c.wdValue);
    EXPECT_EQ(f.doc->Range(0, 1)->ParagraphFormat()->Alignment(), c.wdValue);
    EXPECT_NE(f.Xml(0).find(std::string("<w:jc w:val=\"") + c.jc + "\"/>"), std::string::npos) << f.Xml(0);
    EXPECT_EQ(f.doc->Range(4, 5)->ParagraphFormat()->Alignment(), 0);
    EXPECT_EQ(f.doc->Content()->ParagraphFormat()->Alignment(), c.wdValue == 0 ? 0 : wd::wdUndefined);
  }
  Fixture f(QStringLiteral("Title\rx"));
  f.doc->Paragraphs()->Item(1)->Range()->SetStyle(-63);  // Title is centred by its style
  EXPECT_EQ(f.doc->Range(0, 2)->ParagraphFormat()->Alignment(), wd::wdAlignParagraphCenter);
  f.doc->Range(0, 2)->ParagraphFormat()->SetAlignment(wd::wdAlignParagraphLeft);  // explicit left wins
  EXPECT_EQ(f.doc->Range(0, 2)->ParagraphFormat()->Alignment(), wd::wdAlignParagraphLeft);
  // The newer spellings read as left and right.
  pugi::xml_node jc = f.Para(1).prepend_child("w:pPr").append_child("w:jc");
  jc.append_attribute("w:val") = "end";
  EXPECT_EQ(f.doc->Range(6, 6)->ParagraphFormat()->Alignment(), wd::wdAlignParagraphRight);
  jc.attribute("w:val") = "start";
  EXPECT_EQ(f.doc->Range(6, 6)->ParagraphFormat()->Alignment(), wd::wdAlignParagraphLeft);
  EXPECT_THROW(f.doc->Content()->ParagraphFormat()->SetAlignment(7), WordError);
  EXPECT_THROW(f.doc->Content()->ParagraphFormat()->SetAlignment(-1), WordError);
}

// What the host's editing area reads: each run's text with its effective
// formatting, styles included.
TEST(Font, ParagraphRunsForTheHost) {
  Fixture f(QStringLiteral("plain bold red\rHeading"));
  f.doc->Range(6, 10)->Font()->SetBold(-1);
  f.doc->Range(11, 14)->Font()->SetColor(255);
  f.doc->Range(7, 8)->Font()->SetItalic(-1);
  f.doc->Paragraphs()->Item(2)->Range()->SetStyle(-2);
  const QVector<RunInfo> runs = f.doc->ParagraphRuns(1);
  QStringList seen;
  for (const RunInfo& r : runs)
    seen << QStringLiteral("%1|%2%3%4|%5")
                .arg(r.text)
                .arg(r.bold ? "b" : "")
                .arg(r.italic ? "i" : "")
                .arg(r.underline ? "u" : "")
                .arg(r.color);
  const QString aut = QString::number(wd::wdColorAutomatic);
  EXPECT_EQ(seen, (QStringList{"plain ||" + aut, "b|b|" + aut, "o|bi|" + aut, "ld|b|" + aut, " ||" + aut,
                               QStringLiteral("red||255")}));
  const QVector<RunInfo> heading = f.doc->ParagraphRuns(2);
  ASSERT_EQ(heading.size(), 1);
  EXPECT_EQ(heading[0].text, QStringLiteral("Heading"));
  EXPECT_TRUE(heading[0].bold);
  EXPECT_THROW(f.doc->ParagraphRuns(3), WordError);
  EXPECT_THROW(f.doc->ParagraphRuns(0), WordError);
}

}  // namespace
