// Styles, outline levels, statistics and protection on the text model.
#include "BodyXml.h"
#include "StyleTable.h"
#include "WordApi.h"

#include <gtest/gtest.h>

using namespace word;

namespace {

// A stored name shows as Word shows it: numbered headings and contents
// levels in any case, the fixed names, and everything else as stored.
TEST(Styles, StoredNamesShowAsWordShowsThem) {
  // A heading or contents name is rewritten when the word, one space and one digit from 1 to 9
  // make up the whole name. So 10, 0, a doubled or absent space and a leading x leave it as
  // stored.
  const std::pair<const char*, const char*> cases[] = {
      {"heading 1", "Heading 1"}, {"HEADING 9", "Heading 9"}, {"toc 3", "TOC 3"},   {"Toc 1", "TOC 1"},
      {"heading 10", "heading 10"}, {"heading 0", "heading 0"}, {"heading  1", "heading  1"}, {"heading1", "heading1"},
      {"xheading 1", "xheading 1"}, {"toc", "toc"},             {"annotation text", "Comment Text"},
      {"Normal", "Normal"},         {"My heading 2", "My heading 2"}, {"", ""}};
  for (const auto& [stored, shown] : cases)
    EXPECT_EQ(word::ooxml::StyleTable::NameLocal(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;
}

TEST(Styles, LookUpByUiNameAndCreateBuiltIns) {
  ApplicationPtr app;
  DocumentPtr doc = wordtest::NewDocument(app);
  StylesPtr styles = doc->Styles();
  // The starting count, against which the count at the end is compared.
  const int before = styles->Count();
  ASSERT_GT(before, 0);
  // The lookup ignores case and answers with the name as shown.
  EXPECT_EQ(styles->Item(QStringLiteral("normal"))->NameLocal(), QStringLiteral("Normal"));
  EXPECT_EQ(styles->Item(1)->Type(), 1);
  EXPECT_THROW(styles->Item(QStringLiteral("No such style")), WordError);
  EXPECT_THROW(styles->Item(before + 1), WordError);

  doc->Content()->SetText("Title\rbody text");
  RangePtr first = doc->Paragraphs()->Item(1)->Range();
  first->SetStyle(-2);  // heading 1
  EXPECT_EQ(first->Style(), QStringLiteral("Heading 1"));
  EXPECT_EQ(doc->Paragraphs()->Item(1)->OutlineLevel(), 1);
  // Level 10 is Word's value for body text, one past the nine heading levels.
  EXPECT_EQ(doc->Paragraphs()->Item(2)->OutlineLevel(), 10);
  EXPECT_EQ(doc->Paragraphs()->Item(2)->StyleName(), QStringLiteral("Normal"));
  EXPECT_EQ(styles->Item(QStringLiteral("Heading 1"))->NameLocal(), QStringLiteral("Heading 1"));

  doc->Paragraphs()->Item(2)->Range()->SetStyle(QStringLiteral("heading 3"));
  EXPECT_EQ(doc->Paragraphs()->Item(2)->OutlineLevel(), 3);
  // A built-in style the document lacks is created from our definitions.
  bool hadToc = true;
  // Whether a new document already has this style is found out here instead of assumed, since it
  // decides the expected count.
  try {
    styles->Item(QStringLiteral("TOC 1"));
  } catch (const WordError&) {
    hadToc = false;
  }
  first->SetStyle(-20);
  EXPECT_EQ(first->Style(), QStringLiteral("TOC 1"));
  // At most one style may be new. The two headings applied above must therefore have been there
  // from the start.
  EXPECT_EQ(doc->Styles()->Count(), before + (hadToc ? 0 : 1));
  EXPECT_THROW(first->SetStyle(-999), WordError);
}

TEST(Statistics, CountsFollowOurRules) {
  struct Case {
    const char16_t* text;
    int words, chars, charsWithSpaces, paras, farEast;
  } cases[] = {
      {u"", 0, 0, 0, 0, 0},
      {u"Hello world", 2, 10, 11, 1, 0},
      {u"one\r\rtwo\tthree", 3, 11, 12, 2, 0},
      {u"yes\u2014no - . 42", 2, 10, 13, 1, 0},
      {u"\u65E5\u672C\u8A9E text", 4, 7, 8, 1, 3},
      {u"a\u00A0b", 2, 2, 3, 1, 0},
      // Letters beyond ASCII, punctuation-only tokens, upper case.
      {u"Caf\u00E9 !! ? \u00C9T\u00C9", 2, 10, 13, 1, 0},
      // A code point beyond the BMP (a surrogate pair) is one character.
      {u"\U00020000x", 2, 2, 2, 1, 1},
  };
  // In the dash case the tokens are "yes—no", "-", "." and "42". Two have a letter or digit and
  // count as words, while all ten characters count, or 13 with the three spaces. A tab counts as a
  // space and paragraph marks count as nothing, so "one", "two" and "three" give 11 and 12. Empty
  // paragraphs are left out. An ideograph is a word of its own: three of them and "text" make 4.
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    ApplicationPtr app;
    DocumentPtr doc = wordtest::NewDocument(app);
    doc->Content()->SetText(text);
    // Set after the text, so the check at the end of the loop shows that the reads alone leave the
    // flag as it was.
    doc->SetSaved(true);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticWords), c.words);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticCharacters), c.chars);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticCharactersWithSpaces), c.charsWithSpaces);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticParagraphs), c.paras);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticFarEastCharacters), c.farEast);
    EXPECT_EQ(doc->BuiltInDocumentProperties(wd::wdPropertyWords)->Value().toInt(), c.words);
    // Nothing has been written to a file here, so the size is 0.
    EXPECT_EQ(doc->BuiltInDocumentProperties(wd::wdPropertyBytes)->Value().toLongLong(), 0);
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticPages), 1);
    EXPECT_TRUE(doc->Saved());  // reads leave Saved alone
  }
}

TEST(Statistics, EstimatedLinesAndPages) {
  ApplicationPtr app;
  DocumentPtr doc = wordtest::NewDocument(app);
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("Paragraph %1\r").arg(i);
  text += QString(200, QLatin1Char('x'));  // three lines
  doc->Content()->SetText(text);
  // The 100 short paragraphs take a line each and the 200 characters take three, so 103 in all.
  // Three lines for 200 characters hold if a line takes 67 to 99 of them, and three pages for 103
  // lines if a page takes 35 to 51.
  EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticLines), 103);
  EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticPages), 3);
  // A number that stands for no supported statistic or property is refused, not answered with 0.
  EXPECT_THROW(doc->ComputeStatistics(99), WordError);
  EXPECT_THROW(doc->BuiltInDocumentProperties(2), WordError);
}

TEST(Protection, GuardsEdits) {
  ApplicationPtr app;
  DocumentPtr doc = wordtest::NewDocument(app);
  EXPECT_EQ(doc->ProtectionType(), wd::wdNoProtection);
  doc->Protect(3);
  EXPECT_EQ(doc->ProtectionType(), 3);
  try {
    // The error must come before the edit; the text checked below is still the lone final mark.
    doc->Content()->InsertAfter("x");
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::Protected);
  }
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("\r"));
  EXPECT_THROW(doc->Protect(3, std::nullopt, QStringLiteral("secret")), WordError);
  // The refused call with a password must not have set one, as the protection is lifted here
  // without it.
  doc->Unprotect();
  doc->Content()->InsertAfter("x");
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("x\r"));
}

}  // namespace
