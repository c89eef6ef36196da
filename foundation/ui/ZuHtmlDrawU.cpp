/*
 * Lays out a small inline markup one character at a time, to draw it or to measure it. WalkMarkup
 * is the shared core: tags change a TMarkupState, widths come from a font cache, and characters of
 * equal state on one line are gathered into runs for a callback. DrawHtmlMarkup passes a callback
 * that paints, MarkupTextWidth one that does nothing, so both follow the same wrapping rules. The
 * cache is a plain static table without a lock, so these calls belong on one thread.
 */
#include "ZuHtmlDrawU.h"

#include "SysUtilsU.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <array>
#include <memory>
#include <utility>

QColor TColorToQColor(TColor aColor) {
  if (aColor == clNone) return QColor(Qt::transparent);
  // The lowest byte is red and the highest blue, the reverse of the usual RRGGBB: 0xF0CAA6 gives
  // red A6, green CA, blue F0.
  return QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF);
}

TColor QColorToTColor(const QColor& aColor) {
  if (aColor.alpha() == 0) return clNone;
  return TColor(aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16));
}

namespace {

// The colour names of the class library, with their values.
const std::pair<const char*, TColor> kColorNames[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},     {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},     {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},        {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},     {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},  {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},    {"clNone", clNone},       {"clDefault", clDefault},
};

int HexPair(const QString& aText, int aPos) {
  bool ok = false;
  const QString pair = aText.mid(aPos, 2);
  // mid() returns fewer characters at the end of the text, so "#12345" fails on its last pair,
  // "5".
  const int v = pair.size() == 2 ? pair.toInt(&ok, 16) : 0;
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(aText));
  return v;
}

// QFont reports -1 for the unit its size was not set in, so at most one of the two is positive.
struct TSavedSize {
  int Points = -1;
  int Pixels = -1;
};

TSavedSize SizeOf(const QFont& aFont) { return {aFont.pointSize(), aFont.pixelSize()}; }

void SetSize(QFont& aFont, const TSavedSize& aSize) {
  if (aSize.Points > 0)
    aFont.setPointSize(aSize.Points);
  else if (aSize.Pixels > 0)
    aFont.setPixelSize(aSize.Pixels);
}

// The value after "NAME=" when aTag is exactly that form; false otherwise
// (or when nothing follows the "=").
bool TagValue(const QString& aTag, const QString& aName, QString& aValue) {
  // The length test comes before at(), which needs a valid index. "FONT SIZE=12" with the name
  // "FONT SIZE" gives "12".
  if (!aTag.startsWith(aName) || aTag.size() <= aName.size() || aTag.at(aName.size()) != QLatin1Char('='))
    return false;
  aValue = aTag.mid(aName.size() + 1);
  return !aValue.isEmpty();
}

// Measures of one font, kept across calls: trees draw the same few fonts in
// every row. The font kept is the first one seen, whose resolved glyph engine
// later copies share.
struct TFontInfo {
  explicit TFontInfo(const QFont& aFont) : Font(aFont), Metrics(aFont) {
    Ascent = Metrics.ascent();
    Height = Metrics.height();
    Advances.fill(-1);
  }
  int Advance(QChar c) {
    // Only the first 128 codes have a slot, where -1 means not measured yet; other characters are
    // measured on each call.
    if (c.unicode() >= Advances.size()) return Metrics.horizontalAdvance(c);
    int& a = Advances[c.unicode()];
    if (a < 0) a = Metrics.horizontalAdvance(c);
    return a;
  }
  QFont Font;
  QFontMetrics Metrics;
  int Ascent = 0;
  int Height = 0;
  std::array<int, 128> Advances;
};

TFontInfo& FontInfo(const QFont& aFont) {
  static QHash<QFont, std::shared_ptr<TFontInfo>> cache;
  auto it = cache.constFind(aFont);
  if (it != cache.constEnd()) return *it.value();
  // Clearing frees the stored measures, so a returned reference is good only until a later call
  // misses the cache. WalkMarkup fetches its pointer again after each tag.
  if (cache.size() > 256) cache.clear();
  auto info = std::make_shared<TFontInfo>(aFont);
  cache.insert(aFont, info);
  return *info;
}

