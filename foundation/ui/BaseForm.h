// The base of the system's forms. Every form is designed at 130 pixels per
// inch; pixel sizes are scaled by the screen's pixels per inch over 130, and
// forms resize their fonts when the user's UI scale changes.
#pragma once

#include <QDialog>

class QVBoxLayout;

class TfrmBase : public QDialog {
  Q_OBJECT
public:
  static constexpr int DesignPixelsPerInch = 130;

  explicit TfrmBase(QWidget* parent = nullptr);

  // Called with 9, the scale helper's scaled size and the factor when a
  // form is set up and whenever the user's scale changes. Forms override it
  // to resize their fonts and controls; the base does nothing.
  virtual void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale);

  // A design-time pixel size (or font size in pixels) at the screen's DPI.
  static int ScaleControlSize(int aOriginalPoint);
  static int ScaleFontSize(int aOriginalPoint);
  // The screen's pixels per inch over 130, in single precision.
  static float GetDpiScale();
  static int GetScreenPixelsPerInch();
  // The same two for a given pixels-per-inch value.
  static float DpiScaleFor(int aPixelsPerInch);
  static int ScaleForPixelsPerInch(int aOriginalSize, int aPixelsPerInch);

protected:
  void showEvent(QShowEvent* event) override;
  // The common start of a designed form: name, caption, design size and
  // font (pixel height) scaled, placed over the main form; returns the
  // form's outer column layout without margins or spacing.
  QVBoxLayout* SetUpDesignedForm(const QString& aName, const QString& aCaption, int aDesignWidth,
                                 int aDesignHeight, const QString& aFontFamily, int aFontPixels);

private:
  bool FPlaced = false;
};
