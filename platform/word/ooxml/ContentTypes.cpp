/*
 * Answers which content type a package part has and edits the table behind that answer, held as a
 * pugixml document. Lookups by part name and by extension share one comparison that ignores ASCII
 * case. The setters raise FChanged only when an entry is really added, altered or removed. They
 * append below the root element, so Load, Clear or CopyFrom has to supply one first.
 */
#include "ContentTypes.h"

#include "PartName.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"

#include <QStringList>

namespace word::ooxml {

void ContentTypes::Load(const QByteArray& bytes) {
  xml::Parse(FDoc, bytes, QStringLiteral("[Content_Types].xml"));
  const pugi::xml_node root = FDoc.document_element();
  // pugixml returns "" for a missing name or attribute, so an empty document fails this test too.
  if (std::string(root.name()) != "Types" || std::string(root.attribute("xmlns").value()) != ns::contentTypes)
    throw WordError(WordError::Damaged, QStringLiteral("[Content_Types].xml is not a content-types table"));
  FChanged = false;
}

void ContentTypes::CopyFrom(const ContentTypes& other) {
  // An xml_document cannot be assigned; reset with another document makes a deep copy.
  FDoc.reset(other.FDoc);
  FChanged = other.FChanged;
}

void ContentTypes::Clear() {
  FDoc.reset();
  pugi::xml_node root = FDoc.append_child("Types");
  root.append_attribute("xmlns") = ns::contentTypes;
  // A new table has no stored bytes it could match, so it counts as changed.
  FChanged = true;
}

pugi::xml_node ContentTypes::Root() { return FDoc.document_element(); }

namespace {

// The first child `element` whose attribute equals name as partname::Key
// compares them (ASCII letters fold), judged on the UTF-8 bytes: only ASCII
// bytes fold there too, and no string is made per entry.
pugi::xml_node FindByKey(const pugi::xml_node& root, const char* element, const char* attribute, const QString& name) {
  const QByteArray key = partname::Key(name).toUtf8();
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
  for (pugi::xml_node n : root.children(element)) {
    const char* v = n.attribute(attribute).value();
    qsizetype i = 0;
    while (i < key.size() && v[i] && fold(v[i]) == key[i]) ++i;
    // Both texts must end together: without the second test the key "xml" would also match an
    // entry "xmlx".
    if (i == key.size() && !v[i]) return n;
  }
  return {};
}

}  // namespace

// A const method can still return a node that SetOverride writes through, since pugixml handles do
// not carry constness.
pugi::xml_node ContentTypes::FindOverride(const QString& part) const {
  return FindByKey(FDoc.document_element(), "Override", "PartName", part);
}

pugi::xml_node ContentTypes::FindDefault(const QString& extension) const {
  return FindByKey(FDoc.document_element(), "Default", "Extension", extension);
}

QString ContentTypes::TypeOf(const QString& part) const {
  if (pugi::xml_node o = FindOverride(part)) return xml::Attr(o, "ContentType");
  return DefaultFor(partname::Extension(part));
}

bool ContentTypes::HasOverride(const QString& part) const { return bool(FindOverride(part)); }

QString ContentTypes::DefaultFor(const QString& extension) const {
  // An empty key would match a Default whose Extension is missing or empty.
  if (extension.isEmpty()) return {};
  if (pugi::xml_node d = FindDefault(extension)) return xml::Attr(d, "ContentType");
  return {};
}

void ContentTypes::SetOverride(const QString& part, const QString& type) {
  pugi::xml_node o = FindOverride(part);
  // Leaving here keeps FChanged as it was when the entry already says this.
  if (o && xml::Attr(o, "ContentType") == type) return;
  if (!o) {
    o = Root().append_child("Override");
    xml::SetAttr(o, "PartName", part);
  }
  xml::SetAttr(o, "ContentType", type);
  FChanged = true;
}

void ContentTypes::RemoveOverride(const QString& part) {
  if (pugi::xml_node o = FindOverride(part)) {
    Root().remove_child(o);
    FChanged = true;
  }
}

// Changes the type of every part with this extension that has no Override of its own.
void ContentTypes::SetDefault(const QString& extension, const QString& type) {
  pugi::xml_node d = FindDefault(extension);
  if (d && xml::Attr(d, "ContentType") == type) return;
  if (!d) {
    // Defaults come before Overrides, as every writer puts them.
    pugi::xml_node firstOverride = Root().child("Override");
    d = firstOverride ? Root().insert_child_before("Default", firstOverride) : Root().append_child("Default");
    xml::SetAttr(d, "Extension", extension);
  }
  xml::SetAttr(d, "ContentType", type);
  FChanged = true;
}

// The first image/png part in a table without a png Default creates that Default; the next one
// matches it and needs no entry. XML types get an Override instead, because a Default for "xml"
// would also apply to the other XML parts. An Override that the Default makes needless is removed.
void ContentTypes::Assign(const QString& part, const QString& type) {
  const QString ext = partname::Extension(part);
  const QString def = DefaultFor(ext);
  if (def == type) {
    RemoveOverride(part);
  } else if (def.isEmpty() && !ext.isEmpty() && !type.endsWith(QLatin1String("+xml")) &&
             type != QLatin1String(ct::xml)) {
    // Media and other binary types are named by extension.
    SetDefault(ext, type);
    RemoveOverride(part);
  } else {
    SetOverride(part, type);
  }
}

QStringList ContentTypes::OverrideParts() const {
  QStringList out;
  for (pugi::xml_node n : FDoc.document_element().children("Override")) out << xml::Attr(n, "PartName");
  return out;
}

// Leaves FChanged alone; SetChanged is there for the caller to clear it.
QByteArray ContentTypes::Serialize() const { return xml::Serialize(FDoc); }

}  // namespace word::ooxml