// What the text has set so far: the font, the font colour and the brush
// colour, and what the closing tags restore.
struct TMarkupState {
  // Font size, family and both colours each have one saved value, not a stack. It starts as the
  // initial value, so a closing tag without an opening one restores the starting look.
  QFont Font;
  QColor FontColor;
  QColor BrushColor;
  QColor SavedFontColor;
  QString SavedFontName;
  TSavedSize SavedSize;
  QColor SavedBrushColor;

  TMarkupState(const QFont& aFont, const QColor& aFontColor, const QColor& aBrushColor)
      : Font(aFont), FontColor(aFontColor), BrushColor(aBrushColor), SavedFontColor(aFontColor),
        SavedFontName(aFont.family()), SavedSize(SizeOf(aFont)), SavedBrushColor(aBrushColor) {}

  // Applies one upper-cased tag; true when it ends the current line.
  bool Apply(const QString& tag) {
    QString value;
    if (tag == QLatin1String("B")) Font.setBold(true);
    else if (tag == QLatin1String("I")) Font.setItalic(true);
    else if (tag == QLatin1String("U")) Font.setUnderline(true);
    else if (tag == QLatin1String("S")) Font.setStrikeOut(true);
    else if (tag == QLatin1String("/B")) Font.setBold(false);
    else if (tag == QLatin1String("/I")) Font.setItalic(false);
    else if (tag == QLatin1String("/U")) Font.setUnderline(false);
    else if (tag == QLatin1String("/S")) Font.setStrikeOut(false);
    else if (tag == QLatin1String("BR")) return true;
    else if (TagValue(tag, QStringLiteral("FONT SIZE"), value)) {
      SavedSize = SizeOf(Font);
      bool ok = false;
      const int size = value.toInt(&ok);
      if (ok && size > 0) Font.setPointSize(size);
    } else if (TagValue(tag, QStringLiteral("FONT FAMILY"), value)) {
      SavedFontName = Font.family();
      Font.setFamily(value);
    } else if (TagValue(tag, QStringLiteral("FONT COLOR"), value)) {
      SavedFontColor = FontColor;
      ReadColour(value, FontColor);
    } else if (TagValue(tag, QStringLiteral("COLOUR"), value)) {
      SavedBrushColor = BrushColor;
      ReadColour(value, BrushColor);
    } else if (tag == QLatin1String("/FONT SIZE")) SetSize(Font, SavedSize);
    else if (tag == QLatin1String("/FONT FAMILY")) Font.setFamily(SavedFontName);
    else if (tag == QLatin1String("/FONT COLOR")) FontColor = SavedFontColor;
    else if (tag == QLatin1String("/COLOUR")) BrushColor = SavedBrushColor;
    return false;
  }

  static void ReadColour(const QString& aValue, QColor& aColour) {
    try {
      aColour = TColorToQColor(MarkupTextToColor(aValue));
    } catch (const EConvertError&) {
      // a colour that does not read leaves the colour as it was
    }
  }
};

