// The widget-side routines of the small helpers: rectangles between a
// widget's client coordinates and the screen.
#pragma once

#include <QRect>

class QWidget;

// Both corners of the rectangle mapped from the widget's coordinates to the
// screen's, and back.
QRect ClientToScreenRect(const QWidget* aControl, const QRect& aRect);
QRect ScreenToClientRect(const QWidget* aControl, const QRect& aRect);
