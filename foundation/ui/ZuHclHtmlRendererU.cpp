/*
 * Lays out HTML with a TZuHtDocument and paints or measures it. ParseHtmlString fills the
 * document, CalcCanvasSize sets its text width and reports a size, and DrawParsedHtml paints with
 * whatever width was set last; the rectangle only places and clips. Style rules gather in FCss and
 * are put after the base style on every change.
 */
#include "ZuHclHtmlRendererU.h"

#include <QPainter>
#include <QTextBlock>

#include <cmath>

namespace {
const QString kBaseStyle = QStringLiteral("body { white-space: nowrap; }\n");
}

TZuHclHtmlRenderer::TZuHclHtmlRenderer(const QString& aDefaultFontName, TGetImageEvent aOnGetImage)
    : TZuBaseHtmlRenderer(aDefaultFontName, aOnGetImage), FHtmlDoc(std::make_unique<TZuHtDocument>()) {
  if (!aDefaultFontName.isEmpty()) SetDefaultFontName(aDefaultFontName);
  FHtmlDoc->setDefaultStyleSheet(kBaseStyle);
  FHtmlDoc->setDocumentMargin(0);
  FHtmlDoc->SetOnGetImage(std::move(aOnGetImage));
}

TZuHclHtmlRenderer::~TZuHclHtmlRenderer() = default;

void TZuHclHtmlRenderer::SetOnBeforePaint(TNotifyEvent aEvent) { TZuBaseHtmlRenderer::SetOnBeforePaint(aEvent); }

void TZuHclHtmlRenderer::SetOnGetImage(TGetImageEvent aEvent) { FHtmlDoc->SetOnGetImage(std::move(aEvent)); }

TGetImageEvent TZuHclHtmlRenderer::GetOnGetImage() const { return FHtmlDoc->OnGetImage(); }

bool TZuHclHtmlRenderer::ParseHtmlString(const QString& aHtmlCode, bool aUsePreviousTextIfTheSame) {
  // ParseCount covers a first call with an empty text: it equals the initial CurrentHtml but has
  // not been parsed yet.
  if (!aUsePreviousTextIfTheSame || aHtmlCode != FHtmlDoc->CurrentHtml() || FHtmlDoc->ParseCount() == 0) {
    SetLastText(aHtmlCode);
    FHtmlDoc->Parse(aHtmlCode);
  }
  return HasValidHtmlNodes();
}

void TZuHclHtmlRenderer::LoadCssFromString(const QString& aCssCode, int) {
  FCss += aCssCode + QLatin1Char('\n');
  FHtmlDoc->setDefaultStyleSheet(kBaseStyle + FCss);
  SetLastText({});
  // A new default style sheet leaves content already set as it is, so a text parsed earlier is
  // parsed again here to pick up the rules.
  if (FHtmlDoc->ParseCount() > 0) FHtmlDoc->Parse(FHtmlDoc->CurrentHtml());
}

bool TZuHclHtmlRenderer::HasValidHtmlNodes() const {
  // An empty document still holds one empty block; anything else (text,
  // an image, a rule, a table) counts as content.
  if (!FHtmlDoc->isEmpty()) return true;
  return FHtmlDoc->blockCount() > 1 || FHtmlDoc->rootFrame()->childFrames().size() > 0;
}

void TZuHclHtmlRenderer::DrawParsedHtml(QPainter& aCanvas, const QRect& aRect) {
  if (!HasValidHtmlNodes()) return;
  if (OnBeforePaint()) OnBeforePaint()();
  aCanvas.save();
  aCanvas.translate(aRect.topLeft());
  FHtmlDoc->drawContents(&aCanvas, QRectF(0, 0, aRect.width(), aRect.height()));
  aCanvas.restore();
}

void TZuHclHtmlRenderer::CalcCanvasSize(int& aCalculatedWidth, int& aCalculatedHeight, int aWidthRestriction,
                                        int aHeightRestriction) {
  // -1 lifts the width left by an earlier call, so the natural width is measured first.
  FHtmlDoc->setTextWidth(-1);
  QSizeF size = FHtmlDoc->size();
  if (aWidthRestriction > 0 && size.width() > aWidthRestriction) {
    FHtmlDoc->setTextWidth(aWidthRestriction);
    size = FHtmlDoc->size();
    // With a natural width of 500 and a limit of 300 the reported width is 300 even if the lines
    // end earlier; the height is that of the new layout.
    size.setWidth(aWidthRestriction);
  }
  // Only the reported height is capped; the layout stays as tall as it was.
  if (aHeightRestriction > 0 && size.height() > aHeightRestriction) size.setHeight(aHeightRestriction);
  aCalculatedWidth = int(std::lround(size.width()));
  aCalculatedHeight = int(std::lround(size.height()));
}

void TZuHclHtmlRenderer::SetDefaultFontName(const QString& aFontName) {
  if (!FHtmlDoc) throw Exception(QStringLiteral("FHtmlDoc has not created yet!"));
  QFont font = FHtmlDoc->defaultFont();
  font.setFamily(aFontName);
  FHtmlDoc->setDefaultFont(font);
}

void TZuHclHtmlRenderer::ResetCachedImages() { FHtmlDoc->ClearImageCache(); }
