/*
 * Keeps the text unparsed and reports nothing to draw.
 */
#include "ZuBaseHtmlRendererU.h"

TZuBaseHtmlRenderer::TZuBaseHtmlRenderer(const QString&, TGetImageEvent) {}

bool TZuBaseHtmlRenderer::ParseHtmlString(const QString& aHtmlCode, bool) {
  FLastText = aHtmlCode;
  return false;
}
