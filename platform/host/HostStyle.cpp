/*
 * Wraps the application's style in a proxy that changes only tool buttons for which ArrowBeside
 * holds. For those, sizeFromContents adds one arrow width and drawComplexControl paints the face,
 * caption and arrow in separate steps. CaptionRect and ArrowRect split the button's rectangle from
 * the same two style metrics, so the measured size and the painted columns agree. Other controls
 * go straight to the base style.
 */
#include "HostStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionToolButton>

namespace host {

namespace {

const QStyle* StyleOf(const QWidget* w) { return w ? w->style() : QApplication::style(); }

int FrameWidth(const QWidget* w) { return StyleOf(w)->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w); }

int ArrowWidth(const QWidget* w) { return StyleOf(w)->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, w); }

}  // namespace

HostStyle::HostStyle(QStyle* base) : QProxyStyle(base) { setObjectName(QStringLiteral("hostStyle")); }

void HostStyle::Install() {
  // A second call finds the proxy in place and returns, so the arrow's width is not added twice.
  if (qobject_cast<HostStyle*>(QApplication::style())) return;
  // A fresh instance is needed because QProxyStyle takes ownership of its base, while the
  // application owns the style in use.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;  // the style in use cannot be made again: it stays as it is
  QApplication::setStyle(new HostStyle(base));
}

bool HostStyle::ArrowBeside(const QStyleOptionToolButton& option) {
  return (option.features & QStyleOptionToolButton::HasMenu) &&
         !(option.features & QStyleOptionToolButton::MenuButtonPopup);
}

QRect HostStyle::ArrowRect(const QRect& rect, const QWidget* button) {
  // QRect::right() is left + width - 1, hence the + 1. With a rect 80 wide at x 0, fw 2 and aw 12,
  // the arrow covers x 66 to 77 and the caption x 2 to 65.
  const int fw = FrameWidth(button), aw = ArrowWidth(button);
  return QRect(rect.right() - fw - aw + 1, rect.top() + fw, aw, rect.height() - 2 * fw);
}

QRect HostStyle::CaptionRect(const QRect& rect, const QWidget* button) {
  const int fw = FrameWidth(button), aw = ArrowWidth(button);
  return QRect(rect.left() + fw, rect.top() + fw, rect.width() - 2 * fw - aw, rect.height() - 2 * fw);
}

QSize HostStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type == CT_ToolButton)
    if (const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option); tb && ArrowBeside(*tb))
      s.rwidth() += ArrowWidth(widget);
  return s;
}

void HostStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  const auto* tb = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (control != CC_ToolButton || !tb || !ArrowBeside(*tb))
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  // The button's face without caption or arrow, then each in its column.
  QStyleOptionToolButton face = *tb;
  // Without HasMenu the base style does not paint its own arrow on the face.
  face.features &= ~QStyleOptionToolButton::HasMenu;
  face.text.clear();
  face.icon = QIcon();
  QProxyStyle::drawComplexControl(control, &face, painter, widget);
  QStyleOptionToolButton caption = *tb;
  caption.rect = CaptionRect(tb->rect, widget);
  proxy()->drawControl(CE_ToolButtonLabel, &caption, painter, widget);
  const QRect column = ArrowRect(tb->rect, widget);
  // Leaves 2 px around the arrow on the column's tighter side.
  const int side = qMin(column.width(), column.height()) - 4;
  QStyleOption arrow = *tb;
  arrow.rect = QRect(0, 0, side, side);
  arrow.rect.moveCenter(column.center());
  proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

}  // namespace host
