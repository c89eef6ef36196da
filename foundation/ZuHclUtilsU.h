// HTML tools that need no widgets: downloads of pages and bytes over the
// HTTP transport, text helpers, text extraction, and element lookups over
// a lenient HTML parse (libxml2's HTML parser, which accepts the broken
// markup real pages carry).
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

// A node of a parsed page; null when it stands for nothing. Valid as long as
// the TZuHtmlDom it came from.
class TZuHtmlElement {
public:
  TZuHtmlElement() = default;
  explicit TZuHtmlElement(_xmlNode* aNode) : FNode(aNode) {}
  bool IsNull() const { return FNode == nullptr; }
  bool IsText() const;
  QString Tag() const;  // lower-case element name; empty for text
  QString Attr(const QString& aName) const;
  QString Text() const;  // the text of a text node, or every text below
  std::vector<TZuHtmlElement> Children() const;
  bool operator==(const TZuHtmlElement& o) const { return FNode == o.FNode; }

private:
  _xmlNode* FNode = nullptr;
};

// A page parsed leniently.
class TZuHtmlDom {
public:
  explicit TZuHtmlDom(const QString& aHtml);
  ~TZuHtmlDom();
  TZuHtmlDom(const TZuHtmlDom&) = delete;
  TZuHtmlDom& operator=(const TZuHtmlDom&) = delete;
  TZuHtmlElement Root() const;  // the html element; null when nothing parsed

private:
  _xmlDoc* FDoc = nullptr;
};

class TZuHclUtils {
public:
  // HTTP GET; the body decoded as UTF-8 whatever the status. An address that
  // does not parse gives an empty text; transport failures raise.
  static QString DownloadHtmlPageAsString(const QString& aUrl);
  // The body's bytes; with aIgnoreError failures give no bytes instead.
  static QByteArray DownloadBinAsBytes(const QString& aUrl, bool aIgnoreError);
  static QString RemoveControlCharactersFromHtml(const QString& aHtmlCode, bool aRemoveTab, bool aRemoveLineBreaks);
  // "\r\n", then "\n", then "\r" each become "<br>".
  static QString ConvertLinebreaksToBr(const QString& aHtmlCode);
  // Depth first, children in order: the first text node; null when none.
  static TZuHtmlElement GetFirstTextChild(const TZuHtmlElement& aParent);
  // Depth first, a node before its children: the first descendant with that
  // tag and that "class" attribute, both compared exactly.
  static TZuHtmlElement FindChildElementByTagClass(const TZuHtmlElement& aParent, const QString& aTag,
                                                   const QString& aStyleClassName);
  // The text of HTML (anything that begins with "<" after white space);
  // other text, and anything that fails to parse, comes back unchanged.
  static QString ExtractTextFromHtml(const QString& aStr);
  static bool IsHtml(const QString& aText);
  // The link's "href": an existing file is shown in the file manager, else
  // an existing folder is opened (raising when the shell fails). True when
  // one of the two was done.
  static bool TryShowLinkedFileInExplorer(const QString& aHref);
  static bool TryShowLinkedFileInExplorer(const TZuHtmlElement& aLinkElement);
};
