// Tables of contents: which headings become entries, where the table goes,
// what the field and its cached result look like in the XML, and that
// ranges elsewhere follow the insertion.
#include "DocFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace word;

namespace {

struct Para {
  int style;
  const char* text;
};

struct Fixture : wordtest::DocFixture {
  // The texts are joined without a closing mark because the story's own last mark ends the last
  // paragraph: n entries give n paragraphs, and an empty last text gives an empty last paragraph.
  // Styles come second, as the paragraphs have to exist before they can be looked up by their
  // number, which starts at 1.
  explicit Fixture(std::initializer_list<Para> paras) {
    QStringList texts;
    for (const Para& p : paras) texts << QString::fromUtf8(p.text);
    doc->Content()->SetText(texts.join(QLatin1Char('\r')));
    int i = 1;
    for (const Para& p : paras) doc->Paragraphs()->Item(i++)->Range()->SetStyle(p.style);
  }
  // The range is empty, so the table is inserted without replacing text. With no lower level
  // given, the choice is left to Add.
  TableOfContentsPtr AddAt(int pos, std::optional<int> lower = std::nullopt) {
    TocAddArgs args;
    args.Range = doc->Range(pos, pos);
    args.UseHeadingStyles = true;
    args.UseHyperlinks = true;
    args.LowerHeadingLevel = lower;
    return doc->TablesOfContents()->Add(args);
  }
  QStringList StylesOf(int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i) out << doc->Paragraphs()->Item(i)->StyleName();
    return out;
  }
};

// Built-in styles have negative numbers that count down: heading 1 is -2, heading 2 is -3, and so
// on.
constexpr int H1 = wd::wdStyleHeading1, H2 = -3, H3 = -4, H4 = -5, N = wd::wdStyleNormal;

