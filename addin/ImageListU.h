// One shared image list: named pictures of one size in index order, cut
// from a PNG strip compiled into the library (resources/images). Only the
// indexes and the names the system relies on carry meaning.
#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class TVTImageList;

class TImageList {
public:
  // Cuts ":/addin/images/<aName>.png" into pictures of aSize, left to
  // right. aItemNames names the first pictures (the others stay unnamed);
  // a strip that is missing or narrower than the names gives blank
  // pictures, so an index the system names always exists.
  TImageList(const QString& aName, QSize aSize, const QStringList& aItemNames = {});

  QString Name() const { return FName; }
  QSize Size() const { return FSize; }
  int Width() const { return FSize.width(); }
  int Height() const { return FSize.height(); }
  int Count() const { return int(FPixmaps.size()); }

  // Out of range: a null pixmap, an empty icon, an empty name.
  QPixmap Pixmap(int aIndex) const;
  QIcon Icon(int aIndex) const;
  QString ItemName(int aIndex) const;
  QStringList ItemNames() const { return FItemNames; }
  // -1 when no picture has that name (compared exactly).
  int IndexOf(const QString& aItemName) const;
  // Every picture as an icon, in index order.
  QList<QIcon> Icons() const;
  // The same pictures as the image list trees draw from, made on first use
  // and kept with this list.
  TVTImageList* TreeImages() const;

private:
  QString FName;
  QSize FSize;
  QList<QPixmap> FPixmaps;
  QStringList FItemNames;
  mutable std::shared_ptr<TVTImageList> FTreeImages;
};
