// Draws the corkboard's pictures: four card papers as nine-patch PNGs and
// the folder and unknown-file icons. Run it with the folder to write into
// (this folder) after changing a picture; the PNGs it writes are kept in
// the repository and compiled into the corkboard library.
//
// A paper is 260 x 190 pixels inside a 1-pixel nine-patch frame. Its
// shadow takes the left 8, the right 3 and the bottom 9 pixels, which the
// card geometry leaves out of the card's writable area.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int PaperW = 260, PaperH = 190;
constexpr int ShadowLeft = 8, ShadowRight = 3, ShadowBottom = 9;

QImage DrawPaper(QColor aPaper) {
  QImage img(PaperW + 2, PaperH + 2, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const int left = ShadowLeft, right = PaperW - ShadowRight, bottom = PaperH - ShadowBottom;
  // The shadow: darkest at the paper's edge, fading outwards.
  for (int y = 0; y < PaperH; ++y) {
    for (int x = 0; x < PaperW; ++x) {
      if (x >= left && x < right && y < bottom) continue;
      double t = 0;
      if (x < left) t = std::max(t, double(left - x) / ShadowLeft);
      if (x >= right) t = std::max(t, double(x - right + 1) / ShadowRight);
      if (y >= bottom) t = std::max(t, double(y - bottom + 1) / ShadowBottom);
      const int alpha = int(std::lround(110 * std::pow(1.0 - std::min(t, 1.0), 2)));
      img.setPixel(x + 1, y + 1, qRgba(40, 30, 20, alpha));
    }
  }
  QPainter p(&img);
  const QRect paper(left + 1, 1, right - left, bottom);
  QLinearGradient g(paper.topLeft(), paper.bottomLeft());
  g.setColorAt(0, aPaper.lighter(104));
  g.setColorAt(1, aPaper.darker(103));
  p.fillRect(paper, g);
  p.setPen(aPaper.darker(118));
  p.drawRect(paper.adjusted(0, 0, -1, -1));
  p.end();
  // The nine-patch markers: the middle of the paper stretches both ways.
  for (int x = left + 20; x < right - 20; ++x) img.setPixel(x + 1, 0, qRgba(0, 0, 0, 255));
  for (int y = 30; y < bottom - 30; ++y) img.setPixel(0, y + 1, qRgba(0, 0, 0, 255));
  return img;
}

// A 96 x 96 icon on a clear ground, drawn antialiased by aDraw.
QImage DrawIcon(const std::function<void(QPainter&)>& aDraw) {
  QImage img(96, 96, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  aDraw(p);
  return img;
}

QPainterPath Polygon(std::initializer_list<QPointF> aPoints) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(aPoints)));
  path.closeSubpath();
  return path;
}

void DrawFolder(QPainter& p) {
  p.setPen(QPen(QColor(150, 105, 30), 2));
  p.setBrush(QColor(226, 170, 60));
  p.drawPath(Polygon({{8, 22}, {36, 22}, {44, 30}, {88, 30}, {88, 80}, {8, 80}}));
  QLinearGradient front(0, 38, 0, 82);
  front.setColorAt(0, QColor(252, 212, 110));
  front.setColorAt(1, QColor(238, 182, 70));
  p.setBrush(front);
  p.drawRoundedRect(QRectF(8, 38, 80, 42), 3, 3);
}

void DrawUnknownFile(QPainter& p) {
  p.setPen(QPen(QColor(110, 110, 120), 2));
  p.setBrush(QColor(250, 250, 252));
  p.drawPath(Polygon({{20, 8}, {60, 8}, {78, 26}, {78, 88}, {20, 88}}));
  p.setBrush(QColor(215, 215, 225));
  p.drawPath(Polygon({{60, 8}, {60, 26}, {78, 26}}));
  p.setPen(QPen(QColor(170, 170, 185), 3, Qt::SolidLine, Qt::RoundCap));
  for (int y = 40; y <= 76; y += 9) p.drawLine(30, y, y == 76 ? 52 : 68, y);
}

bool Save(const QImage& aImg, const QDir& aDir, const QString& aName) {
  const QString path = aDir.filePath(aName + QStringLiteral(".png"));
  if (aImg.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  bool ok = Save(DrawPaper(QColor(255, 226, 232)), dir, QStringLiteral("LIGHT_PINK_CARD_BG"));
  ok = Save(DrawPaper(QColor(224, 244, 218)), dir, QStringLiteral("LIGHT_GREEN_CARD_BG")) && ok;
  ok = Save(DrawPaper(QColor(220, 234, 252)), dir, QStringLiteral("LIGHT_BLUE_CARD_BG")) && ok;
  ok = Save(DrawPaper(QColor(255, 247, 204)), dir, QStringLiteral("LIGHT_YELLOW_CARD_BG")) && ok;
  ok = Save(DrawIcon(DrawFolder), dir, QStringLiteral("ICON_FOLDER_96")) && ok;
  ok = Save(DrawIcon(DrawUnknownFile), dir, QStringLiteral("ICON_UnknownFileType_96")) && ok;
  return ok ? 0 : 1;
}
