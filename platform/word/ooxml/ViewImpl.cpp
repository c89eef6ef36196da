#include "ViewImpl.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "WindowImpl.h"
#include "SettingsValues.h"

namespace word::ooxml {

ZoomPtr ViewImpl::Zoom() {
  FWindow->Doc();
  return std::make_shared<ZoomImpl>(FWindow);
}

int ZoomImpl::Percentage() {
  DocumentImpl::State& s = FWindow->Doc().S();
  return s.zoom ? *s.zoom : settings::ReadZoom(*s.pkg, s.mainPart);
}

void ZoomImpl::SetPercentage(int percent) {
  DocumentImpl::State& s = FWindow->Doc().S();
  if (percent < 10 || percent > 500)
    throw WordError(WordError::OutOfRange, QStringLiteral("The zoom percentage %1 is out of range.").arg(percent));
  s.zoom = percent;
  FWindow->ViewChanged();
}

}  // namespace word::ooxml
