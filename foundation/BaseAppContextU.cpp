#include "BaseAppContextU.h"

TBaseAppContext::TBaseAppContext(const QString& AAppName, int aBaseFontSizeInPt)
    : FUIScaleHelper(std::make_unique<TZuUIScaleHelper>(aBaseFontSizeInPt, HtmlBaseFontSizePt)),
      FAppName(AAppName) {}

TBaseAppContext::~TBaseAppContext() {
  // reset() clears the reference before the object is freed.
  FAppDataDb.reset();
  FEventBus.reset();
  FUIScaleHelper.reset();
}
