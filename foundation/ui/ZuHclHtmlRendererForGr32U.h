// The HTML renderer that draws into 32-bit images with alpha (the cards of
// the corkboard): the HTML lies on the image's own pixels, and the result
// keeps no transparent pixel where it drew.
#pragma once

#include "ZuHclHtmlRendererU.h"

#include <QImage>

class TZuHclHtmlRendererForGr32 : public TZuHclHtmlRenderer {
public:
  using TZuHclHtmlRenderer::TZuHclHtmlRenderer;
  using TZuHclHtmlRenderer::DrawParsedHtml;
  // Draws the parsed HTML into the rectangle of the image.
  virtual void DrawParsedHtml(QImage& aBmp32, const QRect& aRect);
};
