// Small builders of HTML snippets and whole pages, as text. Where a template
// holds "{{extraStyles}}", every occurrence is replaced (case-sensitively) by
// the given extra styles, which may be empty.
#pragma once

#include <QString>

class TZuHtmlUtils {
public:
  // "<b>name</b>@domain" when the first "@" has at least one character
  // before it; false and unchanged otherwise.
  static bool BoldUserNameOfEmailAddress(QString& aEmailAddr);
  // "name<span style=...>@domain</span>" under the same rule. The inserted
  // tag's extra-styles placeholder is left empty.
  static bool GrayOutDomainNameOfEmailAddress(QString& aEmailAddr);
  static bool TryWrapAsGraySpan(QString& aHtmlCode, const QString& aExtraStyles = {});
  static QString WrapAsGraySpan(const QString& aHtmlCode, const QString& aExtraStyles = {});
  static QString WrapAsCompactParagraph(const QString& aContent);
  static QString WrapAsNoWordwrapPTag(const QString& aContent);
  // With aCheckTagExistence, a text that (after leading white space) begins
  // with "<" comes back unchanged.
  static QString WrapAsPTag(const QString& aText, bool aCheckTagExistence = true);
  static QString WrapAsStrongTag(const QString& aText, const QString& aExtraStyles = {});
  // <span style="color: red; EXTRA">CONTENT</span>; the content is inserted
  // as given (it is HTML already).
  static QString WrapAsRedSpan(const QString& aContent, const QString& aExtraStyles = {});
  static QString WrapAsDiv(const QString& aHtml, const QString& aExtraStyles = {});
  // An empty caption gives an empty text.
  static QString GenATag(const QString& aCaption, const QString& aHref);
  // A whole page with the content centred; a refresh meta tag when
  // aAutoRefreshSeconds > 0. An empty title leaves the title element empty.
  static QString WrapAsCenteredHtmlPage(const QString& aPageContent, const QString& aPageTitle,
                                        int aAutoRefreshSeconds = 0);
  // Escapes &, <, > and " so the text can stand anywhere in a document.
  static QString EscapeHtmlTags(const QString& aHtml);
  // "#RRGGBB" of a colour value that holds red in its lowest byte, then
  // green, then blue (higher bytes are ignored).
  static QString ColorToHtml(quint32 aColor);
  // The reverse; an optional leading "#". Lower-case digits read as well;
  // a character that is no hexadecimal digit counts as 0.
  static quint32 HtmlColorToColor(const QString& aHtmlHexColor);
  // Removes every stretch from "<" to the next ">"; an unclosed "<" drops
  // the rest; a lone ">" stays.
  static QString StripHtmlMarkups(const QString& aHtmlCode);
};
