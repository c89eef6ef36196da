#include "SettingsValues.h"

#include "Package.h"
#include "Relationships.h"
#include "SchemaOrder.h"
#include "XmlNames.h"

namespace word::ooxml::settings {

namespace {

QString SettingsPart(Package& pkg, const QString& mainPart) {
  const QString part = pkg.RelatedPart(mainPart, rel::Type("settings"));
  return !part.isEmpty() && pkg.HasPart(part) ? part : QString();
}

}  // namespace

int ReadZoom(Package& pkg, const QString& mainPart) {
  const QString part = SettingsPart(pkg, mainPart);
  if (part.isEmpty()) return 100;
  const pugi::xml_attribute a = pkg.Dom(part).document_element().child("w:zoom").attribute("w:percent");
  bool ok = false;
  const int v = QString::fromUtf8(a.value()).trimmed().remove(QLatin1Char('%')).toInt(&ok);
  return a && ok && v > 0 ? v : 100;
}

double DefaultTabStop(Package& pkg, const QString& mainPart) {
  const QString part = SettingsPart(pkg, mainPart);
  if (part.isEmpty()) return 36.0;
  const pugi::xml_attribute a = pkg.Dom(part).document_element().child("w:defaultTabStop").attribute("w:val");
  const double twips = a.as_double();
  return twips >= 20 ? twips / 20.0 : 36.0;
}

void WriteZoom(Package& pkg, const QString& mainPart, int percent) {
  if (ReadZoom(pkg, mainPart) == percent && !SettingsPart(pkg, mainPart).isEmpty()) return;
  QString part = SettingsPart(pkg, mainPart);
  if (part.isEmpty()) {
    part = QStringLiteral("/word/settings.xml");
    for (int n = 1; pkg.HasPart(part); ++n) part = QStringLiteral("/word/settings%1.xml").arg(n);
    pkg.PutPart(part, ct::Wml("settings+xml"),
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:settings xmlns:w=\"") +
                    ns::w + "\"/>");
    pkg.Rels(mainPart).AddInternal(rel::Type("settings"), part);
  }
  pugi::xml_node zoom = SchemaOrder::Settings().Ensure(pkg.Dom(part).document_element(), "w:zoom");
  if (!zoom.attribute("w:percent")) zoom.append_attribute("w:percent");
  zoom.attribute("w:percent").set_value(percent);
  pkg.MarkDirty(part);
}

}  // namespace word::ooxml::settings
