#include "ViewImpl.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "WindowImpl.h"
#include "SettingsPart.h"

namespace word::ooxml {

ZoomPtr ViewImpl::Zoom() {
  FWindow->Doc();
  return std::make_shared<ZoomImpl>(FWindow);
}

int ZoomImpl::Percentage() {
  DocumentImpl::State& s = FWindow->Doc().S();
  return s.zoom ? *s.zoom : SettingsPart(*s.pkg, s.mainPart).Zoom();
}

void ZoomImpl::SetPercentage(int percent) {
  DocumentImpl::State& s = FWindow->Doc().S();
  if (percent < 10 || percent > 500)
    throw WordError(WordError::OutOfRange, QStringLiteral("The zoom percentage %1 is out of range.").arg(percent));
  s.zoom = percent;
  FWindow->ViewChanged();
}

}  // namespace word::ooxml
