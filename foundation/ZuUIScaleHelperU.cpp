/*
 * Turns design-time sizes into display sizes through two separate factors: the user's own, read
 * from the parameter store, and the ratio of a screen's pixels per inch to the design value. Both
 * paths end in the same rounding. A helper reads the store once, when it is built, and caches its
 * scaled base size; later changes reach it through the setter.
 */
#include "ZuUIScaleHelperU.h"

#include "params/ParamStore.h"

#include <QDebug>

#include <cmath>

void RegisterUIScaleParams() {
  auto& store = qn::TParamStore::Instance();
  store.RegisterParam(confUIFontScale, QStringLiteral("1"));
  store.RegisterParam(confCustomUiScale, QStringLiteral("1"));
}

float ReadCustomUiScale() {
  const QString text = qn::TParamStore::Instance().GetStr(confCustomUiScale);
  double value = 1;
  if (!qn::TryParseParamFloat(text, value)) {
    qWarning().noquote() << "Params.ini:" << confCustomUiScale << "is not a number:" << text;
    return 1;
  }
  // Tested before the clamp, which would turn 0 into 0.8.
  if (value == 0) return 0;
  return qBound(MinCustomUiScale, float(value), MaxCustomUiScale);
}

int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return int(floor);
  if (diff > 0.5) return int(floor) + 1;
  // An exact half: -2.5 has floor -3, which is odd, so the result is -2.
  return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

float DpiScaleFor(int aPixelsPerInch) { return float(aPixelsPerInch) / float(DesignPixelsPerInch); }

int ScaleForPixelsPerInch(int aOriginalSize, int aPixelsPerInch) {
  // At 96 pixels per inch a size of 13 gives 0.738 x 13 = 9.6, so 10.
  return RoundHalfEven(double(DpiScaleFor(aPixelsPerInch)) * aOriginalSize);
}

TZuUIScaleHelper::TZuUIScaleHelper(int aDesignTimeFontSizePt, int aDesignTimeFontSizePtForHtml)
    : FUserCustomScale(ReadCustomUiScale()),
      FDesignTimeFontSizePt(aDesignTimeFontSizePt),
      FScaledHtmlFontSizePt(aDesignTimeFontSizePtForHtml) {
  FScaledFontSizeInPoint = ScaleFontSize(FDesignTimeFontSizePt);
}

int TZuUIScaleHelper::ScaleFontSize(int aOriginalPoint) const {
  if (FUserCustomScale == 0 || FUserCustomScale == 1) return aOriginalPoint;
  return RoundHalfEven(double(FUserCustomScale) * aOriginalPoint);
}

int TZuUIScaleHelper::ScaleControlSize(int aOriginalSize, quint16 aMinSize) const {
  const int size = ScaleFontSize(aOriginalSize);
  return aMinSize != 0 ? qMax(size, int(aMinSize)) : size;
}

void TZuUIScaleHelper::SetUserCustomScale(float Value) {
  FUserCustomScale = Value;
  // The cached size depends on the factor, so both change together.
  FScaledFontSizeInPoint = ScaleFontSize(FDesignTimeFontSizePt);
}
