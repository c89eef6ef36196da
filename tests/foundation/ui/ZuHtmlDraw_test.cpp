/*
 * Draws short markup strings through DrawHtmlMarkup and checks three results: the x it returns,
 * the font, pen and brush it leaves on the painter, and the pixels it inks. Expected positions are
 * sums of character advances measured in the same font, added to the left edge of the rectangle.
 * Ink is looked for in strips cut out of the image by those same sums. The last test covers the
 * conversions between colour text, TColor and QColor.
 */
#include "SysUtilsU.h"
#include "ZuHtmlDrawU.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// The tests that measure text build their metrics from this same font; if the drawing and
// measuring fonts differed, the computed x values would no longer match.
QFont StartFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(10);
  return f;
}

// The text drawn black on white into a 400 x 200 image, the rectangle
// inset by 10; the x the drawer returned comes back through aX.
QImage Draw(const QString& text, int* aX = nullptr, QRect rect = QRect(10, 10, 380, 180), bool center = false) {
  QImage img(400, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(StartFont());
  p.setPen(Qt::black);
  const int x = DrawHtmlMarkup(rect, p, text, center);
  if (aX) *aX = x;
  return img;
}

// Adds up single-character advances instead of measuring the whole string, so kerning between
// neighbours does not enter. The result equals the drawer's x only as long as the drawer also
// steps character by character.
int Advance(const QString& chars, const QFont& f) {
  QFontMetrics fm(f);
  int w = 0;
  for (QChar c : chars) w += fm.horizontalAdvance(c);
  return w;
}

// Returns the bounding box of the pixels that are not pure white. Uniting with a null QRect yields
// the other rectangle, so an area without ink gives an empty result, which the wrapping test
// relies on.
QRect Ink(const QImage& img, const QRect& area) {
  QRect r;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

TEST(DrawHtmlMarkup, BoldAndSizedWordsThenTheStartingSizeAgain) {
  QImage img(400, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(StartFont());
  const int x = DrawHtmlMarkup(QRect(10, 10, 380, 180), p,
                               QStringLiteral("<B>Wm</B> <FONT SIZE=14>Wm</FONT SIZE> Wm"), false);
  EXPECT_EQ(p.font().pointSize(), 10);
  EXPECT_FALSE(p.font().bold());
  p.end();
  QFont bold = StartFont();
  bold.setBold(true);
  QFont big = StartFont();
  big.setPointSize(14);
  const int wBold = Advance(QStringLiteral("Wm"), bold);
  const int wBig = Advance(QStringLiteral("Wm"), big);
  const int wSpace = Advance(QStringLiteral(" "), StartFont());
  // The last term is measured in the starting font: it matches only if the closing size tag
  // brought 10 points back for the third word.
  EXPECT_EQ(x, 10 + wBold + wSpace + wBig + wSpace + Advance(QStringLiteral("Wm"), StartFont()));
  // Each strip spans the full image height, so the height of its ink depends on the glyphs and not
  // on where the baseline lies.
  const QRect boldInk = Ink(img, QRect(10, 0, wBold, 200));
  const QRect bigInk = Ink(img, QRect(10 + wBold + wSpace, 0, wBig, 200));
  const QRect plainInk = Ink(img, QRect(10 + wBold + 2 * wSpace + wBig, 0, 60, 200));
  EXPECT_GT(bigInk.height(), plainInk.height());
  EXPECT_EQ(boldInk.height(), plainInk.height());
  EXPECT_GT(wBold, Advance(QStringLiteral("Wm"), StartFont()));
}

TEST(DrawHtmlMarkup, TagCaseDoesNotMatterButSpacesAroundTheEqualSignDo) {
  int xUpper = 0, xLower = 0, xSpaced = 0, xPlain = 0;
  const QImage upper = Draw(QStringLiteral("<B>a</B><FONT SIZE=14>b</FONT SIZE><U>c</U>"), &xUpper);
  const QImage lower = Draw(QStringLiteral("<b>a</b><font size=14>b</font size><u>c</u>"), &xLower);
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(xUpper, xLower);
  // With spaces around the equal sign the tag has no effect, yet it is not drawn as text either:
  // image and x equal those of the bare "Wm".
  const QImage spaced = Draw(QStringLiteral("<FONT SIZE = 14>Wm"), &xSpaced);
  const QImage plain = Draw(QStringLiteral("Wm"), &xPlain);
  EXPECT_EQ(spaced, plain);
  EXPECT_EQ(xSpaced, xPlain);
}

// One painter serves all the calls, so each call starts with the pen the previous one left. The
// expected colours depend on this order.
TEST(DrawHtmlMarkup, ColourTagsKeepOneSavedValueAndBadColoursChangeNothing) {
  QImage img(100, 50, QImage::Format_RGB32);
  QPainter p(&img);
  p.setFont(StartFont());
  p.setPen(Qt::red);
  DrawHtmlMarkup(QRect(0, 0, 100, 50), p, QStringLiteral("</FONT COLOR>x"), false);
  EXPECT_EQ(p.pen().color(), QColor(Qt::red));  // the colour at the start
  // Red is saved and blue set, then blue is saved and lime set. Both closing tags bring back the
  // single saved value, so the pen ends blue and not red.
  DrawHtmlMarkup(QRect(0, 0, 100, 50), p,
                 QStringLiteral("<FONT COLOR=clBlue><FONT COLOR=clLime></FONT COLOR></FONT COLOR>"), false);
  EXPECT_EQ(p.pen().color(), QColor(Qt::blue));  // the inner tag saved blue over red
  DrawHtmlMarkup(QRect(0, 0, 100, 50), p, QStringLiteral("<FONT COLOR=#GG0000>x"), false);
  EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
  // This tag sets the brush and not the pen, which is still blue in the check after the next call.
  DrawHtmlMarkup(QRect(0, 0, 100, 50), p, QStringLiteral("<COLOUR=#00FF00>x"), false);
  EXPECT_EQ(p.brush().color(), QColor(Qt::green));
  DrawHtmlMarkup(QRect(0, 0, 100, 50), p, QStringLiteral("<FONT COLOR=>x<"), false);  // no value; a lone "<"
  EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
}

TEST(DrawHtmlMarkup, WrapsAtEveryCharacterThatPassesTheRightEdge) {
  const int w = Advance(QStringLiteral("W"), StartFont());
  const int line = QFontMetrics(StartFont()).height();
  // Room for three W per line: ten W make four lines, the last with one.
  const QRect rect(10, 10, 3 * w + w / 2, 180);
  int x = 0;
  const QImage img = Draw(QStringLiteral("WWWWWWWWWW"), &x, rect);
  // The returned x belongs to the last line, which holds the single W left over from 3 + 3 + 3 +
  // 1.
  EXPECT_EQ(x, 10 + w);
  int lines = 0;
  // Six strips are probed so that a fifth or sixth line would be counted too. Each is trimmed by
  // two pixels at top and bottom to keep out ink from the neighbouring line.
  for (int i = 0; i < 6; ++i)
    if (!Ink(img, QRect(0, 12 + i * line + 2, 400, line - 4)).isEmpty()) ++lines;
  EXPECT_EQ(lines, 4);
  EXPECT_TRUE(Ink(img, QRect(rect.right() + 1, 0, 400 - rect.right() - 1, 200)).isEmpty());

  // A wrap before a space drops the space.
  const int space = Advance(QStringLiteral(" "), StartFont());
  int x2 = 0;
  // Three W fit, but the space passes the edge by half its width and wraps. Were it kept, the
  // second line would end at 10 + space + 3 * w.
  Draw(QStringLiteral("WWW WWW"), &x2, QRect(10, 10, 3 * w + space / 2, 180));
  EXPECT_EQ(x2, 10 + 3 * w);

  // Lines reaching the bottom are measured, not drawn; centred text draws them.
  int x3 = 0;
  // The height leaves room for one line and four pixels. The second line of three W is not drawn
  // here, yet it still decides the returned x.
  const QRect low(10, 10, 3 * w + w / 2, line + 4);
  const QImage clipped = Draw(QStringLiteral("WWWWWW"), &x3, low);
  EXPECT_EQ(x3, 10 + 3 * w);
  EXPECT_FALSE(Ink(clipped, QRect(0, 0, 400, 12 + line)).isEmpty());
  EXPECT_TRUE(Ink(clipped, QRect(0, 14 + line, 400, 200 - 14 - line)).isEmpty());
  const QImage centred = Draw(QStringLiteral("WWWWWW"), nullptr, low, true);
  EXPECT_FALSE(Ink(centred, QRect(0, 14 + line, 400, 60)).isEmpty());
}

// After the break x counts from the left edge again, so only "d" is in it; the trailing newline
// adds no width.
TEST(DrawHtmlMarkup, LineBreakTagStartsANewLine) {
  int x = 0;
  Draw(QStringLiteral("abc<BR>d\n"), &x);
  EXPECT_EQ(x, 10 + Advance(QStringLiteral("d"), StartFont()));
}

// TColor holds red in its lowest byte, so "#102030" becomes 0x302010. Plain text that is no
// number, and empty text, give 0, while malformed hex and an unknown "cl" name throw
// EConvertError.
TEST(MarkupTextToColor, ReadsNamesHexAndIntegers) {
  struct TCase {
    const char* Text;
    TColor Expected;
  };
  const TCase cases[] = {
      {"clRed", 0x0000FF},  {"CLRED", 0x0000FF},  {"clblue", 0xFF0000}, {"#FF0000", 0x0000FF},
      {"#00ff00", 0x00FF00}, {"#0000FF", 0xFF0000}, {"#102030", 0x302010}, {"255", 255},
      {"abc", 0},           {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(MarkupTextToColor(QString::fromLatin1(c.Text)), c.Expected) << c.Text;
  for (const char* bad : {"#GG0000", "#12", "clNoSuchColour"})
    EXPECT_THROW(MarkupTextToColor(QString::fromLatin1(bad)), EConvertError) << bad;
  EXPECT_EQ(TColorToQColor(0x302010), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(QColorToTColor(QColor(0x10, 0x20, 0x30)), 0x302010);
}
