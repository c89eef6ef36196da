/*
 * Wraps card texts in tags and fills the style sheet's placeholders with sizes scaled to the
 * screen. Card text is escaped before the tags are joined on, so markup typed in it shows as
 * characters.
 */
#include "CardMarkupU.h"

#include "ZuUIScaleHelperU.h"

namespace {
const char* const StyleTemplate =
    "p.title { font-size: {{titleFontSize}}pt; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }\n"
    ".footerLabel { font-size: {{footerLabelFontSize}}pt; color: #8f8f8f; font-weight: bold; overflow: hidden; "
    "white-space: nowrap; }\n";
}

QString CardTitleMarkup(const QString& aTitle) {
  if (aTitle.isEmpty()) return {};
  return QStringLiteral("<p class=\"title\">") + aTitle.toHtmlEscaped() + QStringLiteral("</p>");
}

QString CardTextMarkup(const QString& aSynopsis) {
  QString text = aSynopsis;
  // The pair goes first; otherwise one CR LF would turn into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  // Escaping comes before the break tags go in, or they would be escaped too.
  return text.toHtmlEscaped().replace(QChar('\n'), QStringLiteral("<br>"));
}

QString CardFooterMarkup(const QString& aLabelName) {
  if (aLabelName.isEmpty()) return {};
  return QStringLiteral("<span class=\"footerLabel\">") + aLabelName.toHtmlEscaped() + QStringLiteral("</span>");
}

QString CardStyleSheet(int aPixelsPerInch) {
  auto size = [&](int n) { return QString::number(ScaleForPixelsPerInch(n, aPixelsPerInch)); };
  return QString::fromLatin1(StyleTemplate)
      .replace(QStringLiteral("{{normalFontSize}}"), size(13))
      .replace(QStringLiteral("{{footerLabelFontSize}}"), size(16))
      .replace(QStringLiteral("{{titleFontSize}}"), size(14));
}
