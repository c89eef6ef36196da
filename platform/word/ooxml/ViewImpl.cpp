#include "ViewImpl.h"

#include "DocumentImpl.h"
#include "WindowImpl.h"
#include "SettingsPart.h"

namespace word::ooxml {

namespace {

int StoredZoom(DocumentImpl& doc) {
  const pugi::xml_attribute a = SettingsPart(doc).Find("w:zoom").attribute("w:percent");
  bool ok = false;
  const int v = QString::fromUtf8(a.value()).trimmed().remove(QLatin1Char('%')).toInt(&ok);
  return a && ok && v > 0 ? v : 100;
}

}  // namespace

int ZoomPercent(DocumentImpl& doc) {
  DocumentImpl::State& s = doc.S();
  return s.zoom ? *s.zoom : StoredZoom(doc);
}

void WritePendingZoom(DocumentImpl& doc) {
  DocumentImpl::State& s = doc.S();
  if (!s.zoom || (*s.zoom == StoredZoom(doc) && SettingsPart(doc).Find("w:zoom"))) return;
  SettingsPart settings(doc);
  pugi::xml_node zoom = settings.Ensure("w:zoom");
  if (!zoom.attribute("w:percent")) zoom.append_attribute("w:percent");
  zoom.attribute("w:percent").set_value(*s.zoom);
  settings.MarkDirty();  // view state: Saved stays as it is
}

ZoomPtr ViewImpl::Zoom() {
  FWindow->Doc();
  return std::make_shared<ZoomImpl>(FWindow);
}

int ZoomImpl::Percentage() { return ZoomPercent(FWindow->Doc()); }

void ZoomImpl::SetPercentage(int percent) {
  DocumentImpl::State& s = FWindow->Doc().S();
  if (percent < 10 || percent > 500)
    throw WordError(WordError::OutOfRange, QStringLiteral("The zoom percentage %1 is out of range.").arg(percent));
  s.zoom = percent;
  FWindow->ViewChanged();
}

}  // namespace word::ooxml
