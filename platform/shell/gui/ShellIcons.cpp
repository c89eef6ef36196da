/*
 * Fetches icons from a replaceable source and stores each distinct one under a stable index, from
 * which fixed-size pixmaps are drawn. A lookup copies the source pointer under FLock, asks it for
 * the icon with the lock released, then add() locks again to find or append the entry. Indexes
 * stay valid until SetSource empties the list.
 */
#include "ShellIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>

namespace qn {

QIcon TQtShellIconSource::IconForPath(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.exists()) return {};
  return QFileIconProvider().icon(fi);
}

QIcon TQtShellIconSource::IconForFileName(const QString& name) {
  // Matching by extension never opens the file, so the name need not exist on disk.
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
  return icon;
}

TShellSystemImageList& TShellSystemImageList::Instance() {
  static TShellSystemImageList list;
  return list;
}

TShellSystemImageList::TShellSystemImageList() : FSource(std::make_shared<TQtShellIconSource>()) {}

void TShellSystemImageList::SetSource(std::shared_ptr<IShellIconSource> source) {
  std::lock_guard<std::mutex> g(FLock);
  // A null source brings back the default, so FSource is never null and lookups need no test.
  FSource = source ? std::move(source) : std::make_shared<TQtShellIconSource>();
  FIcons.clear();
  FByIdentity.clear();
}

int TShellSystemImageList::add(const QIcon& icon) {
  if (icon.isNull()) return -1;
  std::lock_guard<std::mutex> g(FLock);
  // Theme icons match by name; unnamed ones match only when they share a cache key.
  const QString id = icon.name().isEmpty() ? QString::number(icon.cacheKey()) : icon.name();
  auto it = FByIdentity.find(id);
  if (it != FByIdentity.end()) return it->second;
  FIcons.push_back(icon);
  const int index = int(FIcons.size()) - 1;
  FByIdentity.emplace(id, index);
  return index;
}

// The returned copy keeps the source alive during a lookup even if SetSource replaces it
// meanwhile.
std::shared_ptr<IShellIconSource> TShellSystemImageList::source() const {
  std::lock_guard<std::mutex> g(FLock);
  return FSource;
}

int TShellSystemImageList::IndexForPath(const QString& path) { return add(source()->IconForPath(path)); }

int TShellSystemImageList::IndexForFileName(const QString& name) {
  return add(source()->IconForFileName(name));
}

QIcon TShellSystemImageList::Icon(int index) const {
  std::lock_guard<std::mutex> g(FLock);
  return index >= 0 && index < int(FIcons.size()) ? FIcons[size_t(index)] : QIcon();
}

int TShellSystemImageList::Count() const {
  std::lock_guard<std::mutex> g(FLock);
  return int(FIcons.size());
}

QPixmap TShellImageList::Pixmap(int index) const {
  const QIcon icon = Icon(index);
  if (icon.isNull()) return {};
  QPixmap pm = icon.pixmap(FSize, FSize);
  if (pm.size() == QSize(FSize, FSize)) return pm;
  // Every entry of an image list has the list's size: scale and centre.
  pm = pm.scaled(FSize, FSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // A new pixmap starts with undefined contents, so it is cleared before drawing.
  QPixmap out(FSize, FSize);
  out.fill(Qt::transparent);
  // At size 32, a 32x16 picture is drawn at (0, 8). The temporary painter ends with this
  // statement, before the pixmap is returned.
  QPainter(&out).drawPixmap((FSize - pm.width()) / 2, (FSize - pm.height()) / 2, pm);
  return out;
}

}  // namespace qn
