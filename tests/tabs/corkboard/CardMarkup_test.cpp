/*
 * Checks that titles, texts and labels are escaped on their way into the card's HTML and that the
 * style sheet's font sizes scale with the pixels per inch. The table runs one row through the
 * three markup functions; the second test reads the generated CSS as plain text.
 */
#include "CardMarkupU.h"

#include <gtest/gtest.h>

namespace {

TEST(CardMarkup, EscapingTable) {
  struct {
    QString title, text, label;
    QString titleHtml, textHtml, footerHtml;
  } cases[] = {
      {"Chapter 1", "A plain synopsis.", "Draft", "<p class=\"title\">Chapter 1</p>", "A plain synopsis.",
       "<span class=\"footerLabel\">Draft</span>"},
      {"Q&A <draft>", "Tom \"&\" Jerry", "<b>Final</b>", "<p class=\"title\">Q&amp;A &lt;draft&gt;</p>",
       "Tom &quot;&amp;&quot; Jerry", "<span class=\"footerLabel\">&lt;b&gt;Final&lt;/b&gt;</span>"},
      {"x", "<img src=\"/etc/passwd\">", "y", "<p class=\"title\">x</p>", "&lt;img src=&quot;/etc/passwd&quot;&gt;",
       "<span class=\"footerLabel\">y</span>"},
      {"x", "line one\nline two\r\nline three\rend", "y", "<p class=\"title\">x</p>",
       "line one<br>line two<br>line three<br>end", "<span class=\"footerLabel\">y</span>"},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Empty strings give empty results without the surrounding tags, and a carriage return
    // followed by a line feed counts as one line break, not two.
    EXPECT_EQ(CardTitleMarkup(c.title), c.titleHtml);
    EXPECT_EQ(CardTextMarkup(c.text), c.textHtml);
    EXPECT_EQ(CardFooterMarkup(c.label), c.footerHtml);
  }
}

TEST(CardMarkup, StyleSheetSizesFollowThePixelsPerInch) {
  // 130 is the reference resolution, where the base sizes 14 and 16 appear unscaled.
  const QString at130 = CardStyleSheet(130);
  EXPECT_TRUE(at130.contains("p.title { font-size: 14pt;"));
  EXPECT_TRUE(at130.contains(".footerLabel { font-size: 16pt; color: #8f8f8f; font-weight: bold;"));
  EXPECT_TRUE(at130.indexOf("p.title") < at130.indexOf(".footerLabel"));
  EXPECT_FALSE(at130.contains("{{"));
  // 96 ppi: 14 x 96/130 = 10.34 -> 10; 16 x 96/130 = 11.8 -> 12.
  const QString at96 = CardStyleSheet(96);
  EXPECT_TRUE(at96.contains("p.title { font-size: 10pt;"));
  EXPECT_TRUE(at96.contains(".footerLabel { font-size: 12pt;"));
  // 195 ppi = 1.5: 21 and 24.
  EXPECT_TRUE(CardStyleSheet(195).contains("font-size: 21pt;"));
  EXPECT_TRUE(CardStyleSheet(195).contains("font-size: 24pt;"));
}

}  // namespace
