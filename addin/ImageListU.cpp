/*
 * Cuts a compiled-in PNG strip into equal pictures and serves them by index or by name. The
 * constructor does all the cutting and keeps pictures and names equally long, so one range check
 * against Count() covers both. Icons are built from the pixmaps on request, while the tree list is
 * built once and then reused.
 */
#include "ImageListU.h"

#include "VirtualTreeColumns.h"

#include <QImage>

#include <algorithm>

// Stays outside any namespace because Q_INIT_RESOURCE declares a function that must be global.
static void InitAddinImageResources() { Q_INIT_RESOURCE(addin_images); }

TImageList::TImageList(const QString& aName, QSize aSize, const QStringList& aItemNames)
    : FName(aName), FSize(aSize) {
  // The resources live in a static library: they are registered on first use.
  static const bool registered = (InitAddinImageResources(), true);
  Q_UNUSED(registered);
  const QImage strip(QStringLiteral(":/addin/images/%1.png").arg(aName));
  const int inStrip = aSize.width() > 0 ? strip.width() / aSize.width() : 0;
  // With 24-pixel pictures, a 48-pixel strip and three names, inStrip is 2 and count is 3, so the
  // third picture is blank.
  const int count = std::max<int>(inStrip, int(aItemNames.size()));
  for (int i = 0; i < count; ++i) {
    QPixmap pix;
    if (i < inStrip && strip.height() >= aSize.height()) {
      pix = QPixmap::fromImage(strip.copy(i * aSize.width(), 0, aSize.width(), aSize.height()));
    } else {
      pix = QPixmap(aSize);
      pix.fill(Qt::transparent);
    }
    FPixmaps << pix;
  }
  // Padding lets ItemName rely on the picture count; IndexOf with an empty name finds the first
  // unnamed picture.
  FItemNames = aItemNames;
  while (FItemNames.size() < count) FItemNames << QString();
}

QPixmap TImageList::Pixmap(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FPixmaps[aIndex] : QPixmap();
}

QIcon TImageList::Icon(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? QIcon(FPixmaps[aIndex]) : QIcon();
}

QString TImageList::ItemName(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FItemNames[aIndex] : QString();
}

int TImageList::IndexOf(const QString& aItemName) const { return int(FItemNames.indexOf(aItemName)); }

QList<QIcon> TImageList::Icons() const {
  QList<QIcon> icons;
  for (const QPixmap& p : FPixmaps) icons << QIcon(p);
  return icons;
}

TVTImageList* TImageList::TreeImages() const {
  if (!FTreeImages) FTreeImages = std::make_shared<TVTImageList>(FSize, Icons());
  return FTreeImages.get();
}
