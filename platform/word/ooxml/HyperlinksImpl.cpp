/*
 * Counts and creates the w:hyperlink elements in the document body. Adding a link checks its
 * arguments and works out the display text while the range is still intact, then makes one edit
 * that empties the range, splits the paragraph there, inserts the link and reports how much text
 * came in. The handle returned keeps copies of the two address strings and does not point at the
 * element.
 */
#include "HyperlinksImpl.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "TextEdit.h"
#include "Xml.h"
#include "XmlNames.h"

#include <QRegularExpression>
#include <QUrl>

namespace word::ooxml {

namespace {

// What a link shows: one line, marks and control characters dropped.
QString DisplayText(const QString& text) {
  QString out;
  // Breaks turn into spaces so the words around them stay apart: "a\rb" becomes "a b". The final
  // trim removes the space left by a closing paragraph mark.
  for (QChar c : edit::Sanitize(text)) {
    if (c == QLatin1Char('\r') || c == QChar(0x0B) || c == QChar(0x0C)) out += QLatin1Char(' ');
    else if (c == QLatin1Char('\t') || c.unicode() >= 0x20) out += c;
  }
  return out.trimmed();
}

void AddRunText(pugi::xml_node run, const QString& text) {
  // A tab has its own element, w:tab, between the text pieces. "\tx" splits into "" and "x", which
  // gives a w:tab and one w:t, as the empty piece writes nothing.
  const QStringList pieces = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) run.append_child("w:tab");
    if (!pieces[i].isEmpty()) xml::SetText(run.append_child("w:t"), pieces[i]);
  }
}

}  // namespace

QString AddressToUri(const QString& address) {
  QString a = address.trimmed();
  a.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // At least two characters must precede the colon, so a drive letter is not taken for a scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
  if (drive.match(a).hasMatch()) return QUrl::fromLocalFile(QLatin1Char('/') + a).toString(QUrl::FullyEncoded);
  if (a.startsWith(QLatin1String("//"))) return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(a, "/"));
  if (a.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded);
  if (scheme.match(a).hasMatch()) return QUrl(a, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
  return QString::fromLatin1(QUrl::toPercentEncoding(a, "/"));
}

int HyperlinksImpl::Count() {
  return int(FDoc->Index().Body().select_nodes(".//w:hyperlink").size());
}

HyperlinkPtr HyperlinksImpl::Add(RangePtr Anchor, std::optional<QString> Address, std::optional<QString> SubAddress,
                                 std::optional<QString> ScreenTip, std::optional<QString> TextToDisplay,
                                 std::optional<QString> Target) {
  DocumentImpl::State& st = FDoc->S();
  if (!Anchor || Anchor->Document() != FDoc)
    throw WordError(WordError::CommandFailed, QStringLiteral("Hyperlinks.Add needs a range of this document."));
  if (Anchor->StoryType() != wd::wdMainTextStory)
    throw WordError(WordError::NotAvailable, QStringLiteral("Links can only be added to the main text."));
  const QString address = Address.value_or(QString()).trimmed();
  const QString sub = SubAddress.value_or(QString()).trimmed();
  if (address.isEmpty() && sub.isEmpty())
    throw WordError(WordError::CommandFailed, QStringLiteral("A link needs an address or a sub-address."));
  // The first text that is not blank wins: the caller's, the range's own, the address, then the
  // sub-address. The range has to be read here because the edit deletes its content.
  QString display = DisplayText(TextToDisplay.value_or(QString()));
  if (display.isEmpty()) display = DisplayText(Anchor->Text());
  if (display.isEmpty()) display = address.isEmpty() ? sub : address;

  QString styleId;
  bool stylesChanged = false;
  const int s = Anchor->Start(), e = Anchor->End();
  FDoc->Edit(nullptr, [&](StoryIndex& ix) {
    std::tie(styleId, stylesChanged) = FDoc->Styles_().EnsureBuiltin(wd::wdStyleHyperlink);
    const int deleted = s < e ? edit::DeleteRange(ix, s, e, false) : 0;
    // Keeps the link in front of the story's last mark, even when the range began at or beyond it.
    const int at = std::min(s, ix.Length() - 1);
    const auto [k, off] = ix.Locate(at);
    pugi::xml_node p = ix.Entry(k).node;
    // A null result means there is nothing after the split point, so the link goes at the
    // paragraph's end.
    const pugi::xml_node before = edit::SplitInline(ix.Entry(k), off);
    pugi::xml_node link = before ? p.insert_child_before("w:hyperlink", before) : p.append_child("w:hyperlink");
    if (!address.isEmpty()) {
      const QString id = st.pkg->Rels(st.mainPart).AddExternal(rel::Type("hyperlink"), AddressToUri(address));
      xml::SetAttr(link, "r:id", id);
    }
    if (!sub.isEmpty()) xml::SetAttr(link, "w:anchor", sub);
    if (ScreenTip && !ScreenTip->isEmpty()) xml::SetAttr(link, "w:tooltip", *ScreenTip);
    if (Target && !Target->isEmpty()) xml::SetAttr(link, "w:tgtFrame", *Target);
    link.append_attribute("w:history") = "1";
    pugi::xml_node run = link.append_child("w:r");
    xml::SetAttr(run.append_child("w:rPr").append_child("w:rStyle"), "w:val", styleId);
    AddRunText(run, display);
    const int before_ = ix.Length();
    // The length is right only after the entry is walked again. The deletion is passed to the
    // anchors separately, since the span returned covers just the insertion.
    ix.Rewalk(k);
    if (deleted) ix.ShiftAnchors(s, deleted, 0, nullptr);
    return EditSpan{at, 0, ix.Length() - before_};
  });
  if (stylesChanged) FDoc->StylesChanged();
  return std::make_shared<HyperlinkImpl>(FDoc, address, sub);
}

QString HyperlinkImpl::Address() {
  FDoc->S();
  return FAddress;
}

QString HyperlinkImpl::SubAddress() {
  FDoc->S();
  return FSubAddress;
}

}  // namespace word::ooxml
