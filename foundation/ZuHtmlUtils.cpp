/*
 * Builds HTML by putting given content between fixed tags and filling named placeholders, and
 * converts colours and text to and from HTML form. The wrapping methods insert content, addresses
 * and styles as they are, so plain text has to pass through EscapeHtmlTags first. Methods that
 * take a QString reference change it in place and return whether they did; the others return new
 * text. Nothing is kept between calls.
 */
#include "ZuHtmlUtils.h"

#include "StrUtilsEx.h"

namespace {
QString fillExtraStyles(const QString& html, const QString& extraStyles) {
  return ReplaceAllStr(html, QStringLiteral("{{extraStyles}}"), extraStyles);
}

// Holds a placeholder, so it has to go through fillExtraStyles before use, even with no styles, or
// the braces would end up in the page.
const QString kGraySpanOpen = QStringLiteral("<span style=\"color:#6e6e6e; {{extraStyles}}\">");
const QString kSpanClose = QStringLiteral("</span>");

// Position of the first "@" when something stands before it, else -1.
qsizetype userNameEnd(const QString& addr) {
  const qsizetype at = addr.indexOf(QLatin1Char('@'));
  // "bob@site" gives 3; "@site" gives -1, as there is no name to mark.
  return at >= 1 ? at : -1;
}

QString replaceIgnoringCase(QString text, const QString& what, const QString& by) {
  return text.replace(what, by, Qt::CaseInsensitive);
}

// "%" (or "%s") in the template replaced by the value, once.
QString fillPercent(const QString& templ, const QString& placeholder, const QString& value) {
  QString result = templ;
  const qsizetype at = result.indexOf(placeholder);
  if (at >= 0) result.replace(at, placeholder.size(), value);
  return result;
}
}  // namespace

bool TZuHtmlUtils::BoldUserNameOfEmailAddress(QString& aEmailAddr) {
  const qsizetype at = userNameEnd(aEmailAddr);
  if (at < 0) return false;
  // The closing tag goes in first, because prepending shifts the text and would make the position
  // stale: "bob@x" becomes "bob</b>@x", then "<b>bob</b>@x".
  aEmailAddr.insert(at, QStringLiteral("</b>"));
  aEmailAddr.prepend(QStringLiteral("<b>"));
  return true;
}

bool TZuHtmlUtils::GrayOutDomainNameOfEmailAddress(QString& aEmailAddr) {
  const qsizetype at = userNameEnd(aEmailAddr);
  if (at < 0) return false;
  // Applied after BoldUserNameOfEmailAddress, the span opens behind the closing b tag; in the
  // other order that closing tag would land inside the span.
  aEmailAddr.insert(at, fillExtraStyles(kGraySpanOpen, {}));
  aEmailAddr.append(kSpanClose);
  return true;
}

bool TZuHtmlUtils::TryWrapAsGraySpan(QString& aHtmlCode, const QString& aExtraStyles) {
  // Empty text stays empty instead of becoming a span around nothing, so callers can still test
  // the result for emptiness. WrapAsGraySpan relies on this and ignores the return value.
  if (aHtmlCode.isEmpty()) return false;
  aHtmlCode = fillExtraStyles(kGraySpanOpen, aExtraStyles) + aHtmlCode + kSpanClose;
  return true;
}

QString TZuHtmlUtils::WrapAsGraySpan(const QString& aHtmlCode, const QString& aExtraStyles) {
  QString result = aHtmlCode;
  TryWrapAsGraySpan(result, aExtraStyles);
  return result;
}

QString TZuHtmlUtils::WrapAsCompactParagraph(const QString& aContent) {
  // The zero margins let paragraphs that follow each other stand as close as plain lines, unlike
  // those of WrapAsNoWordwrapPTag.
  return QStringLiteral("<p style=\"white-space: nowrap; margin-top: 0; margin-bottom: 0\">") + aContent +
         QStringLiteral("</p>");
}

QString TZuHtmlUtils::WrapAsNoWordwrapPTag(const QString& aContent) {
  return QStringLiteral("<p style=\"white-space: nowrap\">") + aContent + QStringLiteral("</p>");
}

QString TZuHtmlUtils::WrapAsPTag(const QString& aText, bool aCheckTagExistence) {
  // Trimming serves the test alone; the text returned keeps its white space. Any leading tag
  // counts, so "<b>a</b> c" also comes back without a paragraph.
  if (aCheckTagExistence && aText.trimmed().startsWith(QLatin1Char('<'))) return aText;
  return QStringLiteral("<p>") + aText + QStringLiteral("</p>");
}

QString TZuHtmlUtils::WrapAsStrongTag(const QString& aText, const QString& aExtraStyles) {
  return fillExtraStyles(QStringLiteral("<strong style=\"{{extraStyles}}\">"), aExtraStyles) + aText +
         QStringLiteral("</strong>");
}

