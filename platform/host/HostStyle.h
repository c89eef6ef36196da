// The host's look: the platform's style with one thing put right. A tool
// button that drops its menu down (at once, or after a delay: every popup
// mode but the split button) gets its arrow in a column of its own beside
// its caption, and its size makes room for that column. The platform style
// draws that arrow over the caption's lower right corner and makes no room
// for it, so a "Menu" button's arrow covers its last letter.
//
// The host installs it for the whole application when it starts (the add-in's
// panes and forms are drawn by it too).
#pragma once

#include <QProxyStyle>

class QStyleOptionToolButton;

namespace host {

class HostStyle : public QProxyStyle {
  Q_OBJECT
public:
  explicit HostStyle(QStyle* base);

  // Makes it the application's style, over the style in use; once.
  static void Install();

  // Whether the button's arrow sits beside its caption (it drops a menu
  // down and is no split button).
  static bool ArrowBeside(const QStyleOptionToolButton& option);
  // The caption's and the arrow's columns of such a button drawn in rect.
  static QRect CaptionRect(const QRect& rect, const QWidget* button);
  static QRect ArrowRect(const QRect& rect, const QWidget* button);

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

}  // namespace host
