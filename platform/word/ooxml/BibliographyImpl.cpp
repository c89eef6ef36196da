/*
 * Reads and edits the bibliography sources, which sit as b:Source elements under b:Sources in a
 * customXml part of the package. FindSources follows the main part's relationships to that
 * element, and the other methods start from it on each call. Handles keep the document and a tag,
 * never an XML node, so they outlast edits to the tree. Add creates the part when needed; Add and
 * Delete finish with Changed, which marks the part for writing and the document as unsaved.
 */
#include "BibliographyImpl.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "Xml.h"
#include "XmlNames.h"

#include <QUuid>

#include <sstream>

namespace word::ooxml {

namespace {

// Compared with the UTF-8 size, not the number of characters.
constexpr qsizetype kMaxSourceBytes = qsizetype(1) << 20;

[[noreturn]] void Refuse(const QString& why) { throw WordError(WordError::OutOfRange, why); }

// A missing b:Tag gives an empty string, since pugixml returns empty text for a null node.
QString TagOf(const pugi::xml_node& source) { return xml::Q(source.child("b:Tag").text().get()).trimmed(); }

// The b:Sources element of the document ("" part and a null node when there
// is none yet).
pugi::xml_node FindSources(DocumentImpl& doc, QString* partOut = nullptr) {
  DocumentImpl::State& s = doc.S();
  for (const Relationship& r : s.pkg->Rels(s.mainPart).Items()) {
    // Relationships that point outside the package or at an absent part are passed over, as there
    // is nothing to parse.
    if (r.type != rel::Type("customXml") || r.external || !s.pkg->HasPart(r.targetPart)) continue;
    pugi::xml_node root;
    try {
      root = s.pkg->Dom(r.targetPart).document_element();
    } catch (const WordError&) {
      continue;  // a damaged item of another kind does not hide the sources
    }
    if (qstrcmp(root.name(), "b:Sources") != 0) continue;
    if (partOut) *partOut = r.targetPart;
    return root;
  }
  return {};
}

// Makes the customXml item holding b:Sources, with its datastore properties.
QString CreateSourcesPart(DocumentImpl& doc) {
  DocumentImpl::State& s = doc.S();
  Package& pkg = *s.pkg;
  // Both names must be free for the same number: with item1.xml and itemProps2.xml present, the
  // result is item3.xml.
  int n = 1;
  auto item = [&] { return QStringLiteral("/customXml/item%1.xml").arg(n); };
  auto props = [&] { return QStringLiteral("/customXml/itemProps%1.xml").arg(n); };
  while (pkg.HasPart(item()) || pkg.HasPart(props())) ++n;
  const QByteArray sources = QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                             "<b:Sources xmlns:b=\"" + ns::b + "\" xmlns=\"" + ns::b +
                             "\" SelectedStyle=\"\\APASixthEditionOfficeOnline.xsl\" StyleName=\"APA\" Version=\"6\"/>";
  const QByteArray guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1();
  const QByteArray itemProps = QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                               "<ds:datastoreItem ds:itemID=\"" + guid + "\" xmlns:ds=\"" + ns::ds +
                               "\"><ds:schemaRefs><ds:schemaRef ds:uri=\"" + ns::b +
                               "\"/></ds:schemaRefs></ds:datastoreItem>";
  pkg.PutPart(item(), QString::fromLatin1(ct::xml), sources);
  pkg.PutPart(props(), QString::fromLatin1(ct::itemProps), itemProps);
  pkg.Rels(item()).AddInternal(rel::Type("customXmlProps"), props());
  // FindSources finds the part through this relationship; without it the new sources would stay
  // invisible.
  pkg.Rels(s.mainPart).AddInternal(rel::Type("customXml"), item());
  return item();
}

void Changed(DocumentImpl& doc, const QString& part) {
  DocumentImpl::State& s = doc.S();
  s.pkg->MarkDirty(part);
  s.saved = false;
}

// A null node has no children, so a document without sources gives an empty list.
std::vector<pugi::xml_node> SourceElements(const pugi::xml_node& sources) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = sources.child("b:Source"); c; c = c.next_sibling("b:Source")) out.push_back(c);
  return out;
}

}  // namespace

