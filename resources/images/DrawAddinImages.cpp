// Draws the add-in's shared image lists as PNG strips: one file per list,
// its pictures side by side in index order, each the list's width. Run it
// with the folder to write into (this folder) after changing a picture; the
// PNGs it writes are kept in the repository and compiled into the add-in
// library, which cuts them into icons (addin/ImageListU).
//
// Only the indexes carry meaning (the ribbon, the outline tree and the tag
// editor name them); the pictures themselves are ours.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace {

using TDraw = std::function<void(QPainter&, int aIndex, double aSize)>;

// A strip of aCount pictures of aW x aH pixels on a clear ground; aDraw
// paints one picture into a aW x aH box at the origin.
QImage Strip(int aCount, int aW, int aH, const TDraw& aDraw) {
  QImage img(aCount * aW, aH, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < aCount; ++i) {
    p.save();
    p.translate(i * aW, 0);
    p.setClipRect(0, 0, aW, aH);
    aDraw(p, i, double(std::min(aW, aH)));
    p.restore();
  }
  return img;
}

QColor Hue(int aIndex, int aOf, int aSat = 170, int aVal = 210) {
  return QColor::fromHsv((aIndex * 360 / std::max(aOf, 1)) % 360, aSat, aVal);
}

void Folder(QPainter& p, double s, QColor c) {
  QPainterPath path;
  path.moveTo(s * .08, s * .25);
  path.lineTo(s * .40, s * .25);
  path.lineTo(s * .48, s * .35);
  path.lineTo(s * .92, s * .35);
  path.lineTo(s * .92, s * .85);
  path.lineTo(s * .08, s * .85);
  path.closeSubpath();
  p.setPen(QPen(c.darker(150), s / 16));
  p.setBrush(c);
  p.drawPath(path);
}

void Page(QPainter& p, double s, QColor c) {
  QPolygonF page({{s * .2, s * .08}, {s * .62, s * .08}, {s * .82, s * .28}, {s * .82, s * .92}, {s * .2, s * .92}});
  p.setPen(QPen(c.darker(160), s / 16));
  p.setBrush(QColor(250, 250, 250));
  p.drawPolygon(page);
  p.setPen(QPen(c, s / 14));
  for (double y = .42; y < .85; y += .14) p.drawLine(QPointF(s * .32, s * y), QPointF(s * .7, s * y));
}

void Cross(QPainter& p, double s, QColor c) {
  p.setPen(QPen(c, s / 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * .25, s * .25), QPointF(s * .75, s * .75));
  p.drawLine(QPointF(s * .75, s * .25), QPointF(s * .25, s * .75));
}

void Letter(QPainter& p, double s, QColor c, const QString& aText) {
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(int(s * .62));
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, aText);
}

// A plain badge: a rounded square in the index's hue with a light mark.
void Badge(QPainter& p, int i, double s, int aOf) {
  const QColor c = Hue(i, aOf);
  p.setPen(QPen(c.darker(140), s / 16));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(s * .12, s * .12, s * .76, s * .76), s * .18, s * .18);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  const double r = s * (.1 + .04 * (i % 4));
  p.drawEllipse(QPointF(s / 2, s / 2), r, r);
}

void Dot(QPainter& p, double s, QColor c) {
  p.setPen(QPen(c.darker(150), s / 14));
  p.setBrush(c);
  p.drawEllipse(QPointF(s / 2, s / 2), s * .34, s * .34);
}

void Flag(QPainter& p, double s, QColor c, bool aOutlineOnly) {
  p.setPen(QPen(QColor(90, 90, 90), s / 14, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * .22, s * .1), QPointF(s * .22, s * .92));
  QPolygonF flag({{s * .24, s * .12}, {s * .84, s * .24}, {s * .24, s * .56}});
  p.setPen(QPen(aOutlineOnly ? QColor(120, 120, 120) : c.darker(140), s / 18));
  p.setBrush(aOutlineOnly ? QBrush(Qt::NoBrush) : QBrush(c));
  p.drawPolygon(flag);
}

void Tag(QPainter& p, double s, QColor c, bool aOutlineOnly) {
  QPolygonF tag({{s * .1, s * .3}, {s * .62, s * .3}, {s * .9, s * .5}, {s * .62, s * .7}, {s * .1, s * .7}});
  p.setPen(QPen(aOutlineOnly ? QColor(120, 120, 120) : c.darker(140), s / 16));
  p.setBrush(aOutlineOnly ? QBrush(Qt::NoBrush) : QBrush(c));
  p.drawPolygon(tag);
}

