// Searching the content index and building the hits' snippets.
#include "DocsDbSnippetsU.h"
#include "DocsDbTestSupport.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

class DocsDbSearch : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(file);
    doc = AddDoc(root.get(), 2, QStringLiteral("A"));
    db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
  }
  void index(const QString& text, qint32 page = -1) { db->FullTextIndexContent(text, page, 2); }

  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
  TTree root = NewTree();
  TQnDoc* doc = nullptr;
};

TEST_F(DocsDbSearch, AHitAtTheStartHasNoLeadingContext) {
  index(QStringLiteral("Fox tales are told here"));
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true));
  ASSERT_EQ(doc->SearchResults().size(), 1);
  const TQnSearchReplaceInfo& hit = doc->SearchResults()[0];
  EXPECT_EQ(hit.MatchStart, 0);
  EXPECT_EQ(hit.MatchLen, 3);
  EXPECT_EQ(hit.ExactMatchingStr, QStringLiteral("Fox"));
  EXPECT_EQ(hit.Snippet, QStringLiteral("<b>Fox</b> tales are told here"));
  EXPECT_EQ(hit.PageNum, -1);
  EXPECT_EQ(hit.MatchDocProp, TQnDocProp::dpText);
  EXPECT_EQ(db->LastSearchText(), QStringLiteral("fox"));
}

TEST_F(DocsDbSearch, AHitInALongTextShowsWholeWordsAroundIt) {
  const QString text = QStringLiteral(
      "It was a long and quiet evening when the brown fox finally crossed the river near the old mill and vanished.");
  index(text);
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true));
  ASSERT_EQ(doc->SearchResults().size(), 1);
  const TQnSearchReplaceInfo& hit = doc->SearchResults()[0];
  EXPECT_EQ(hit.MatchStart, text.indexOf(QStringLiteral("fox")));
  // 14 characters before ("g when the brown ") and 30 after, cut to words.
  EXPECT_EQ(hit.Snippet, QStringLiteral("the brown <b>fox</b> finally crossed the river"));
}

TEST_F(DocsDbSearch, APhraseFoundTwiceGivesTwoHitsOfItsFirstTerm) {
  index(QStringLiteral("The red fox ran. Later the Red Fox slept."));
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("\"red fox\""), true));
  const TQnSearchResultArray hits = doc->SearchResults();
  ASSERT_EQ(hits.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(hits[i].TermIdx, 0);
    EXPECT_EQ(hits[i].Idx, i);
    EXPECT_EQ(hits[i].ExactMatchingStr, QStringLiteral("red fox"));
    EXPECT_EQ(hits[i].MatchLen, 7);
    EXPECT_EQ(hits[i].Snippet.count(QStringLiteral("<b>")), hits[i].Snippet.count(QStringLiteral("</b>")));
  }
  // Both occurrences are wrapped in a snippet that shows both.
  EXPECT_EQ(hits[0].Snippet, QStringLiteral("The <b>red fox</b> ran. Later the <b>Red Fox</b> slept."));
  EXPECT_EQ(hits[1].Snippet, QStringLiteral("Later the <b>Red Fox</b> slept."));
}

TEST_F(DocsDbSearch, PagesAndMisses) {
  index(QStringLiteral("nothing here"), -1);
  index(QStringLiteral("a word on page one"), 1);
  index(QStringLiteral("Ann O'Brien wrote it"), 2);
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("word"), true));
  ASSERT_EQ(doc->SearchResults().size(), 1);
  EXPECT_EQ(doc->SearchResults()[0].PageNum, 1);
  // Without snippets only the answer comes; the hits stay as they were.
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("O'Brien"), false));
  EXPECT_EQ(doc->SearchResults().size(), 1);
  // A miss clears the hits.
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("absent"), true));
  EXPECT_TRUE(doc->SearchResults().isEmpty());
  // A filter FTS cannot parse raises.
  EXPECT_ANY_THROW(db->DoesDocMatchSearchString(doc, QStringLiteral("\"unclosed"), true));
}

TEST(DocsDbSnippets, TheWindowAroundAHit) {
  struct TCase {
    const char* Text;
    int Start, Len;
    const char* Snippet;
  };
  const TCase cases[] = {
      {"fox", 0, 3, "fox"},
      {"a fox", 2, 3, "a fox"},                             // the window reaches the start: whole words
      {"one two three four fox", 19, 3, "three four fox"},  // "wo " was cut out of a word
      {"xx one two three fox", 17, 3, "one two three fox"},  // the window starts at a word: kept
      {"fox jumps over the lazy dog and keeps running", 0, 3, "fox jumps over the lazy dog and"},
      {"fox\r\n\tnext", 0, 3, "fox\r\n\tnext"},  // the window reaches the end
      {"fox and then\r\n\tlongwordlongwordlongword", 0, 3, "fox and then"},  // a run of delimiters is one
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TDocsDbSnippets::SnippetAround(QString::fromLatin1(c.Text), c.Start, c.Len), QString::fromLatin1(c.Snippet))
        << c.Text;
  EXPECT_EQ(TDocsDbSnippets::Highlight(QStringLiteral("Fox and fox"), QStringLiteral("fox")),
            QStringLiteral("<b>Fox</b> and <b>fox</b>"));
}

}  // namespace
