/*
 * Reads and writes single settings through a short-lived SettingsPart over the package, with
 * defaults for missing or unusable values.
 */
#include "SettingsValues.h"

#include "SettingsPart.h"

namespace word::ooxml::settings {

int ReadZoom(Package& pkg, const QString& mainPart) {
  const pugi::xml_attribute a = SettingsPart(pkg, mainPart).Find("w:zoom").attribute("w:percent");
  bool ok = false;
  const int v = QString::fromUtf8(a.value()).trimmed().remove(QLatin1Char('%')).toInt(&ok);
  // Both 150 and 150% give 150; zero, a negative number or other text gives 100.
  return a && ok && v > 0 ? v : 100;
}

double DefaultTabStop(Package& pkg, const QString& mainPart) {
  const pugi::xml_attribute a = SettingsPart(pkg, mainPart).Find("w:defaultTabStop").attribute("w:val");
  const double twips = a.as_double();
  // 720 twips give 36 points; anything under 20 twips (one point) falls back to 36.
  return twips >= 20 ? twips / 20.0 : 36.0;
}

void WriteZoom(Package& pkg, const QString& mainPart, int percent) {
  SettingsPart settings(pkg, mainPart);
  // A missing part also reads as 100, so without the Exists test writing 100 would not create it.
  if (settings.Exists() && ReadZoom(pkg, mainPart) == percent) return;
  pugi::xml_node zoom = settings.Ensure("w:zoom");
  if (!zoom.attribute("w:percent")) zoom.append_attribute("w:percent");
  zoom.attribute("w:percent").set_value(percent);
  settings.MarkDirty();
}

}  // namespace word::ooxml::settings
