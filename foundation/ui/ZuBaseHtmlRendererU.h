// Draws HTML: parse once, draw often. The base keeps the before-paint event
// and the last text; implementations do the parsing and drawing.
#pragma once

#include "ZuHtDocument.h"

#include <QRect>
#include <QString>

#include <functional>

class QPainter;

class TZuBaseHtmlRenderer {
public:
  using TNotifyEvent = std::function<void()>;

  explicit TZuBaseHtmlRenderer(const QString& aDefaultFontName = {}, TGetImageEvent aOnGetImage = {});
  virtual ~TZuBaseHtmlRenderer() = default;
  TZuBaseHtmlRenderer(const TZuBaseHtmlRenderer&) = delete;
  TZuBaseHtmlRenderer& operator=(const TZuBaseHtmlRenderer&) = delete;

  virtual void SetOnBeforePaint(TNotifyEvent aEvent) { FOnBeforePaint = std::move(aEvent); }
  const TNotifyEvent& OnBeforePaint() const { return FOnBeforePaint; }
  virtual void SetOnGetImage(TGetImageEvent) {}
  virtual TGetImageEvent GetOnGetImage() const { return {}; }
  // Parses the HTML unless aUsePreviousTextIfTheSame and the text is the one
  // parsed last; true when the document has something to draw.
  virtual bool ParseHtmlString(const QString& aHtmlCode, bool aUsePreviousTextIfTheSame);
  virtual void LoadCssFromString(const QString& /*aCssCode*/, int /*aWeight*/) {}
  virtual void DrawParsedHtml(QPainter& /*aCanvas*/, const QRect& /*aRect*/) {}
  virtual void CalcCanvasSize(int& /*aCalculatedWidth*/, int& /*aCalculatedHeight*/, int /*aWidthRestriction*/,
                              int /*aHeightRestriction*/) {}
  virtual void SetDefaultFontName(const QString& /*aFontName*/) {}
  virtual void ResetCachedImages() {}

  // Any "<" counts.
  static bool ContainsHtmlCode(const QString& aStr) { return aStr.contains(QLatin1Char('<')); }

protected:
  const QString& LastText() const { return FLastText; }
  void SetLastText(const QString& aText) { FLastText = aText; }

private:
  TNotifyEvent FOnBeforePaint;
  QString FLastText;
};
