#include "ZuHtDocument.h"

#include <QImage>

TZuHtDocument::TZuHtDocument(QObject* parent) : QTextDocument(parent) {}

void TZuHtDocument::Parse(const QString& aHtml) {
  ++FParseCount;
  setHtml(aHtml);
  FCurrentHtml = aHtml;
}

void TZuHtDocument::ClearImageCache() {
  if (FImages.isEmpty()) return;
  // Qt keeps what loadResource returned in the document's own cache too;
  // an empty resource under the same name makes the next layout ask again.
  for (auto it = FImages.cbegin(); it != FImages.cend(); ++it) addResource(ImageResource, it.key(), QVariant());
  FImages.clear();
  markContentsDirty(0, characterCount());
}

QVariant TZuHtDocument::loadResource(int type, const QUrl& name) {
  if (type != ImageResource || !FOnGetImage) return QTextDocument::loadResource(type, name);
  const auto cached = FImages.constFind(name);
  if (cached != FImages.cend() && cached->isValid()) return *cached;
  const QImage image = FOnGetImage(name);
  if (image.isNull()) return {};
  const QVariant v(image);
  FImages.insert(name, v);
  return v;
}