// Walks the text as the drawer lays it out and hands each run of characters
// that is drawn (one line, one state) to aDrawRun(text, x, y, state).
// Returns the x reached after the last character.
template <class DrawRun>
int WalkMarkup(const QRect& ARect, TMarkupState& st, const QString& AText, bool aCenterVertically,
               DrawRun&& aDrawRun) {
  TFontInfo* fi = &FontInfo(st.Font);
  const int lineHeight = fi->Height;  // "Ag": one line of the starting font
  const int left = ARect.left();
  const int right = ARect.left() + ARect.width();
  const int bottom = ARect.top() + ARect.height();
  int x = left;
  // A rectangle with top 10 and height 30 and a line of 16 starts at 17 when centred, else at 12.
  int y = aCenterVertically ? ARect.top() + (ARect.height() - lineHeight) / 2 : ARect.top() + 2;
  QString run;
  int runX = 0, runY = 0;
  auto flush = [&] {
    if (!run.isEmpty()) aDrawRun(run, runX, runY, st);
    run.clear();
  };
  const int n = int(AText.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = AText.at(i);
    if (c == QLatin1Char('<')) {
      if (i == n - 1) break;
      int end = AText.indexOf(QLatin1Char('>'), i + 1);
      // A tag that is never closed takes in the rest of the text and ends the walk.
      if (end < 0) end = n;
      // The gathered run belongs to the state before the tag, so it is handed out before Apply
      // changes it.
      flush();
      if (st.Apply(AText.mid(i + 1, end - i - 1).toUpper())) {
        x = left;
        y += lineHeight;
      }
      fi = &FontInfo(st.Font);
      st.Font = fi->Font;
      i = end;
      continue;
    }
    // Line feeds and tabs are dropped as well, so BR and the right edge are what breaks lines.
    if (c.unicode() < 32) continue;
    QString ch(c);
    // A surrogate pair is one character: both halves are measured and drawn together.
    if (c.isHighSurrogate() && i + 1 < n && AText.at(i + 1).isLowSurrogate()) ch += AText.at(++i);
    const int w = ch.size() == 1 ? fi->Advance(c) : fi->Metrics.horizontalAdvance(ch);
    // Wrapping falls between characters, not words: with right at 100, x at 95 and a width of 8,
    // the character moves to the next line.
    if (x + w > right) {
      flush();
      x = left;
      y += lineHeight;
    }
    // Spaces at the start of a line take no width, the first line included.
    if (x == left && c == QLatin1Char(' ')) continue;
    // Uncentred text draws only lines ending above the bottom: with top 0, height 40 and lines of
    // 16, y is 2 and 18, and the third line at 34 is left out. x still advances, so the result
    // covers undrawn text.
    if (aCenterVertically || y + lineHeight < bottom) {
      if (run.isEmpty()) {
        runX = x;
        runY = y;
      }
      run += ch;
    } else {
      flush();
    }
    x += w;
  }
  flush();
  return x;
}

}  // namespace

TColor MarkupTextToColor(const QString& aText) {
  if (aText.size() >= 2 && aText.left(2).compare(QLatin1String("cl"), Qt::CaseInsensitive) == 0) {
    for (const auto& [name, value] : kColorNames)
      if (aText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
    throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(aText));
  }
  // The first pair goes to the lowest byte: "#FF8000" gives 0x0080FF.
  if (aText.startsWith(QLatin1Char('#')))
    return TColor(HexPair(aText, 1) | (HexPair(aText, 3) << 8) | (HexPair(aText, 5) << 16));
  return StrToIntDef(aText, 0);
}

int MarkupTextWidth(const QFont& aFont, const QString& AText) {
  // The walk gets a width of 1 << 24, so ordinary text does not wrap. x restarts at 0 after each
  // BR, so the result is the width of the last line, not the widest.
  TMarkupState st(aFont, Qt::black, Qt::white);
  // A rectangle without height: every character is measured, none drawn.
  return WalkMarkup(QRect(0, 0, 1 << 24, 0), st, AText, false, [](const QString&, int, int, const TMarkupState&) {});
}

int DrawHtmlMarkup(const QRect& ARect, QPainter& ACanvas, const QString& AText, bool aCenterVertically) {
  TMarkupState st(ACanvas.font(), ACanvas.pen().color(), ACanvas.brush().color());
  bool drawn = false;
  const int x = WalkMarkup(ARect, st, AText, aCenterVertically,
                           [&](const QString& run, int rx, int ry, const TMarkupState& s) {
                             if (!drawn) {
                               // Text lies on the background as it is (a clear brush).
                               ACanvas.setBrush(Qt::NoBrush);
                               drawn = true;
                             }
                             ACanvas.setFont(s.Font);
                             ACanvas.setPen(s.FontColor);
                             // drawText takes the baseline, so the ascent is added to the top of
                             // the line.
                             ACanvas.drawText(QPoint(rx, ry + FontInfo(s.Font).Ascent), run);
                           });
  // The painter keeps the state the text ended with, so a second call carries on from an unclosed
  // tag; a caller that needs the old font, pen and brush must save them.
  ACanvas.setFont(st.Font);
  ACanvas.setPen(st.FontColor);
  // Once text was drawn the brush has no style, so only its colour is carried here.
  QBrush b = ACanvas.brush();
  b.setColor(st.BrushColor);
  ACanvas.setBrush(b);
  return x;
}
