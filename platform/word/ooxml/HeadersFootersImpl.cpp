/*
 * Finds, reads and replaces the text of section headers and footers. A section without its own
 * reference inherits from the nearest earlier section that has one, and ResolveHeaderFooterPart
 * applies that rule for both HeaderFooterText and SetHeaderFooterText. Writing creates a part when
 * none is found, and otherwise changes the part found, which other sections may share.
 * HeadersFootersImpl and HeaderFooterImpl only hand out objects that carry the section and the
 * kind.
 */
#include "HeadersFootersImpl.h"

#include "DocumentImpl.h"
#include "HeaderFooterRange.h"
#include "Package.h"
#include "SchemaOrder.h"
#include "SectionList.h"
#include "TextEdit.h"
#include "Xml.h"
#include "XmlNames.h"

namespace word::ooxml {

namespace {

const char* RefName(HeaderFooterKind kind) { return kind.footer ? "w:footerReference" : "w:headerReference"; }

const char* TypeName(HeaderFooterKind kind) {
  switch (kind.index) {
    case wd::wdHeaderFooterFirstPage: return "first";
    case wd::wdHeaderFooterEvenPages: return "even";
    default: return "default";
  }
}

// A reference without w:type counts as "default". Only this section's own references are looked
// at, not inherited ones.
pugi::xml_node OwnReference(const pugi::xml_node& sectPr, HeaderFooterKind kind) {
  for (pugi::xml_node r = sectPr.child(RefName(kind)); r; r = r.next_sibling(RefName(kind))) {
    const char* type = r.attribute("w:type").value();
    if (QLatin1String(*type ? type : "default") == QLatin1String(TypeName(kind))) return r;
  }
  return {};
}

// A new, empty header or footer part, related from the main part; returns
// the part name and sets *id to the relationship's Id.
QString CreatePart(DocumentImpl::State& s, HeaderFooterKind kind, QString* id) {
  const char* base = kind.footer ? "footer" : "header";
  QString part;
  // Takes the first free number: if /word/header1.xml exists, the new part is /word/header2.xml.
  for (int n = 1; part.isEmpty() || s.pkg->HasPart(part); ++n)
    part = QStringLiteral("/word/%1%2.xml").arg(QLatin1String(base)).arg(n);
  const QByteArray root = kind.footer ? "w:ftr" : "w:hdr";
  const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<" + root +
                           " xmlns:w=\"" + QByteArray(ns::w) + "\" xmlns:r=\"" + QByteArray(ns::r) + "\"><w:p/></" +
                           root + ">";
  s.pkg->PutPart(part, ct::Wml(kind.footer ? "footer+xml" : "header+xml"), bytes);
  *id = s.pkg->Rels(s.mainPart).AddInternal(rel::Type(base), part);
  return part;
}

}  // namespace

HeaderFooterPtr HeadersFootersImpl::Item(int index) {
  FRef.Story();
  if (index < wd::wdHeaderFooterPrimary || index > wd::wdHeaderFooterEvenPages)
    throw WordError(WordError::BadIndex, msg::BadIndex());
  return std::make_shared<HeaderFooterImpl>(FRef, HeaderFooterKind{FFooters, index});
}

RangePtr HeaderFooterImpl::Range() {
  FRef.Story();
  return std::make_shared<HeaderFooterRange>(FRef, FKind);
}

// False for a section linked to an earlier one, even though its text reads as the inherited text.
bool HeaderFooterImpl::Exists() { return bool(OwnReference(FRef.SectPr(), FKind)); }

QString ResolveHeaderFooterPart(SectionRef& ref, int j, HeaderFooterKind kind) {
  StoryIndex& ix = ref.Story();
  DocumentImpl::State& s = ref.Doc().S();
  // For j = 2 with references in sections 0 and 1, section 1 wins. The first reference met ends
  // the search even if its part cannot be used; the result is then empty.
  for (int i = j; i >= 0; --i) {
    const pugi::xml_node r = OwnReference(sections::SectPr(ix, i), kind);
    if (!r) continue;
    const Relationship* rel = s.pkg->Rels(s.mainPart).ById(xml::Attr(r, "r:id"));
    const bool usable = rel && !rel->external && s.pkg->HasPart(rel->targetPart);
    return usable ? rel->targetPart : QString();
  }
  return {};
}

QString HeaderFooterText(SectionRef& ref, HeaderFooterKind kind) {
  const QString part = ResolveHeaderFooterPart(ref, ref.Index(), kind);
  // An empty story still has its paragraph mark, so a missing part and an empty one read alike.
  if (part.isEmpty()) return QStringLiteral("\r");
  const QString text = StoryTextOf(WalkStory(ref.Doc().S().pkg->Dom(part).document_element(), false));
  return text.isEmpty() ? QStringLiteral("\r") : text;
}

void SetHeaderFooterText(SectionRef& ref, HeaderFooterKind kind, const QString& text) {
  DocumentImpl::State& s = ref.Doc().S();
  if (s.protection != wd::wdNoProtection)
    throw WordError(WordError::Protected, QStringLiteral("This document is protected against changes."));
  QString part = ResolveHeaderFooterPart(ref, ref.Index(), kind);
  if (part.isEmpty()) {
    if (text.isEmpty()) return;  // nothing to empty
    // No section up to this one has its own: they are all linked to the
    // first section, which gets the new part.
    QString id;
    part = CreatePart(s, kind, &id);
    ref.Doc().Edit(nullptr, [&](StoryIndex& ix) {
      pugi::xml_node root = ix.Body().parent();
      // r:id below needs this prefix declared, or the saved XML would not be namespace-valid.
      if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r") = ns::r;
      pugi::xml_node r = SchemaOrder::SectPr().Insert(sections::EnsureSectPr(ix, 0), RefName(kind));
      r.append_attribute("w:type") = TypeName(kind);
      r.append_attribute("r:id") = xml::U8(id).c_str();
      return EditSpan{0, 0, 0};
    });
  }
  pugi::xml_node root = s.pkg->Dom(part).document_element();
  // A separate document holds the copy because removing the root's children destroys the original
  // w:pPr.
  pugi::xml_document keep;  // the first paragraph's properties stay
  if (pugi::xml_node ppr = root.child("w:p").child("w:pPr")) keep.append_copy(ppr);
  while (pugi::xml_node c = root.first_child()) root.remove_child(c);
  pugi::xml_node p = root.append_child("w:p");
  // The properties go in before any text, since w:pPr must be the first child of w:p.
  if (keep.first_child()) p.append_copy(keep.first_child());
  if (!text.isEmpty()) {
    // Indexed only now, so that position 0 lies in the new paragraph and not in a removed one.
    StoryIndex story(root);
    edit::InsertText(story, 0, text);
  }
  // The part's XML was changed directly, outside Edit, so the part and the document are marked as
  // changed by hand.
  s.pkg->MarkDirty(part);
  s.saved = false;
}

}  // namespace word::ooxml
