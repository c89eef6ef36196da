/*
 * Loads and writes the XML of package parts and sets attribute and text values from QString. Parse
 * rejects input in a fixed order, from malformed XML to excessive depth, and only then rewrites
 * prefixes where needed; Serialize writes the tree back as UTF-8. Rejected input surfaces as
 * WordError(Damaged), its message opening with the caller's name for the part.
 */
#include "Xml.h"

#include "Namespaces.h"
#include "WordError.h"
#include "XmlWalk.h"

namespace word::ooxml::xml {

namespace {

struct ByteWriter : pugi::xml_writer {
  QByteArray out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), qsizetype(size));
  }
};

// A DOCTYPE stands outside the root element, so looking at the document's direct children is
// enough.
bool HasDoctype(const pugi::xml_document& doc) {
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_doctype) return true;
  return false;
}

}  // namespace

void Parse(pugi::xml_document& doc, const QByteArray& bytes, const QString& what) {
  const pugi::xml_parse_result res =
      doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions, pugi::encoding_auto);
  if (!res)
    throw WordError(WordError::Damaged, QStringLiteral("%1 is not well-formed XML (%2 at byte %3)")
                                            .arg(what, QString::fromUtf8(res.description()))
                                            .arg(qint64(res.offset)));
  if (HasDoctype(doc))
    throw WordError(WordError::Damaged, QStringLiteral("%1 contains a DOCTYPE, which packages may not have").arg(what));
  if (!doc.document_element())
    throw WordError(WordError::Damaged, QStringLiteral("%1 has no root element").arg(what));
  // One walk checks the depth and whether the prefixes need rewriting (the
  // rewrite walks again, in the rare part that needs it).
  bool prefixes = false;
  if (!WalkElements(doc.document_element(), [&](const pugi::xml_node& n, int depth) {
        // Once one element needs work the test is skipped, but the walk goes on for the sake of
        // the depth check.
        if (!prefixes) prefixes = DeclarationsNeedWork(n, depth == 0);
        // The root has depth 0, so a limit of 3 would let depths 0, 1 and 2 pass.
        return depth < kMaxDepth;
      }))
    throw WordError(WordError::Damaged,
                    QStringLiteral("%1 nests elements more than %2 levels deep").arg(what).arg(kMaxDepth));
  if (prefixes) MakePrefixesCanonical(doc);
}

QByteArray Serialize(const pugi::xml_document& doc) {
  ByteWriter w;
  w.out.reserve(4096);
  w.out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    // The fixed declaration is already written, and a second one would make the part ill-formed.
    if (n.type() == pugi::node_declaration) continue;
    // Raw format adds no indentation, which would otherwise end up as white space in the content.
    n.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  }
  return w.out;
}

void SetAttr(pugi::xml_node node, const char* name, const QString& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(U8(value).c_str());
}

void SetText(pugi::xml_node element, const QString& text) {
  element.text().set(U8(text).c_str());
  // Word drops blanks at the ends of a text element unless xml:space is "preserve": "a " needs the
  // attribute, "a b" does not.
  const bool edges = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
  if (edges) {
    if (!element.attribute("xml:space")) element.append_attribute("xml:space") = "preserve";
  } else {
    element.remove_attribute("xml:space");
  }
}

std::string Raw(const pugi::xml_node& node) {
  if (!node) return {};
  struct Writer : pugi::xml_writer {
    std::string data;
    void write(const void* d, size_t size) override { data.append(static_cast<const char*>(d), size); }
  } w;
  node.print(w, "", pugi::format_raw);
  return w.data;
}

}  // namespace word::ooxml::xml