TEST(TablesOfContents, ListsTheHeadingsOfTheChosenLevelsInOrder) {
  Fixture f{{H1, "Alpha"}, {N, "body text"}, {H2, "Beta"}, {H4, "Deep"}, {H3, "Gamma"}, {N, ""}};
  EXPECT_EQ(f.doc->TablesOfContents()->Count(), 0);
  // Marked as saved first, so that the insertion alone must clear the flag.
  f.doc->SetSaved(true);
  auto toc = f.AddAt(0, 3);
  EXPECT_FALSE(f.doc->Saved());
  EXPECT_EQ(f.doc->TablesOfContents()->Count(), 1);
  // An entry is the heading's text, a tab and the page number. "Deep" has level 4 and falls
  // outside the limit of 3. The second mark at the end is an empty paragraph that belongs to the
  // table, which is why the fourth style checked below is Normal.
  const QString table = QStringLiteral("Alpha\t1\rBeta\t1\rGamma\t1\r\r");
  EXPECT_EQ(toc->Range()->Text(), table);
  EXPECT_EQ(toc->Range()->Start(), 0);
  EXPECT_EQ(f.Text(), table + QStringLiteral("Alpha\rbody text\rBeta\rDeep\rGamma\r\r"));
  EXPECT_EQ(f.StylesOf(1, 4), (QStringList{"TOC 1", "TOC 2", "TOC 3", "Normal"}));

  // The field and the links: a dirty TOC field, one "_Toc" bookmark per
  // heading, each entry linking to its bookmark with a PAGEREF to it.
  const pugi::xml_node body = f.Body();
  // A dirty field tells Word to work out the result again when it opens the file.
  EXPECT_STREQ(body.select_node(".//w:fldChar[@w:fldCharType='begin']").node().attribute("w:dirty").value(), "true");
  // The first instruction in document order is the outer field's, as the PAGEREF fields sit inside
  // its result. The range 1-3 comes from the lower level passed in.
  EXPECT_EQ(QString::fromUtf8(body.select_node(".//w:instrText").node().text().get()),
            QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u "));
  QStringList marks, anchors, pagerefs;
  for (auto x : body.select_nodes(".//w:bookmarkStart")) marks << x.node().attribute("w:name").value();
  for (auto x : body.select_nodes(".//w:hyperlink")) anchors << x.node().attribute("w:anchor").value();
  // The outer instruction matches this path too, so the texts are filtered. They start with a
  // space, so splitting at spaces gives an empty part 0, PAGEREF as part 1 and the bookmark's name
  // as part 2.
  for (auto x : body.select_nodes(".//w:instrText"))
    if (QString t = QString::fromUtf8(x.node().text().get()); t.contains(QLatin1String("PAGEREF")))
      pagerefs << t.section(QLatin1Char(' '), 2, 2);
  // Without this count the two list comparisons below would also pass on three empty lists.
  ASSERT_EQ(marks.size(), 3);
  for (const QString& m : marks) EXPECT_TRUE(QRegularExpression("^_Toc\\d{9}$").match(m).hasMatch()) << m.toStdString();
  EXPECT_EQ(anchors, marks);
  EXPECT_EQ(pagerefs, marks);
}

TEST(TablesOfContents, PlacementTable) {
  struct Case {
    const char* name;
    int pos;
    const char* text;  // the whole story afterwards ("|" marks the table's extent)
  } cases[] = {
      {"at a paragraph start: before it", 0, "|Head\t1\r\r|Head\rxy\r\r"},
      {"inside an empty paragraph: after it", 8, "Head\rxy\r\r|Head\t1\r\r|"},
      {"inside a paragraph: split there", 6, "Head\rx\r|Head\t1\r\r|y\r\r"},
      {"at a paragraph's end: split there", 7, "Head\rxy\r|Head\t1\r\r|\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Positions in this story: "Head" is 0 to 3 and its mark 4, x is 5, y is 6, their mark 7, and
    // the empty paragraph's mark 8.
    Fixture f{{H1, "Head"}, {N, "xy"}, {N, ""}};
    auto toc = f.AddAt(c.pos);
    const QString expected = QString::fromUtf8(c.text);
    EXPECT_EQ(f.Text(), QString(expected).remove(QLatin1Char('|')));
    EXPECT_EQ(toc->Range()->Start(), expected.indexOf(QLatin1Char('|')));
    // The first bar has nothing extra before it, so its index is the start as it stands; the last
    // bar is pushed along by the first, hence the - 1. For position 8 the bars are at 9 and 18, so
    // the table runs from 9 to 17, the eight characters of its text.
    EXPECT_EQ(toc->Range()->End(), expected.lastIndexOf(QLatin1Char('|')) - 1);
  }
}

TEST(TablesOfContents, ReplacesASelectedRangeAndMovesLaterRanges) {
  Fixture f{{H1, "Head"}, {N, "old words"}, {N, "tail"}};
  // "Head" and its mark take 0 to 4, "old words" 5 to 13, its mark 14, and "tail" starts at 15.
  auto later = f.doc->Range(15, 19);  // "tail"
  ASSERT_EQ(later->Text(), QStringLiteral("tail"));
  TocAddArgs args;
  args.Range = f.doc->Range(5, 14);  // "old words"
  f.doc->TablesOfContents()->Add(args);
  // The replaced words leave their paragraph behind, empty, and the table goes after it. Nine
  // characters go and eight come, so the later range has to move from 15 to 14. No heading option
  // was set, yet the headings are listed.
  EXPECT_EQ(f.Text(), QStringLiteral("Head\r\rHead\t1\r\rtail\r"));
  EXPECT_EQ(later->Text(), QStringLiteral("tail"));
}

TEST(TablesOfContents, WithoutHeadingsSaysSo) {
  Fixture f{{N, "just text"}};
  auto toc = f.AddAt(0);
  EXPECT_EQ(toc->Range()->Text(), QStringLiteral("No table of contents entries found.\r\r"));
  // A table without entries still counts as a table.
  EXPECT_EQ(f.doc->TablesOfContents()->Count(), 1);
}

TEST(TablesOfContents, ASecondTableReusesTheBookmarksAndSkipsTheFirst) {
  Fixture f{{H1, "One"}, {H2, "Two"}};
  f.AddAt(0);
  // Read after the first insertion, which moved everything. One before the end is just ahead of
  // the last mark, at the end of "Two", so that paragraph is split there.
  const int end = f.doc->Content()->End();
  auto second = f.AddAt(end - 1);
  // The entries of the first table repeat the headings' texts, but their styles are not heading
  // styles and they must not be listed again.
  EXPECT_EQ(second->Range()->Text(), QStringLiteral("One\t1\rTwo\t1\r\r"));
  EXPECT_EQ(f.doc->TablesOfContents()->Count(), 2);
  EXPECT_EQ(f.Body().select_nodes(".//w:bookmarkStart").size(), 2u);
}

TEST(TablesOfContents, FormatIsKeptAndArgumentsAreChecked) {
  Fixture f{{H1, "One"}};
  auto tocs = f.doc->TablesOfContents();
  EXPECT_EQ(tocs->Format(), wd::wdTOCTemplate);
  tocs->SetFormat(3);
  EXPECT_EQ(tocs->Format(), 3);
  EXPECT_THROW(tocs->SetFormat(42), WordError);
  TocAddArgs args;
  EXPECT_THROW(tocs->Add(args), WordError);  // no range
  args.Range = f.doc->Range(0, 0);
  // Upper level 4 and lower level 2 make an empty span, which is refused.
  args.UpperHeadingLevel = 4;
  args.LowerHeadingLevel = 2;
  EXPECT_THROW(tocs->Add(args), WordError);
  // The levels are put right again, so that the added styles are the one thing left to refuse.
  args.UpperHeadingLevel = 1;
  args.LowerHeadingLevel = std::nullopt;
  args.AddedStyles = QStringLiteral("Title,1");
  EXPECT_THROW(tocs->Add(args), WordError);
  // None of the refused calls may leave a table behind.
  EXPECT_EQ(tocs->Count(), 0);
  f.doc->Protect(wd::wdAllowOnlyReading);
  EXPECT_THROW(f.AddAt(0), WordError);
}

TEST(TablesOfContents, PageNumbersFollowTheEstimatedLayout) {
  Fixture f{{H1, "First"}, {N, "x"}, {H1, "Second"}};
  // A page break before "Second" puts it on page 2.
  auto r = f.doc->Range(8, 8);
  r->InsertBreak(wd::wdPageBreak);
  auto toc = f.AddAt(0);
  // The break must not show up in the entry's text.
  EXPECT_EQ(toc->Range()->Text(), QStringLiteral("First\t1\rSecond\t2\r\r"));
}

}  // namespace

namespace {

// The compiler's "table of contents at the end": a centred title, two empty
// paragraphs, then the table, all through the selection.
TEST(TablesOfContents, AtTheEndAfterATitleAsTheCompilerWritesIt) {
  Fixture f{{H1, "Chapter"}, {N, "Text"}};
  auto sel = f.app->Selection();
  // Run before typing and before taking the range: it puts the selection at the end of the story,
  // in the last of the paragraphs just added.
  auto toEnd = [&] { sel->EndKey(wd::wdStory, wd::wdMove); };
  toEnd();
  sel->InsertParagraphAfter();
  sel->InsertParagraphAfter();
  toEnd();
  sel->TypeText(QStringLiteral("Table Of Content"));
  sel->ParagraphFormat()->SetAlignment(wd::wdAlignParagraphCenter);
  sel->InsertParagraphAfter();
  sel->InsertParagraphAfter();
  toEnd();
  TocAddArgs args;
  args.Range = sel->Range();
  args.UseHeadingStyles = true;
  args.UseHyperlinks = true;
  f.doc->TablesOfContents()->Add(args);
  f.doc->TablesOfContents()->SetFormat(wd::wdTOCTemplate);
  // The selection stood in the empty sixth paragraph, so the table follows it: the entry is
  // paragraph 7 and the closing empty one is paragraph 8.
  EXPECT_EQ(f.Text(), QStringLiteral("Chapter\rText\r\rTable Of Content\r\r\rChapter\t1\r\r"));
  EXPECT_EQ(f.doc->Paragraphs()->Item(4)->Range()->ParagraphFormat()->Alignment(), wd::wdAlignParagraphCenter);
  EXPECT_EQ(f.StylesOf(7, 7), QStringList{"TOC 1"});
}

}  // namespace
