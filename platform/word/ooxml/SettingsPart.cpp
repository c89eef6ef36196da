#include "SettingsPart.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "PropXml.h"
#include "SchemaOrder.h"
#include "XmlNames.h"

namespace word::ooxml {

SettingsPart::SettingsPart(Package& pkg, QString mainPart, bool* saved)
    : FPkg(pkg), FMainPart(std::move(mainPart)), FSaved(saved) {}

SettingsPart::SettingsPart(DocumentImpl& doc) : SettingsPart(*doc.S().pkg, doc.S().mainPart, &doc.S().saved) {}

QString SettingsPart::Part(bool create) {
  QString part = FPkg.RelatedPart(FMainPart, rel::Type("settings"));
  if (!part.isEmpty() && FPkg.HasPart(part)) return part;
  if (!create) return {};
  part = QStringLiteral("/word/settings.xml");
  for (int n = 2; FPkg.HasPart(part); ++n) part = QStringLiteral("/word/settings%1.xml").arg(n);
  const QByteArray bytes = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                             "<w:settings xmlns:w=\"") +
                           QByteArray(ns::w) + QByteArrayLiteral("\"/>");
  FPkg.PutPart(part, ct::Wml("settings+xml"), bytes);
  FPkg.Rels(FMainPart).AddInternal(rel::Type("settings"), part);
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
  if (Flag(qname) == on) return false;
  props::SetOn(Root(true), SchemaOrder::Settings(), qname, on);
  Changed();
  return true;
}

int SettingsPart::Zoom() {
  const pugi::xml_attribute a = Find("w:zoom").attribute("w:percent");
  bool ok = false;
  const int v = QString::fromUtf8(a.value()).trimmed().remove(QLatin1Char('%')).toInt(&ok);
  return a && ok && v > 0 ? v : 100;
}

void SettingsPart::SetZoom(int percent) {
  if (Zoom() == percent && !Part(false).isEmpty()) return;
  props::SetIntAttr(Ensure("w:zoom"), "w:percent", percent);
  MarkDirty();
}

double SettingsPart::DefaultTabStop() {
  const double twips = Find("w:defaultTabStop").attribute("w:val").as_double();
  return twips >= 20 ? twips / 20.0 : 36.0;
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
