/*
 * Carries metadata from one package to another in two steps: Read takes detached copies of the
 * source's core properties and custom part, and Replace writes them over the target's. Replace
 * never touches the source, so that package may be gone by then. An empty member of Properties
 * makes Replace clear the matching metadata in the target.
 */
#include "DocPropsMerge.h"

#include "DocProps.h"
#include "Package.h"
#include "PartName.h"
#include "XmlNames.h"

#include <cstring>

namespace word::ooxml::docpropsmerge {

namespace {

// Elements not listed, such as the revision and the modified time, stay as the target has them.
const char* const kCarried[] = {"dc:title",       "dc:subject", "dc:creator",     "cp:keywords",
                                "dc:description", "cp:category", "dcterms:created"};

QString CustomType() { return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"); }

}  // namespace

Properties Read(Package& src) {
  Properties p;
  const QString core = src.RelatedPart(QStringLiteral("/"), QLatin1String(rel::coreProperties));
  if (!core.isEmpty() && src.HasPart(core)) {
    p.core = std::make_shared<pugi::xml_document>();
    // A deep copy, since nodes of src's own DOM would dangle once that package is freed.
    p.core->append_copy(src.Dom(core).document_element());
  }
  const QString custom = src.RelatedPart(QStringLiteral("/"), CustomType());
  if (!custom.isEmpty() && src.HasPart(custom)) p.custom = src.Bytes(custom);
  return p;
}

void Replace(Package& dst, const Properties& props) {
  Relationships& rels = dst.Rels(QStringLiteral("/"));
  QString core = dst.RelatedPart(QStringLiteral("/"), QLatin1String(rel::coreProperties));
  if (core.isEmpty() || !dst.HasPart(core)) {
    core = QString::fromLatin1(docprops::kCorePart);
    dst.PutPart(core, QLatin1String(ct::core), docprops::NewCore(QDateTime::currentDateTimeUtc()));
    rels.AddInternal(QLatin1String(rel::coreProperties), core);
  }
  pugi::xml_node root = dst.Dom(core).document_element();
  // A null core gives an empty node, so the loop below then only removes.
  const pugi::xml_node from = props.core ? props.core->document_element() : pugi::xml_node();
  // Copied elements keep their prefixes, which must be declared on the target's root.
  const std::pair<const char*, const char*> decls[] = {{"xmlns:cp", ns::cp}, {"xmlns:dc", ns::dc}, {"xmlns:dcterms", ns::dcterms}};
  for (const auto& [attr, uri] : decls)
    if (!root.attribute(attr)) root.append_attribute(attr) = uri;
  for (const char* name : kCarried) {
    while (pugi::xml_node old = root.child(name)) root.remove_child(old);
    for (pugi::xml_node n = from.child(name); n; n = n.next_sibling(name)) {
      pugi::xml_node copy = root.append_copy(n);
      // A typed date carries xsi:type, so its prefix needs a declaration too.
      if (copy.attribute("xsi:type") && !root.attribute("xmlns:xsi")) root.append_attribute("xmlns:xsi") = ns::xsi;
    }
  }
  dst.MarkDirty(core);

  const QString custom = dst.RelatedPart(QStringLiteral("/"), CustomType());
  if (props.custom) {
    if (!custom.isEmpty()) {
      dst.PutPart(custom, QLatin1String(ct::custom), *props.custom);
    } else {
      const QString name = QStringLiteral("/docProps/custom.xml");
      dst.PutPart(name, QLatin1String(ct::custom), *props.custom);
      rels.AddInternal(CustomType(), name);
    }
  } else if (!custom.isEmpty()) {
    // The relationships go with the part, or they would point at nothing.
    dst.RemovePart(custom);
    while (const Relationship* r = rels.FirstOfType(CustomType())) rels.Remove(QString(r->id));
  }
}

}  // namespace word::ooxml::docpropsmerge
