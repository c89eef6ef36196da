/*
 * Reads and sets the zoom through the document's state, where a value set in the session overrides
 * the stored one. ViewImpl and ZoomImpl hold just the window, so separate Zoom objects agree.
 */
#include "ViewImpl.h"

#include "DocumentImpl.h"
#include "WindowImpl.h"
#include "SettingsValues.h"

namespace word::ooxml {

int ZoomPercent(DocumentImpl& doc) {
  DocumentImpl::State& s = doc.S();
  return s.zoom ? *s.zoom : settings::ReadZoom(*s.pkg, s.mainPart);
}

void WritePendingZoom(DocumentImpl& doc) {
  DocumentImpl::State& s = doc.S();
  if (s.zoom) settings::WriteZoom(*s.pkg, s.mainPart, *s.zoom);  // view state: Saved stays as it is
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
  // Set before the host is told, so that it can read the new value.
  s.zoom = percent;
  FWindow->ViewChanged();
}

}  // namespace word::ooxml
