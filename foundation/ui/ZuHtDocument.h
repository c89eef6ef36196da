// The HTML document of the toolkit: a QTextDocument that remembers the text
// it last parsed, carries a tag, and answers image requests through a
// handler (the images it got are held until ClearImageCache).
#pragma once

#include <QHash>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <functional>

// Answers an image request of the document: the image for the address, or
// a null image when there is none.
using TGetImageEvent = std::function<QImage(const QUrl& aSource)>;

class TZuHtDocument : public QTextDocument {
public:
  explicit TZuHtDocument(QObject* parent = nullptr);

  // Parses the HTML and keeps the text in CurrentHtml.
  void Parse(const QString& aHtml);
  const QString& CurrentHtml() const { return FCurrentHtml; }
  qint64 Tag() const { return FTag; }
  void SetTag(qint64 aTag) { FTag = aTag; }
  // How many times Parse ran (to see that unchanged texts are not parsed
  // again).
  int ParseCount() const { return FParseCount; }

  void SetOnGetImage(TGetImageEvent aHandler) { FOnGetImage = std::move(aHandler); }
  const TGetImageEvent& OnGetImage() const { return FOnGetImage; }
  // Drops every image the handler gave; the next layout asks again.
  void ClearImageCache();
  int CachedImageCount() const { return int(FImages.size()); }

protected:
  QVariant loadResource(int type, const QUrl& name) override;

private:
  QString FCurrentHtml;
  qint64 FTag = 0;
  int FParseCount = 0;
  TGetImageEvent FOnGetImage;
  QHash<QUrl, QVariant> FImages;
};
