// The user's own UI scale (0.8 to 2.0, "confCustomUiScale" in the parameter
// store), applied to design-time font sizes on top of the screen's DPI.
#pragma once

#include "ZuEventBusUtils.h"

#include <QObject>
#include <QPointer>

// The parameter names the scale lives under.
inline const QString confUIFontScale = QStringLiteral("confUIFontScale");
inline const QString confCustomUiScale = QStringLiteral("confCustomUiScale");

constexpr float MinCustomUiScale = 0.8f;
constexpr float MaxCustomUiScale = 2.0f;

// Registers both scale parameters with the default "1" (called by
// Foundation::Init). Nothing reads "confUIFontScale"; it is kept registered
// so an existing file keeps its value.
void RegisterUIScaleParams();

// The stored factor. A value that is not a number counts as 1; one outside
// 0.8 to 2.0 (a hand-edited file) is brought into that range; 0 stays 0
// ("unscaled").
float ReadCustomUiScale();

// Rounds to the nearest integer, halves to the even neighbour (13.5 -> 14,
// 16.5 -> 16), whatever the floating-point environment says.
int RoundHalfEven(double value);

// Forms are designed at 130 pixels per inch: a design size at a screen's
// pixels per inch, round(size x ppi / 130) in single precision, halves to
// even. Core code that is handed the ppi scales with it.
constexpr int DesignPixelsPerInch = 130;
float DpiScaleFor(int aPixelsPerInch);
int ScaleForPixelsPerInch(int aOriginalSize, int aPixelsPerInch);

class TZuUIScaleHelper {
public:
  // Reads the stored factor and scales the design-time size with it; the
  // HTML size is kept as given.
  TZuUIScaleHelper(int aDesignTimeFontSizePt, int aDesignTimeFontSizePtForHtml);

  // round(factor x size), halves to even; the size itself when the factor
  // is 0 or 1.
  int ScaleFontSize(int aOriginalPoint) const;
  // The same, then raised to aMinSize when that is not 0.
  int ScaleControlSize(int aOriginalSize, quint16 aMinSize) const;

  float UserCustomScale() const { return FUserCustomScale; }
  // Stores the factor and recomputes the scaled base size; does not write
  // the parameter store.
  void SetUserCustomScale(float Value);

  int DesignTimeFontSizePt() const { return FDesignTimeFontSizePt; }
  int ScaledFontSizeInPoint() const { return FScaledFontSizeInPoint; }
  int ScaledHtmlFontSizePt() const { return FScaledHtmlFontSizePt; }

private:
  float FUserCustomScale = 1;
  int FDesignTimeFontSizePt = 0;
  int FScaledFontSizeInPoint = 0;
  int FScaledHtmlFontSizePt = 0;
};

// Posted on the application event bus when the user changed the factor.
class TEventUserCustomScaleChanged : public TZuEventCopyable<TEventUserCustomScaleChanged> {
public:
  TEventUserCustomScaleChanged(QObject* aSender, float AScale) : FSender(aSender), FScale(AScale) {}
  QObject* Sender() const { return FSender; }
  float Scale() const { return FScale; }

private:
  QPointer<QObject> FSender;
  float FScale = 1;
};
