/*
 * Parses HTML with libxml2 into a tree that can be searched, and adds the download, text and link
 * helpers around it. A TZuHtmlDom owns the tree; each TZuHtmlElement is only a pointer into it, so
 * the dom must outlive the elements taken from it. The two lookups share findBelow, which walks
 * through Children and therefore meets element and text nodes only. Text crosses the border to
 * libxml2 as UTF-8 in both directions.
 */
#include "ZuHclUtilsU.h"

#include "ZuFileUtils.h"
#include "ZuShellUtilsU.h"
#include "ZuStrUtils.h"
#include "http/HttpClient.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace {
QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// For strings libxml2 allocates for its caller, as xmlGetProp and xmlNodeGetContent do: the text
// is copied, then freed. Strings that belong to the tree, such as node names, go through fromXml,
// because freeing those would corrupt the document.
QString takeXml(xmlChar* s) {
  const QString result = fromXml(s);
  xmlFree(s);
  return result;
}

// Depth-first walk below aParent (not aParent itself); stops at the first
// node the test accepts.
template <typename Test>
TZuHtmlElement findBelow(const TZuHtmlElement& aParent, const Test& test) {
  // An explicit stack keeps deep pages from exhausting the call stack.
  std::vector<TZuHtmlElement> stack;
  // Children go on the stack in reverse so that the first is popped first: for children a and b
  // the stack holds b, a, and everything below a is visited before b.
  auto pushChildren = [&](const TZuHtmlElement& e) {
    const auto children = e.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  if (aParent.IsNull()) return {};
  pushChildren(aParent);
  while (!stack.empty()) {
    const TZuHtmlElement e = stack.back();
    stack.pop_back();
    if (test(e)) return e;
    pushChildren(e);
  }
  return {};
}
}  // namespace

bool TZuHtmlElement::IsText() const { return FNode && FNode->type == XML_TEXT_NODE; }

QString TZuHtmlElement::Tag() const {
  return FNode && FNode->type == XML_ELEMENT_NODE ? fromXml(FNode->name) : QString();
}

QString TZuHtmlElement::Attr(const QString& aName) const {
  if (!FNode || FNode->type != XML_ELEMENT_NODE) return {};
  // The UTF-8 copy of the name lives until the whole expression ends, so the pointer stays valid
  // during the call. A missing attribute comes back as null and turns into an empty text.
  return takeXml(xmlGetProp(FNode, reinterpret_cast<const xmlChar*>(aName.toUtf8().constData())));
}

QString TZuHtmlElement::Text() const { return FNode ? takeXml(xmlNodeGetContent(FNode)) : QString(); }

std::vector<TZuHtmlElement> TZuHtmlElement::Children() const {
  std::vector<TZuHtmlElement> result;
  if (!FNode || FNode->type != XML_ELEMENT_NODE) return result;
  // Comments, CDATA sections and other node kinds are passed over.
  for (xmlNode* c = FNode->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE || c->type == XML_TEXT_NODE) result.emplace_back(c);
  return result;
}

TZuHtmlDom::TZuHtmlDom(const QString& aHtml) {
  const QByteArray utf8 = aHtml.toUtf8();
  // The encoding is named because the bytes were just made UTF-8, whatever charset the page itself
  // declares. NONET keeps the parser off the network.
  FDoc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

TZuHtmlDom::~TZuHtmlDom() {
  if (FDoc) xmlFreeDoc(FDoc);
}

TZuHtmlElement TZuHtmlDom::Root() const { return TZuHtmlElement(FDoc ? xmlDocGetRootElement(FDoc) : nullptr); }

QString TZuHclUtils::DownloadHtmlPageAsString(const QString& aUrl) {
  // Used only as a test of the address; the request gets the address as it was given.
  if (qn::EncodeHttpUrl(aUrl).isEmpty()) return {};
  return QString::fromUtf8(qn::HttpGet(aUrl).Body);
}

QByteArray TZuHclUtils::DownloadBinAsBytes(const QString& aUrl, bool aIgnoreError) {
  try {
    return qn::HttpGet(aUrl).Body;
  } catch (const std::exception&) {
    if (aIgnoreError) return {};
    throw;
  }
}

QString TZuHclUtils::RemoveControlCharactersFromHtml(const QString& aHtmlCode, bool aRemoveTab,
                                                     bool aRemoveLineBreaks) {
  return StripControlChars(aHtmlCode, aRemoveTab, aRemoveLineBreaks);
}

QString TZuHclUtils::ConvertLinebreaksToBr(const QString& aHtmlCode) {
  QString s = aHtmlCode;
  // The pair goes first, or one Windows line end would give two breaks: "a\r\nb" must become
  // "a<br>b".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  s.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  return s;
}

TZuHtmlElement TZuHclUtils::GetFirstTextChild(const TZuHtmlElement& aParent) {
  return findBelow(aParent, [](const TZuHtmlElement& e) { return e.IsText(); });
}

TZuHtmlElement TZuHclUtils::FindChildElementByTagClass(const TZuHtmlElement& aParent, const QString& aTag,
                                                       const QString& aStyleClassName) {
  return findBelow(aParent, [&](const TZuHtmlElement& e) {
    return !e.IsText() && e.Tag() == aTag && e.Attr(QStringLiteral("class")) == aStyleClassName;
  });
}

QString TZuHclUtils::ExtractTextFromHtml(const QString& aStr) {
  if (!IsHtml(aStr)) return aStr;
  try {
    const TZuHtmlDom dom(aStr);
    const TZuHtmlElement root = dom.Root();
    if (root.IsNull()) return aStr;
    // The text is a copy, so it stays valid when dom frees the tree on return.
    return root.Text();
  } catch (...) {
    return aStr;
  }
}

bool TZuHclUtils::IsHtml(const QString& aText) {
  for (const QChar c : aText) {
    // The first character that is not white space decides; empty or blank text is not HTML.
    if (c.isSpace()) continue;
    return c == QLatin1Char('<');
  }
  return false;
}

bool TZuHclUtils::TryShowLinkedFileInExplorer(const QString& aHref) {
  if (IsExistingFile(aHref)) {
    ShowFileInExplorer(aHref, true);
    return true;
  }
  if (IsExistingFolder(aHref)) {
    ShellOpenFile(aHref, true, true);
    return true;
  }
  return false;
}

bool TZuHclUtils::TryShowLinkedFileInExplorer(const TZuHtmlElement& aLinkElement) {
  return TryShowLinkedFileInExplorer(aLinkElement.Attr(QStringLiteral("href")));
}
