/*
 * Sizes, fonts and positions a form from its design-time pixels. The scaling helpers end in
 * GetScreenPixelsPerInch, which asks the primary screen on each call, so a form on another monitor
 * still gets the primary's scale. The constructor sets defaults that SetUpDesignedForm replaces,
 * and showEvent applies the position at most once.
 */
#include "BaseForm.h"

#include "ZuUIScaleHelperU.h"
#include "ZuUiUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("frmBase"));
  resize(ScaleControlSize(617), ScaleControlSize(359));
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(ScaleControlSize(17));
  setFont(f);
  SetFormPosition(this, poScreenCenter);
}

void TfrmBase::UpdateFontSize(int, int, float) {}

// The leading :: picks the free function; without it the member would call itself forever.
float TfrmBase::DpiScaleFor(int aPixelsPerInch) { return ::DpiScaleFor(aPixelsPerInch); }

int TfrmBase::ScaleForPixelsPerInch(int aOriginalSize, int aPixelsPerInch) {
  return ::ScaleForPixelsPerInch(aOriginalSize, aPixelsPerInch);
}

int TfrmBase::GetScreenPixelsPerInch() {
  QScreen* s = QGuiApplication::primaryScreen();
  // Rounded to the nearest whole number, so 95.8 gives 96, which is also the value used when there
  // is no screen.
  return s ? int(std::lround(s->logicalDotsPerInch())) : 96;
}

float TfrmBase::GetDpiScale() { return DpiScaleFor(GetScreenPixelsPerInch()); }

int TfrmBase::ScaleControlSize(int aOriginalPoint) {
  return ScaleForPixelsPerInch(aOriginalPoint, GetScreenPixelsPerInch());
}

int TfrmBase::ScaleFontSize(int aOriginalPoint) { return ScaleControlSize(aOriginalPoint); }

void TfrmBase::showEvent(QShowEvent* event) {
  // A form shown without ShowModalEx still appears where its position says.
  if (!FPlaced && !isModal() && isWindow()) ApplyFormPosition(this);
  // Set even when no position was applied, so hiding and showing the form again leaves it where
  // the user moved it.
  FPlaced = true;
  QDialog::showEvent(event);
}

QVBoxLayout* TfrmBase::SetUpDesignedForm(const QString& aName, const QString& aCaption, int aDesignWidth,
                                         int aDesignHeight, const QString& aFontFamily, int aFontPixels) {
  setObjectName(aName);
  setWindowTitle(aCaption);
  resize(ScaleControlSize(aDesignWidth), ScaleControlSize(aDesignHeight));
  QFont formFont(aFontFamily);
  formFont.setPixelSize(ScaleControlSize(aFontPixels));
  setFont(formFont);
  SetFormPosition(this, poMainFormCenter);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  return outer;
}