QString TZuHtmlUtils::WrapAsRedSpan(const QString& aContent, const QString& aExtraStyles) {
  // The extra styles come after the colour, so a colour given there wins over red by the rules of
  // CSS.
  return fillExtraStyles(QStringLiteral("<span style=\"color: red; {{extraStyles}}\">"), aExtraStyles) + aContent +
         kSpanClose;
}

QString TZuHtmlUtils::WrapAsDiv(const QString& aHtml, const QString& aExtraStyles) {
  return fillExtraStyles(QStringLiteral("<div style=\"{{extraStyles}}\">"), aExtraStyles) + aHtml +
         QStringLiteral("</div>");
}

QString TZuHtmlUtils::GenATag(const QString& aCaption, const QString& aHref) {
  // Without a caption the link would have nothing to click on.
  if (aCaption.isEmpty()) return {};
  return QStringLiteral("<a href=\"") + aHref + QStringLiteral("\">") + aCaption + QStringLiteral("</a>");
}

QString TZuHtmlUtils::WrapAsCenteredHtmlPage(const QString& aPageContent, const QString& aPageTitle,
                                             int aAutoRefreshSeconds) {
  static const QString kPage = QStringLiteral(
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  {{autoReload}}\r\n  <title>{{title}}</title>\r\n"
      "  <style>\r\n  .center {\r\n    margin: auto;\r\n    width: 60%;\r\n    padding: 100px;\r\n"
      "    font-size: 22px;\r\n  }\r\n  </style>\r\n</head>\r\n<body>\r\n<div class=\"center\">\r\n"
      "  {{content}}\r\n</div>\r\n</body>\r\n</html>");
  // An untitled page gets an empty title element (done before the content
  // goes in, so a "{{title}}" in the content stays).
  QString page = aPageTitle.isEmpty() ? QString(kPage).replace(QStringLiteral("{{title}}"), QString()) : kPage;
  // Each fill runs over the whole page, including content already inserted. The order of the fills
  // therefore decides which placeholders inside the content are replaced too.
  page = replaceIgnoringCase(page, QStringLiteral("{{content}}"), aPageContent);
  if (!aPageTitle.isEmpty()) page = replaceIgnoringCase(page, QStringLiteral("{{title}}"), aPageTitle);
  // With 30 seconds the tag carries content="30"; with zero or less the placeholder is replaced by
  // nothing and the page does not reload.
  const QString reload =
      aAutoRefreshSeconds > 0
          ? fillPercent(QStringLiteral("<meta http-equiv=\"refresh\" content=\"%\"/>"), QStringLiteral("%"),
                        QString::number(aAutoRefreshSeconds))
          : QString();
  return replaceIgnoringCase(page, QStringLiteral("{{autoReload}}"), reload);
}

QString TZuHtmlUtils::EscapeHtmlTags(const QString& aHtml) {
  QString out;
  out.reserve(aHtml.size() + aHtml.size() / 8);
  // One pass over the source, so the "&" of an entity just written is never escaped again: "<a&b"
  // becomes "&lt;a&amp;b". Text that is already escaped gets escaped a second time.
  for (const QChar c : aHtml) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

QString TZuHtmlUtils::ColorToHtml(quint32 aColor) {
  // Red is taken from the lowest byte, so 0x563412 gives "#123456". Each part is padded to two
  // digits, 5 becoming "05", to keep the length at seven characters.
  return QStringLiteral("#%1%2%3")
      .arg(aColor & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

quint32 TZuHtmlUtils::HtmlColorToColor(const QString& aHtmlHexColor) {
  const QString hex = aHtmlHexColor.startsWith(QLatin1Char('#')) ? aHtmlHexColor.mid(1) : aHtmlHexColor;
  auto digit = [&](qsizetype i) -> quint32 {
    // Missing digits count as 0, so short input never reads past the end: "#12" gives 0x12, red
    // only.
    if (i >= hex.size()) return 0;
    const int v = QStringLiteral("0123456789ABCDEF").indexOf(hex.at(i).toUpper());
    return v < 0 ? 0 : quint32(v);
  };
  auto pair = [&](qsizetype i) { return digit(i) * 16 + digit(i + 1); };
  // The first pair goes to the lowest byte, mirroring ColorToHtml: "#123456" gives 0x563412.
  // Digits after the sixth are ignored.
  return pair(0) | (pair(2) << 8) | (pair(4) << 16);
}

QString TZuHtmlUtils::StripHtmlMarkups(const QString& aHtmlCode) {
  QString out;
  out.reserve(aHtmlCode.size());
  bool inTag = false;
  for (const QChar c : aHtmlCode) {
    // Inside a tag everything is dropped up to the first ">", quoted or not; "a<b>c" gives "ac".
    // Entities are not decoded, so "&amp;" stays as it is.
    if (inTag) {
      if (c == QLatin1Char('>')) inTag = false;
    } else if (c == QLatin1Char('<')) {
      inTag = true;
    } else {
      out += c;
    }
  }
  return out;
}
