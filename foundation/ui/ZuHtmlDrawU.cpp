#include "ZuHtmlDrawU.h"

#include "SysUtilsU.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <utility>

QColor TColorToQColor(TColor aColor) {
  if (aColor == clNone) return QColor(Qt::transparent);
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
  const int v = pair.size() == 2 ? pair.toInt(&ok, 16) : 0;
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(aText));
  return v;
}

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
  if (!aTag.startsWith(aName) || aTag.size() <= aName.size() || aTag.at(aName.size()) != QLatin1Char('='))
    return false;
  aValue = aTag.mid(aName.size() + 1);
  return !aValue.isEmpty();
}

void SetBrushColor(QPainter& aCanvas, const QColor& aColor) {
  QBrush b = aCanvas.brush();
  b.setColor(aColor);
  aCanvas.setBrush(b);
}

}  // namespace

TColor MarkupTextToColor(const QString& aText) {
  if (aText.size() >= 2 && aText.left(2).compare(QLatin1String("cl"), Qt::CaseInsensitive) == 0) {
    for (const auto& [name, value] : kColorNames)
      if (aText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return value;
    throw EConvertError(QStringLiteral("'%1' is not a valid colour value").arg(aText));
  }
  if (aText.startsWith(QLatin1Char('#')))
    return TColor(HexPair(aText, 1) | (HexPair(aText, 3) << 8) | (HexPair(aText, 5) << 16));
  return StrToIntDef(aText, 0);
}

int MarkupTextWidth(const QFont& aFont, const QString& AText) {
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&scratch);
  p.setFont(aFont);
  // A rectangle without height: every character is measured, none drawn.
  return DrawHtmlMarkup(QRect(0, 0, 1 << 24, 0), p, AText, false);
}

int DrawHtmlMarkup(const QRect& ARect, QPainter& ACanvas, const QString& AText, bool aCenterVertically) {
  QColor savedFontColor = ACanvas.pen().color();
  QString savedFontName = ACanvas.font().family();
  TSavedSize savedSize = SizeOf(ACanvas.font());
  QColor savedBrushColor = ACanvas.brush().color();
  const int lineHeight = QFontMetrics(ACanvas.font()).height();  // "Ag": one line of the starting font

  int x = ARect.left();
  const int rectBottom = ARect.top() + ARect.height();
  int y = aCenterVertically ? ARect.top() + (ARect.height() - lineHeight) / 2 : ARect.top() + 2;

  auto applyTag = [&](const QString& tag) {
    QFont f = ACanvas.font();
    QString value;
    if (tag == QLatin1String("B")) f.setBold(true);
    else if (tag == QLatin1String("I")) f.setItalic(true);
    else if (tag == QLatin1String("U")) f.setUnderline(true);
    else if (tag == QLatin1String("S")) f.setStrikeOut(true);
    else if (tag == QLatin1String("/B")) f.setBold(false);
    else if (tag == QLatin1String("/I")) f.setItalic(false);
    else if (tag == QLatin1String("/U")) f.setUnderline(false);
    else if (tag == QLatin1String("/S")) f.setStrikeOut(false);
    else if (tag == QLatin1String("BR")) {
      x = ARect.left();
      y += lineHeight;
    } else if (TagValue(tag, QStringLiteral("FONT SIZE"), value)) {
      savedSize = SizeOf(f);
      bool ok = false;
      const int size = value.toInt(&ok);
      if (ok && size > 0) f.setPointSize(size);
    } else if (TagValue(tag, QStringLiteral("FONT FAMILY"), value)) {
      savedFontName = f.family();
      f.setFamily(value);
    } else if (TagValue(tag, QStringLiteral("FONT COLOR"), value)) {
      savedFontColor = ACanvas.pen().color();
      try {
        ACanvas.setPen(TColorToQColor(MarkupTextToColor(value)));
      } catch (const EConvertError&) {
        // a colour that does not read leaves the colour as it was
      }
    } else if (TagValue(tag, QStringLiteral("COLOUR"), value)) {
      savedBrushColor = ACanvas.brush().color();
      try {
        SetBrushColor(ACanvas, TColorToQColor(MarkupTextToColor(value)));
      } catch (const EConvertError&) {
      }
    } else if (tag == QLatin1String("/FONT SIZE")) SetSize(f, savedSize);
    else if (tag == QLatin1String("/FONT FAMILY")) f.setFamily(savedFontName);
    else if (tag == QLatin1String("/FONT COLOR")) ACanvas.setPen(savedFontColor);
    else if (tag == QLatin1String("/COLOUR")) SetBrushColor(ACanvas, savedBrushColor);
    ACanvas.setFont(f);
  };

  const int n = int(AText.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = AText.at(i);
    if (c == QLatin1Char('<')) {
      if (i == n - 1) break;
      int end = AText.indexOf(QLatin1Char('>'), i + 1);
      if (end < 0) end = n;
      applyTag(AText.mid(i + 1, end - i - 1).toUpper());
      i = end;
      continue;
    }
    if (c.unicode() < 32) continue;
    QString ch(c);
    if (c.isHighSurrogate() && i + 1 < n && AText.at(i + 1).isLowSurrogate()) ch += AText.at(++i);
    const QFontMetrics fm(ACanvas.font());
    const int w = fm.horizontalAdvance(ch);
    if (x + w > ARect.left() + ARect.width()) {
      x = ARect.left();
      y += lineHeight;
    }
    if (x == ARect.left() && c == QLatin1Char(' ')) continue;
    if (aCenterVertically || y + lineHeight < rectBottom) {
      QBrush b = ACanvas.brush();
      b.setStyle(Qt::NoBrush);
      ACanvas.setBrush(b);
      ACanvas.drawText(QPoint(x, y + fm.ascent()), ch);
    }
    x += w;
  }
  return x;
}
