/*
 * Tests the HTML renderer from parsing through measuring to painting. ParseHtmlString fills a
 * document that CalcCanvasSize and DrawParsedHtml then work on, so each test parses before it
 * measures or draws. Counters for parses, image requests and paint callbacks reveal work that the
 * finished picture would not show.
 */
#include <gtest/gtest.h>

#include "ZuHclHtmlRendererForGr32U.h"

#include <QPainter>

namespace {

TEST(HtmlRenderer, ContainsHtmlCode) {
  // A "<" is enough even when no tag follows, while ">" alone does not count.
  EXPECT_TRUE(TZuBaseHtmlRenderer::ContainsHtmlCode("a < b"));
  EXPECT_TRUE(TZuBaseHtmlRenderer::ContainsHtmlCode("<b>x</b>"));
  EXPECT_FALSE(TZuBaseHtmlRenderer::ContainsHtmlCode("a > b"));
}

TEST(HtmlRenderer, UnchangedTextIsParsedOnceWithReuse) {
  TZuHclHtmlRenderer r;
  EXPECT_TRUE(r.ParseHtmlString("<b>card</b>", true));
  // The same text with reuse allowed still reports success but is not parsed again, so the count
  // stays at 1. Passing false forces a parse, and changed text is parsed whatever the flag says.
  EXPECT_TRUE(r.ParseHtmlString("<b>card</b>", true));
  EXPECT_EQ(r.Document()->ParseCount(), 1);
  EXPECT_TRUE(r.ParseHtmlString("<b>card</b>", false));
  EXPECT_EQ(r.Document()->ParseCount(), 2);
  r.ParseHtmlString("<i>other</i>", true);
  EXPECT_EQ(r.Document()->ParseCount(), 3);
  EXPECT_EQ(r.Document()->CurrentHtml(), "<i>other</i>");
}

TEST(HtmlRenderer, NoNodesDrawsNothing) {
  TZuHclHtmlRenderer r;
  EXPECT_FALSE(r.ParseHtmlString("", false));
  EXPECT_FALSE(r.HasValidHtmlNodes());
  int painted = 0;
  // The handler must stay silent too, not just the canvas unchanged.
  r.SetOnBeforePaint([&] { ++painted; });
  QImage img(40, 20, QImage::Format_ARGB32);
  img.fill(Qt::white);
  const QImage before = img;
  QPainter p(&img);
  r.DrawParsedHtml(p, img.rect());
  p.end();
  EXPECT_EQ(img, before);
  EXPECT_EQ(painted, 0);
}

TEST(HtmlRenderer, TextDoesNotWrapAndSizeIsMeasured) {
  TZuHclHtmlRenderer r("DejaVu Sans");
  r.ParseHtmlString("one two three four five six seven eight nine ten", false);
  int w = 0, h = 0;
  r.CalcCanvasSize(w, h, 0, 0);
  int w2 = 0, h2 = 0;
  r.ParseHtmlString("one", false);
  r.CalcCanvasSize(w2, h2, 0, 0);
  // Ten words on one line must be far wider than one word; the factor 5 leaves room for their
  // different lengths.
  EXPECT_GT(w, 5 * w2);
  EXPECT_EQ(h, h2);  // one line: nothing wrapped
  r.ParseHtmlString("one<br>two", false);
  r.CalcCanvasSize(w2, h2, 0, 0);
  EXPECT_GT(h2, h);
  int cw = 0, ch = 0;
  // With 5 and 5 as the last arguments the two-line text measures exactly 5 by 5, while 0 and 0
  // gave its natural size.
  r.CalcCanvasSize(cw, ch, 5, 5);
  EXPECT_EQ(cw, 5);
  EXPECT_EQ(ch, 5);
}

TEST(HtmlRenderer, CssAppliesFromTheNextParse) {
  TZuHclHtmlRenderer r;
  r.ParseHtmlString("<p class=\"t\">x</p>", true);
  r.LoadCssFromString(".t { color: #00ff00; }", -1);
  EXPECT_TRUE(r.Document()->toHtml().contains("#00ff00"));
}

TEST(HtmlRenderer, ImagesComeFromTheHandlerAndCanBeDropped) {
  int asked = 0;
  TZuHclHtmlRenderer r({}, [&](const QUrl& src) {
    ++asked;
    QImage img(8, 8, QImage::Format_ARGB32);
    // Red appears only if the src text reaches the handler unchanged.
    img.fill(src.toString() == "pin" ? Qt::red : Qt::blue);
    return img;
  });
  r.ParseHtmlString("<img src=\"pin\">", false);
  QImage canvas(20, 20, QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    // The block ends the painter before the canvas is read.
    QPainter p(&canvas);
    r.DrawParsedHtml(p, canvas.rect());
  }
  EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(r.Document()->CachedImageCount(), 1);
  // How often a layout asks for an image is not fixed, so the later count is compared with this
  // one.
  const int first = asked;
  EXPECT_GE(first, 1);
  r.ResetCachedImages();  // the image is asked for again on the next layout
  {
    QPainter p(&canvas);
    r.DrawParsedHtml(p, canvas.rect());
  }
  EXPECT_GT(asked, first);
  EXPECT_TRUE(r.GetOnGetImage() != nullptr);
}

TEST(HtmlRenderer, DrawingIntoAnImageLeavesNoTransparentPixel) {
  TZuHclHtmlRendererForGr32 r;
  ASSERT_TRUE(r.ParseHtmlString("<span style=\"color: black\">Hello</span>", true));
  // The clear background is the harder case: pixels that no letter touches start with alpha 0 and
  // must still end up visible inside the rectangle.
  for (const QColor background : {QColor(250, 240, 200, 255), QColor(0, 0, 0, 0)}) {
    QImage img(120, 60, QImage::Format_ARGB32);
    img.fill(background);
    const QImage before = img;
    const QRect rect(10, 10, 80, 30);
    r.DrawParsedHtml(img, rect);
    int changed = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        if (rect.contains(x, y)) {
          EXPECT_NE(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
          if (img.pixel(x, y) != before.pixel(x, y)) ++changed;
        } else {
          // Stops at the first stray pixel; otherwise up to 7200 - 2400 = 4800 failures could be
          // printed.
          ASSERT_EQ(img.pixel(x, y), before.pixel(x, y)) << "outside " << x << "," << y;
        }
      }
    EXPECT_GT(changed, 0);  // the text was drawn
  }
}

}  // namespace
