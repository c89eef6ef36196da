/*
 * Loads the add-in's shared picture strips and derives other things from them: the default
 * statuses and labels of a new project, and plain images for callers that cannot use icons. The
 * lists are built in the constructor's initialiser list and not changed here afterwards, so the
 * getters just read them. dmImages() gives null outside the object's lifetime, which callers have
 * to check.
 */
#include "ImagesModuleU.h"

#include "QnUserDataU.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

TdmImages* gInstance = nullptr;

// Built on the first call, so the names do not depend on the order in which static objects are
// initialised.
const QStringList& Flag24Names() {
  static const QStringList names = {
      QStringLiteral("Flag NA - 24"),    QStringLiteral("Flag Red - 24"),    QStringLiteral("Flag Green - 24"),
      QStringLiteral("Flag Blue - 24"),  QStringLiteral("Flag Black - 24"),  QStringLiteral("Flag White - 24"),
      QStringLiteral("Flag Purple - 24"), QStringLiteral("Flag Orange - 24"), QStringLiteral("Flag Yellow - 24")};
  return names;
}

const QStringList& Label24Names() {
  static const QStringList names = {
      QStringLiteral("Label NA - 24"),    QStringLiteral("Label Red - 24"),    QStringLiteral("Label Green - 24"),
      QStringLiteral("Label Blue - 24"),  QStringLiteral("Label Black - 24"),  QStringLiteral("Label White - 24"),
      QStringLiteral("Label Purple - 24"), QStringLiteral("Label Orange - 24"), QStringLiteral("Label Yellow - 24")};
  return names;
}

// The icon drawn over a ground of aGround, then (when asked) every pixel of
// the transparent colour cleared.
QImage IconBitmap(const TImageList& aList, int aIndex, std::optional<QColor> aTransparent) {
  if (aIndex < 0 || aIndex >= aList.Count()) return {};
  QImage img(aList.Size(), QImage::Format_ARGB32);
  const QColor ground = aTransparent ? *aTransparent : QGuiApplication::palette().color(QPalette::Window);
  // Rebuilding the colour from its three parts drops any alpha, so the ground is opaque and the
  // icon's soft edges blend into it.
  img.fill(QColor(ground.red(), ground.green(), ground.blue()));
  {
    // The inner block ends the painter before the pixels are edited directly or the image is
    // returned.
    QPainter p(&img);
    p.drawPixmap(0, 0, aList.Pixmap(aIndex));
  }
  if (aTransparent) {
    const QRgb key = aTransparent->rgb();
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      // Alpha is masked out of the comparison. Icon pixels of exactly the key colour are cleared
      // too, while blended edges stay: half-covering black over a (255, 0, 255) ground gives about
      // (127, 0, 127), which does not match.
      for (int x = 0; x < img.width(); ++x)
        if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF)) line[x] = 0;
    }
  }
  return img;
}

}  // namespace

TdmImages::TdmImages()
    : lstCommon(QStringLiteral("lstCommon"), {16, 16}),
      lstCommon24(QStringLiteral("lstCommon24"), {24, 24}),
      lstProjectTree(QStringLiteral("lstProjectTree"), {16, 16}),
      lstStatus(QStringLiteral("lstStatus"), {16, 16}, QnDefaultDocStatusNames()),
      lstLabels(QStringLiteral("lstLabels"), {16, 16}, QnDefaultDocLabelNames()),
      lstStatus24(QStringLiteral("lstStatus24"), {24, 24}, Flag24Names()),
      lstLabels24(QStringLiteral("lstLabels24"), {24, 24}, Label24Names()),
      lst10px(QStringLiteral("lst10px"), {24, 24},
              {QStringLiteral("angle-double-down"), QStringLiteral("angle-double-up"), QStringLiteral("close")}),
      lstArrows(QStringLiteral("lstArrows"), {156, 156}),
      pngUpArrow(QStringLiteral("pngUpArrow"), {73, 144}),
      ImgLst64(QStringLiteral("ImgLst64"), {64, 64}),
      ImgLst48(QStringLiteral("ImgLst48"), {48, 48}) {
  // Set in the body, when all lists are complete, so dmImages() never hands out a half-built
  // object.
  gInstance = this;
}

TdmImages::~TdmImages() {
  if (gInstance == this) gInstance = nullptr;
}

void TdmImages::GetDefaultDocStatusList(TQnDocStatusList& aList) const {
  // The picture index doubles as the id, so the order of the pictures decides the ids. A strip
  // with more pictures than names would add statuses with empty names.
  for (int i = 0; i < lstStatus.Count(); ++i) aList.Add(new TQnDocStatus(i, lstStatus.ItemName(i)));
}

void TdmImages::GetDefaultDocLabelList(TQnDocLabelList& aList) const {
  for (int i = 0; i < lstLabels.Count(); ++i) aList.Add(new TQnDocLabel(i, lstLabels.ItemName(i)));
}

QString TdmImages::GetAllLabelNames() const { return lstLabels.ItemNames().join(QLatin1Char('\n')); }

const TImageList& TdmImages::GetStatus_ImageList(int /*aScreenWidth*/) const { return lstStatus24; }

const TImageList& TdmImages::GetLabels_ImageList(int /*aScreenWidth*/) const { return lstLabels24; }

QImage TdmImages::GetCommonIconBmp16(int aIndex, std::optional<QColor> aTransparentColor) const {
  return IconBitmap(lstCommon, aIndex, aTransparentColor);
}

QImage TdmImages::GetCommonIconBmp24(int aIndex, std::optional<QColor> aTransparentColor) const {
  return IconBitmap(lstCommon24, aIndex, aTransparentColor);
}

// Index 1 is "angle-double-up" and index 0 "angle-double-down"; reordering the names or the strip
// of lst10px would swap or break the two glyphs.
QImage TdmImages::GetFlipPanelBtnGlyph_Expand() const { return lst10px.Pixmap(1).toImage(); }

QImage TdmImages::GetFlipPanelBtnGlyph_Collapse() const { return lst10px.Pixmap(0).toImage(); }

TdmImages* dmImages() { return gInstance; }