SourcesPtr BibliographyImpl::Sources() {
  FDoc->S();
  return std::make_shared<SourcesImpl>(FDoc);
}

// Counting does not create the part; it gives 0 when there is none.
int SourcesImpl::Count() { return int(SourceElements(FindSources(*FDoc)).size()); }

SourcePtr SourcesImpl::Item(int index) {
  const auto all = SourceElements(FindSources(*FDoc));
  if (index < 1 || index > int(all.size())) throw WordError(WordError::BadIndex, msg::BadIndex());
  return std::make_shared<SourceImpl>(FDoc, TagOf(all[size_t(index - 1)]));
}

// The text is checked in full before the package is touched, so a malformed source leaves no empty
// part behind. Tags are unique here because handles find their source by tag.
void SourcesImpl::Add(const QString& text) {
  FDoc->S();
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() > kMaxSourceBytes) Refuse(QStringLiteral("The bibliography source is larger than 1 MiB."));
  pugi::xml_document parsed;
  try {
    xml::Parse(parsed, bytes, QStringLiteral("bibliography source"));
  } catch (const WordError& e) {
    Refuse(QStringLiteral("The bibliography source is not well-formed XML: %1").arg(e.Message()));
  }
  pugi::xml_node source = parsed.document_element();
  // The prefix must be literally b and declared on the root element itself; the same namespace
  // under another prefix is refused.
  if (qstrcmp(source.name(), "b:Source") != 0 || qstrcmp(source.attribute("xmlns:b").value(), ns::b) != 0)
    Refuse(QStringLiteral("The XML is not a bibliography source (b:Source)."));
  const QString tag = TagOf(source);
  if (tag.isEmpty()) Refuse(QStringLiteral("The bibliography source has no tag."));

  QString part;
  pugi::xml_node sources = FindSources(*FDoc, &part);
  if (!sources) {
    part = CreateSourcesPart(*FDoc);
    // Looks again to get the node inside the package's own tree, which the copy below is appended
    // to.
    sources = FindSources(*FDoc, &part);
  }
  for (const pugi::xml_node& s : SourceElements(sources))
    if (TagOf(s) == tag) Refuse(QStringLiteral("A bibliography source with the tag \"%1\" exists already.").arg(tag));
  // A deep copy, because the parsed document is destroyed on return.
  pugi::xml_node added = sources.append_copy(source);
  // The namespace is declared on b:Sources already.
  for (const char* decl : {"xmlns:b", "xmlns"})
    if (qstrcmp(added.attribute(decl).value(), ns::b) == 0) added.remove_attribute(decl);
  Changed(*FDoc, part);
}

// Looks the source up by tag each time and raises BadIndex once it has been deleted.
pugi::xml_node SourceImpl::Element() {
  for (const pugi::xml_node& s : SourceElements(FindSources(*FDoc)))
    if (TagOf(s) == FTag) return s;
  throw WordError(WordError::BadIndex, msg::BadIndex());
}

QString SourceImpl::XML() {
  pugi::xml_document out;
  pugi::xml_node copy = out.append_copy(Element());
  // The declaration sits on b:Sources, so the copied fragment needs its own to stand alone. It
  // also lets Add accept the text again.
  if (!copy.attribute("xmlns:b")) copy.prepend_attribute("xmlns:b") = ns::b;
  std::ostringstream text;
  out.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QString::fromStdString(text.str());
}

QString SourceImpl::Tag() {
  // Called for its check: the tag of a deleted source raises BadIndex instead of being returned.
  Element();
  return FTag;
}

void SourceImpl::Delete() {
  QString part;
  // Fetches the part name, which Changed needs. Element throws if the source is gone, before
  // anything is modified.
  FindSources(*FDoc, &part);
  pugi::xml_node e = Element();
  e.parent().remove_child(e);
  Changed(*FDoc, part);
}

}  // namespace word::ooxml