void Chevrons(QPainter& p, double s, bool aDown) {
  p.setPen(QPen(QColor(70, 70, 70), s / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (double y0 : {.25, .5}) {
    const double y = aDown ? y0 : 1 - y0;
    const double tip = aDown ? y + .2 : y - .2;
    p.drawPolyline(QPolygonF({{s * .28, s * y}, {s * .5, s * tip}, {s * .72, s * y}}));
  }
}

void Arrow(QPainter& p, double w, double h, double aAngle, QColor c) {
  p.save();
  p.translate(w / 2, h / 2);
  p.rotate(aAngle);
  const double l = std::min(w, h) * .8 / 2, t = std::min(w, h) * .12;
  QPolygonF arrow({{-t, l}, {-t, -l * .3}, {-t * 2.5, -l * .3}, {0, -l}, {t * 2.5, -l * .3}, {t, -l * .3}, {t, l}});
  p.setPen(QPen(c.darker(140), 2));
  p.setBrush(c);
  p.drawPolygon(arrow);
  p.restore();
}

const QList<QColor>& FlagColours() {
  static const QList<QColor> colours = {QColor(200, 200, 200), QColor(220, 40, 40),   QColor(40, 170, 60),
                                        QColor(40, 90, 210),   QColor(30, 30, 30),    QColor(255, 255, 255),
                                        QColor(140, 60, 190),  QColor(245, 140, 30),  QColor(240, 210, 30)};
  return colours;
}

bool Save(const QImage& aImage, const QDir& aDir, const char* aName) {
  const QString file = aDir.filePath(QString::fromLatin1(aName) + QStringLiteral(".png"));
  if (aImage.save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = true;

  // The common icons: badges, with the pictures whose index others name.
  ok &= Save(Strip(66, 16, 16, [](QPainter& p, int i, double s) {
               if (i == 32) return Cross(p, s, QColor(200, 30, 30));  // the tag editor's delete mark
               if (i == 52) return Page(p, s, QColor(70, 120, 200));  // start page tab
               if (i == 56) return Folder(p, s, QColor(120, 170, 230));  // file explorer tab
               if (i == 57) return Folder(p, s, QColor(240, 200, 90));  // user folder
               if (i == 59) return Tag(p, s, QColor(190, 140, 80), false);  // corkboard tab
               Badge(p, i, s, 66);
             }),
             out, "lstCommon");
  // The ribbon and toolbar icons.
  ok &= Save(Strip(24, 24, 24, [](QPainter& p, int i, double s) {
               switch (i) {
                 case 2: return Folder(p, s, QColor(240, 200, 90));          // open project
                 case 3: Page(p, s, QColor(70, 150, 80));                    // new project
                   return Letter(p, s, QColor(40, 140, 60), QStringLiteral("+"));
                 case 4: Dot(p, s, QColor(60, 120, 210));                    // about
                   return Letter(p, s, Qt::white, QStringLiteral("i"));
                 case 5: return Page(p, s, QColor(150, 90, 40));             // the manual
                 case 11: return Cross(p, s, QColor(190, 40, 40));           // close project
                 case 15: return Letter(p, s, QColor(60, 60, 60), QStringLiteral("A"));  // font scale
                 case 21: Dot(p, s, QColor(60, 170, 90));                    // check for updates
                   return Letter(p, s, Qt::white, QStringLiteral("\u2191"));
                 default: return Badge(p, i, s, 24);
               }
             }),
             out, "lstCommon24");
  // The outline tree's document types.
  ok &= Save(Strip(10, 16, 16, [](QPainter& p, int i, double s) {
               switch (i) {
                 case 0: return Folder(p, s, QColor(90, 150, 230));   // Drafts
                 case 1: return Folder(p, s, QColor(90, 190, 110));   // Research
                 case 2: return Folder(p, s, QColor(240, 200, 90));   // Notes
                 case 3: return Cross(p, s, QColor(120, 120, 120));   // Trash
                 case 5: return Page(p, s, QColor(150, 90, 180));     // compile output
                 case 6: return Folder(p, s, QColor(230, 130, 60));   // Inbox
                 case 9: Page(p, s, QColor(40, 90, 180));             // Word document
                   return Letter(p, s, QColor(40, 90, 180), QStringLiteral("W"));
                 default: return Page(p, s, QColor(120, 120, 120));
               }
             }),
             out, "lstProjectTree");
  ok &= Save(Strip(10, 16, 16, [](QPainter& p, int i, double s) {
               if (i == 0) return Dot(p, s, QColor(210, 210, 210));
               Dot(p, s, Hue(i - 1, 9));
             }),
             out, "lstStatus");
  ok &= Save(Strip(9, 16, 16, [](QPainter& p, int i, double s) { Tag(p, s, Hue(i, 9), i == 0); }), out, "lstLabels");
  ok &= Save(Strip(9, 24, 24, [](QPainter& p, int i, double s) { Flag(p, s, FlagColours()[i], i == 0); }), out,
             "lstStatus24");
  ok &= Save(Strip(9, 24, 24, [](QPainter& p, int i, double s) { Tag(p, s, FlagColours()[i], i == 0); }), out,
             "lstLabels24");
  ok &= Save(Strip(3, 24, 24, [](QPainter& p, int i, double s) {
               if (i == 2) return Cross(p, s, QColor(70, 70, 70));
               Chevrons(p, s, i == 0);
             }),
             out, "lst10px");
  // The start page's and hints' large pictures.
  ok &= Save(Strip(2, 156, 156, [](QPainter& p, int i, double) { Arrow(p, 156, 156, i == 0 ? -90 : 90, QColor(90, 150, 230)); }),
             out, "lstArrows");
  ok &= Save(Strip(1, 73, 144, [](QPainter& p, int, double) { Arrow(p, 73, 144, 0, QColor(90, 150, 230)); }), out,
             "pngUpArrow");
  ok &= Save(Strip(4, 64, 64, [](QPainter& p, int i, double s) {
               if (i == 0) return Folder(p, s, QColor(240, 200, 90));
               if (i == 1) return Page(p, s, QColor(40, 90, 180));
               Badge(p, i, s, 4);
             }),
             out, "ImgLst64");
  ok &= Save(Strip(4, 48, 48, [](QPainter& p, int i, double s) {
               if (i == 0) return Folder(p, s, QColor(240, 200, 90));
               if (i == 1) return Page(p, s, QColor(40, 90, 180));
               Badge(p, i, s, 4);
             }),
             out, "ImgLst48");
  return ok ? 0 : 1;
}
