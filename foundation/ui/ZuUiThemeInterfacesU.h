// What a UI theme tells controls that imitate states themselves.
#pragma once

#include <QColor>

class IZuUiThemeProvider {
public:
  virtual ~IZuUiThemeProvider() = default;
  // A button's face while pressed, and normally.
  virtual QColor GetButtonPressedColor() const = 0;
  virtual QColor GetButtonNormalColor() const = 0;
};
