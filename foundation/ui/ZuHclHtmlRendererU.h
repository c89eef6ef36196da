// The HTML renderer over the toolkit's document (Qt rich text). Texts are
// laid out without wrapping unless the markup breaks lines; an unchanged
// text is not parsed again when the caller allows reuse.
#pragma once

#include "SysUtilsU.h"
#include "ZuBaseHtmlRendererU.h"

#include <memory>

class TZuHclHtmlRenderer : public TZuBaseHtmlRenderer {
public:
  explicit TZuHclHtmlRenderer(const QString& aDefaultFontName = {}, TGetImageEvent aOnGetImage = {});
  ~TZuHclHtmlRenderer() override;

  void SetOnBeforePaint(TNotifyEvent aEvent) override;
  void SetOnGetImage(TGetImageEvent aEvent) override;
  TGetImageEvent GetOnGetImage() const override;
  bool ParseHtmlString(const QString& aHtmlCode, bool aUsePreviousTextIfTheSame) override;
  // Adds the rules to the document's style sheet. Rules apply from the next
  // parse on, so the next ParseHtmlString parses even an unchanged text.
  // Qt's style sheets have no weights: later rules win over earlier ones.
  void LoadCssFromString(const QString& aCssCode, int aWeight) override;
  // Draws the document into the rectangle (clipped to it); nothing when the
  // document has no content.
  void DrawParsedHtml(QPainter& aCanvas, const QRect& aRect) override;
  // The document's natural size, within the restrictions (0 or less: none).
  void CalcCanvasSize(int& aCalculatedWidth, int& aCalculatedHeight, int aWidthRestriction,
                      int aHeightRestriction) override;
  void SetDefaultFontName(const QString& aFontName) override;
  void ResetCachedImages() override;

  bool HasValidHtmlNodes() const;
  TZuHtDocument* Document() const { return FHtmlDoc.get(); }

private:
  std::unique_ptr<TZuHtDocument> FHtmlDoc;
  QString FCss;
};
