/*
 * Keeps the relationships of one source in file order, together with a cached highest "rId" number
 * from which new Ids are made. Load fills the list and resolves internal targets against the
 * source; the add and remove calls change it and mark it changed; Serialize writes it back. The
 * changed flag is not cleared by Serialize, so that is left to the caller through SetChanged.
 */
#include "Relationships.h"

#include "PartName.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"

#include <QSet>

#include <algorithm>

namespace word::ooxml {

Relationships::Relationships(QString source) : FSource(std::move(source)) {}

void Relationships::Load(const QByteArray& bytes, const QString& relsPart) {
  pugi::xml_document doc;
  xml::Parse(doc, bytes, relsPart);
  const pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "Relationships")
    throw WordError(WordError::Damaged, QStringLiteral("%1 is not a relationships part").arg(relsPart));
  FItems.clear();
  FHighestRId = -1;
  QSet<QString> ids;
  for (pugi::xml_node n : root.children("Relationship")) {
    Relationship r;
    r.id = xml::Attr(n, "Id");
    r.type = xml::Attr(n, "Type");
    r.target = xml::Attr(n, "Target");
    r.external = xml::Attr(n, "TargetMode") == QLatin1String("External");
    // Ids are the key for ById and Remove, so each must be present and unique.
    if (r.id.isEmpty() || ids.contains(r.id))
      throw WordError(WordError::Damaged,
                      QStringLiteral("%1 has a missing or repeated relationship Id \"%2\"").arg(relsPart, r.id));
    ids.insert(r.id);
    if (!r.external) r.targetPart = partname::Resolve(FSource, r.target);
    FItems.push_back(r);
  }
  FChanged = false;
}

// The pointer leads into FItems and is good only until the list is next changed.
const Relationship* Relationships::ById(const QString& id) const {
  for (const auto& r : FItems)
    if (r.id == id) return &r;
  return nullptr;
}

const Relationship* Relationships::FirstOfType(const QString& type) const {
  for (const auto& r : FItems)
    if (r.type == type) return &r;
  return nullptr;
}

namespace {
// n of an Id "rId<n>", else 0.
int RIdNumber(const QString& id) {
  if (!id.startsWith(QLatin1String("rId"))) return 0;
  bool ok = false;
  // "rId12" gives 12; "rIdx", or a number too large for int, fails to convert and counts as 0.
  const int n = QStringView(id).mid(3).toInt(&ok);
  return ok ? n : 0;
}
}  // namespace

int Relationships::HighestRIdNumber() const {
  if (FHighestRId < 0) {
    FHighestRId = 0;
    for (const auto& r : FItems) FHighestRId = std::max(FHighestRId, RIdNumber(r.id));
  }
  return FHighestRId;
}

// With rId1, rId7 and "abc" present the next Id is rId8; gaps are not filled.
QString Relationships::NextId() const { return QStringLiteral("rId%1").arg(HighestRIdNumber() + 1); }

void Relationships::Append(const Relationship& r) {
  FItems.push_back(r);
  // While the number is still unknown it is left so, and the next query counts the whole list,
  // this item included.
  if (FHighestRId >= 0) FHighestRId = std::max(FHighestRId, RIdNumber(r.id));
  FChanged = true;
}

QString Relationships::AddInternal(const QString& type, const QString& part) {
  Relationship r;
  r.id = NextId();
  r.type = type;
  // The file gets the relative form, while targetPart keeps the full part name, as Load would
  // resolve it.
  r.target = partname::Relative(FSource, part);
  r.targetPart = part;
  Append(r);
  return r.id;
}

QString Relationships::AddExternal(const QString& type, const QString& target) {
  Relationship r;
  r.id = NextId();
  r.type = type;
  r.target = target;
  r.external = true;
  Append(r);
  return r.id;
}

void Relationships::Add(const Relationship& r) { Append(r); }

void Relationships::Remove(const QString& id) {
  const auto before = FItems.size();
  FItems.removeIf([&](const Relationship& r) { return r.id == id; });
  if (FItems.size() != before) FChanged = true;
  // The removed Id may have been the highest, so it is counted anew. Once rId7 is removed from
  // rId1 and rId7, the next Id is rId2.
  FHighestRId = -1;
}

QByteArray Relationships::Serialize() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Relationships");
  root.append_attribute("xmlns") = ns::packageRels;
  for (const auto& r : FItems) {
    pugi::xml_node n = root.append_child("Relationship");
    xml::SetAttr(n, "Id", r.id);
    xml::SetAttr(n, "Type", r.type);
    xml::SetAttr(n, "Target", r.target);
    // Only external items carry the mode; Load takes its absence as internal. targetPart is not
    // written, since Load derives it again.
    if (r.external) n.append_attribute("TargetMode") = "External";
  }
  return xml::Serialize(doc);
}

}  // namespace word::ooxml
