/*
 * Finds the settings part through the main part's relationship on each call and holds no node
 * between calls. The create flag travels from the public methods through Root to Part: lookups
 * pass false and get an empty node when there is no part, writes pass true. Edits go into the
 * package's DOM, and marking the part dirty makes the save pick them up.
 */
#include "SettingsPart.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "PropXml.h"
#include "SchemaOrder.h"
#include "XmlNames.h"

namespace word::ooxml {

SettingsPart::SettingsPart(DocumentImpl& doc)
    : FPkg(*doc.S().pkg), FMainPart(doc.S().mainPart), FSaved(&doc.S().saved) {}

SettingsPart::SettingsPart(Package& pkg, QString mainPart) : FPkg(pkg), FMainPart(std::move(mainPart)) {}

QString SettingsPart::Part(bool create) {
  Package& pkg = FPkg;
  QString part = pkg.RelatedPart(FMainPart, rel::Type("settings"));
  if (!part.isEmpty() && pkg.HasPart(part)) return part;
  if (!create) return {};
  part = QStringLiteral("/word/settings.xml");
  // The usual name may be taken by a part the main part does not point to; the new one then
  // becomes settings2.xml, or settings3.xml if that exists too.
  for (int n = 2; pkg.HasPart(part); ++n) part = QStringLiteral("/word/settings%1.xml").arg(n);
  const QByteArray bytes = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                             "<w:settings xmlns:w=\"") +
                           QByteArray(ns::w) + QByteArrayLiteral("\"/>");
  pkg.PutPart(part, ct::Wml("settings+xml"), bytes);
  pkg.Rels(FMainPart).AddInternal(rel::Type("settings"), part);
  return part;
}

pugi::xml_node SettingsPart::Root(bool create) {
  const QString part = Part(create);
  if (part.isEmpty()) return {};
  return FPkg.Dom(part).document_element();
}

pugi::xml_node SettingsPart::Find(const char* qname) { return Root(false).child(qname); }

pugi::xml_node SettingsPart::Ensure(const char* qname) { return SchemaOrder::Settings().Ensure(Root(true), qname); }

bool SettingsPart::Flag(const char* qname) { return props::IsOn(Find(qname)); }

bool SettingsPart::SetFlag(const char* qname, bool on) {
  // Comparing first keeps a call that changes nothing from creating the part or clearing Saved.
  if (Flag(qname) == on) return false;
  props::SetOn(Root(true), SchemaOrder::Settings(), qname, on);
  Changed();
  return true;
}

void SettingsPart::Changed() {
  MarkDirty();
  if (FSaved) *FSaved = false;
}

void SettingsPart::MarkDirty() {
  const QString part = Part(false);
  if (!part.isEmpty()) FPkg.MarkDirty(part);
}

}  // namespace word::ooxml
