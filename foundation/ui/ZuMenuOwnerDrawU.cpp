/*
 * Measures and paints popup menus through a proxy style that is set on each menu. For every item
 * the style first finds the QAction behind Qt's style option, then derives its texts, font and
 * icon bar from that action, once while measuring and again while painting. Both passes have to
 * agree on the same margins, so a changed offset in drawItem or drawSeparator needs the matching
 * change in MeasureItem or MeasureSeparator. Where no action is found, or the widget is not a
 * QMenu, the base style does the work.
 */
#include "ZuMenuOwnerDrawU.h"

#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Used for measuring and for drawing captions alike, so the "&" marker takes no width in either.
constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;
constexpr int kIconSize = 16;

// The huge rectangle keeps the text from being limited by it. Only the width depends on the text;
// the height is one font line plus any positive leading, so an empty text still has a full line's
// height.
QSize textSize(const QFontMetrics& fm, const QString& text) {
  const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), kTextFlags, text);
  return {r.width(), fm.height() + qMax(0, fm.leading())};
}

// An item whose text is "-" counts as a separator too, although Qt itself treats it as a normal
// item.
bool isSeparator(const QAction* a) { return a->isSeparator() || a->text() == QLatin1String("-"); }

// The caption font the menu uses for an item (bold for its default item).
QFont captionFont(const QMenu* menu, const QAction* a) {
  QFont f = a->font().resolve(menu->font());
  if (menu->defaultAction() == a) f.setBold(true);
  return f;
}

// Cuts the text at the first tab, where the shortcut begins: "Copy\tCtrl+C" gives "Copy", and a
// text without a tab comes back whole.
QString captionOf(const QString& optionText) {
  const qsizetype tab = optionText.indexOf(u'\t');
  return tab < 0 ? optionText : optionText.left(tab);
}

// The action an option was made for. While painting, the item's place
// tells. While measuring only the caption and kind do, and separators all
// look alike; the menu measures its items in order, so the search starts
// after the item matched last and wraps around. (A measuring option carries
// the whole menu's rectangle, whose middle names some other item.)
const QAction* actionOf(const QStyleOptionMenuItem* opt, const QMenu* menu, bool aPainting) {
  if (aPainting && opt->rect.isValid() && !opt->rect.isEmpty())
    if (const QAction* a = menu->actionAt(opt->rect.center())) return a;
  // The index of the last match is kept as a property on the menu itself, so each menu has its own
  // place in the search.
  static const char* const kCursor = "qnOwnerDrawMeasured";
  const bool sep = opt->menuItemType == QStyleOptionMenuItem::Separator;
  const QString caption = captionOf(opt->text);
  const QList<QAction*> actions = menu->actions();
  const int n = int(actions.size());
  const int start = menu->property(kCursor).isValid() ? menu->property(kCursor).toInt() + 1 : 0;
  for (int k = 0; k < n; ++k) {
    // With five actions and a last match at 2, the order tried is 3, 4, 0, 1, 2. Two items with
    // the same caption are thus matched in turn, and the modulo keeps a stored index in range
    // after actions were removed.
    const int i = (start + k) % n;
    const QAction* a = actions[i];
    // The action's own separator flag is compared, not the isSeparator helper: a "-" item comes
    // with a normal option and is found by its caption.
    if (a->isVisible() && a->isSeparator() == sep && captionOf(a->text()) == caption) {
      const_cast<QMenu*>(menu)->setProperty(kCursor, i);
      return a;
    }
  }
  return nullptr;
}

// The gradient runs over exactly the height of the rectangle; an empty one is skipped.
void fillGradient(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom) {
  if (r.height() <= 0) return;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
}

// The three points are offsets inside the 16-pixel icon square, so the mark sits where an icon
// would.
void drawCheckMark(QPainter& p, const QRect& r, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF o = r.topLeft();
  p.drawPolyline(QPolygonF{o + QPointF(3.5, 8.5), o + QPointF(6.5, 11.5), o + QPointF(12.5, 4.5)});
  p.restore();
}

// The bar fills columns 0 to 25 and its border is drawn in column 26, just outside it; captions
// start at 30. The painter is left with the border's pen, so callers set their own before drawing
// on.
void drawIconBar(QPainter& p, const QRect& r) {
  p.fillRect(QRect(r.left(), r.top(), TdmMenuOwnerDraw::IconBarWidth, r.height()), TdmMenuOwnerDraw::IconBar);
  p.setPen(TdmMenuOwnerDraw::LineColor);
  const int x = r.left() + TdmMenuOwnerDraw::IconBarWidth;
  p.drawLine(x, r.top(), x, r.bottom());
}

}  // namespace

class TdmMenuOwnerDraw::TStyle : public QProxyStyle {
public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (type != CT_MenuItem || !opt || !menu) return QProxyStyle::sizeFromContents(type, option, size, widget);
    // Passing false selects the search by caption, because the option's rectangle does not locate
    // the item during measuring.
    const QAction* a = actionOf(opt, menu, false);
    if (!a) return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (isSeparator(a)) return MeasureSeparator(SeparatorHint(a), menu->font());
    return MeasureItem(ItemTexts(a), captionFont(menu, a), MenuHasImages(menu), a->menu() != nullptr);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const QAction* a = opt && menu && element == CE_MenuItem ? actionOf(opt, menu, true) : nullptr;
    if (!a) return QProxyStyle::drawControl(element, option, p, widget);
    // The drawing helpers change the font, pen and brush freely; this pair of save and restore
    // keeps that from reaching the next item.
    p->save();
    if (isSeparator(a))
      drawSeparator(*p, opt->rect, SeparatorHint(a), menu, MenuHasImages(menu));
    else
      drawItem(*p, *opt, a, menu);
    p->restore();
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
    if (qobject_cast<const QMenu*>(widget)) {
      if (element == PE_PanelMenu) {
        p->fillRect(option->rect, ItemBackground);
        return;
      }
      if (element == PE_FrameMenu) {
        p->save();
        p->setPen(QColor(160, 160, 160));
        p->setBrush(Qt::NoBrush);
        // The outline of a one-pixel pen falls one pixel beyond the rectangle's width and height,
        // so both are reduced to keep the right and bottom edges visible.
        p->drawRect(option->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
      }
    }
    QProxyStyle::drawPrimitive(element, option, p, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (qobject_cast<const QMenu*>(widget)) {
      switch (metric) {
        // One pixel leaves room for the line drawn for PE_FrameMenu; with no further margins the
        // items reach right up to it.
        case PM_MenuPanelWidth: return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin: return 0;
        default: break;
      }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

private:
  // Paints in layers: background, icon bar, selection, texts, then icon and arrow. The selection
  // covers the icon bar, so it has to come before the icon. A disabled item never shows as
  // selected.
  void drawItem(QPainter& p, const QStyleOptionMenuItem& opt, const QAction* a, const QMenu* menu) const {
    const QRect r = opt.rect;
    const bool images = MenuHasImages(menu);
    const bool enabled = opt.state & State_Enabled;
    const bool selected = (opt.state & State_Selected) && enabled;
    const TZuMenuItemTexts texts = ItemTexts(a);
    const QFont font = captionFont(menu, a);
    const int captionHeight = CaptionHeight(font);

    p.fillRect(r, ItemBackground);
    if (images) drawIconBar(p, r);
    if (selected) {
      QPainterPath rounded;
      rounded.addRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), 3, 3);
      p.save();
      // The clip gives the gradients rounded corners. It is lifted again before the outline is
      // drawn, which would otherwise lose part of its stroke.
      p.setClipPath(rounded);
      if (texts.Description.isEmpty()) {
        fillGradient(p, r, SelectionLight, SelectionDark);
      } else {
        // The split lies where the description starts. With a caption height of 16 the upper part
        // is 20 pixels high, and in an item 40 pixels high the lower part gets the other 20.
        const QRect upper(r.left(), r.top(), r.width(), captionHeight + 4);
        fillGradient(p, upper, SelectionLight, SelectionDark);
        fillGradient(p, QRect(r.left(), upper.bottom() + 1, r.width(), r.bottom() - upper.bottom()),
                     SelectionLower, SelectionLight);
      }
      p.restore();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(LineColor);
      p.setBrush(Qt::NoBrush);
      p.drawPath(rounded);
      p.setRenderHint(QPainter::Antialiasing, false);
    }

    const QColor textColor = enabled ? opt.palette.color(QPalette::WindowText) : DisabledText;
    // Four pixels stay free at the right, and 12 more when a submenu arrow goes there: an item 200
    // wide at x = 0 with a submenu has its text end at 183.
    const int right = r.right() - 4 - (a->menu() ? SubmenuArrowWidth : 0);
    const QRect textRect(QPoint(r.left() + (images ? 30 : 4), r.top() + 2), QPoint(right, r.bottom()));
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(textRect, kTextFlags | Qt::AlignLeft | Qt::AlignTop, texts.Caption);
    // Drawn without the mnemonic flag, so an "&" in a shortcut shows as a character.
    if (!texts.Shortcut.isEmpty())
      p.drawText(textRect, Qt::TextSingleLine | Qt::AlignRight | Qt::AlignTop, texts.Shortcut);
    if (!texts.Description.isEmpty()) {
      p.setFont(DescriptionFont(font));
      p.setPen(enabled ? DescriptionText : DisabledText);
      // The text rectangle already starts 2 pixels down, so this puts the description
      // captionHeight + 4 below the item's top, level with the lower gradient.
      p.drawText(textRect.adjusted(0, captionHeight + 2, 0, 0), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop,
                 texts.Description);
    }

    const QRect iconRect(r.left() + 4, r.top() + 2, kIconSize, kIconSize);
    // The icon and the check mark share one place and the icon wins: a checked item with an icon
    // shows only the icon.
    if (!opt.icon.isNull()) {
      opt.icon.paint(&p, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    } else if (opt.checkType != QStyleOptionMenuItem::NotCheckable && opt.checked) {
      drawCheckMark(p, iconRect, textColor);
    }
    if (a->menu()) {
      QStyleOption arrow(opt);
      // The arrow is centred on the caption's strip, not on the full height of an item with a
      // description.
      arrow.rect = QRect(r.right() - SubmenuArrowWidth, r.top(), SubmenuArrowWidth, captionHeight + 4);
      arrow.palette.setColor(QPalette::ButtonText, textColor);
      QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, &p, menu);
    }
  }

  static void drawSeparator(QPainter& p, const QRect& r, const QString& hint, const QMenu* menu, bool images) {
    p.fillRect(r, SeparatorBackground);
    // This is one past the last row, so the two lines take the last two rows: in a plain separator
    // 4 pixels high, rows 2 and 3.
    const int bottom = r.top() + r.height();
    p.setPen(LineColor);
    p.drawLine(r.left(), bottom - 2, r.right(), bottom - 2);
    p.setPen(ItemBackground);
    p.drawLine(r.left(), bottom - 1, r.right(), bottom - 1);
    if (!hint.isEmpty()) {
      p.setFont(menu->font());
      p.setPen(menu->palette().color(QPalette::WindowText));
      const QRect title(QPoint(r.left() + (images ? 10 : 4), r.top()), QPoint(r.right() - 4, bottom - 3));
      p.drawText(title, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter, hint);
    } else if (images) {
      // Drawn last, over the lines, so the icon bar runs unbroken from the items above to those
      // below. A titled separator leaves it out, since its title starts inside the bar's width.
      drawIconBar(p, r);
    }
  }
};

TdmMenuOwnerDraw::TdmMenuOwnerDraw(QObject* parent) : QObject(parent), FStyle(new TStyle) {
  // QWidget::setStyle does not take ownership, so the style is tied to this object's lifetime
  // instead.
  FStyle->setParent(this);
}

TdmMenuOwnerDraw::~TdmMenuOwnerDraw() = default;

QStyle* TdmMenuOwnerDraw::Style() const { return FStyle; }

// Reaches the menu and the submenus its items have at this moment, one level down. Deeper
// submenus, or those attached later, need a call of their own.
void TdmMenuOwnerDraw::SetupOwnerDraw(QMenu* aPopMenu) {
  if (!aPopMenu) return;
  aPopMenu->setStyle(FStyle);
  for (QAction* a : aPopMenu->actions())
    if (a->menu()) a->menu()->setStyle(FStyle);
}

void TdmMenuOwnerDraw::SetupOwnerDraw(QAction* aMenuItem) {
  if (!aMenuItem || !aMenuItem->menu()) return;
  QMenu* sub = aMenuItem->menu();
  sub->setStyle(FStyle);
  for (QAction* a : sub->actions())
    if (a->menu()) a->menu()->setStyle(FStyle);
}

// The shortcut comes from the action's real one, else from the text after a tab, else from an "&"
// Hint: "&Ctrl+C" gives "Ctrl+C" and no description. When one of the first two exists, an "&" Hint
// is not shown at all.
TZuMenuItemTexts TdmMenuOwnerDraw::ItemTexts(const QAction* aItem) {
  TZuMenuItemTexts t;
  t.Caption = captionOf(aItem->text());
  const QString hint = aItem->statusTip();
  t.Shortcut = aItem->shortcut().toString(QKeySequence::NativeText);
  // Qt's own way of naming a shortcut in the text: "Caption\tCtrl+X".
  const qsizetype tab = aItem->text().indexOf(u'\t');
  if (t.Shortcut.isEmpty() && tab >= 0) t.Shortcut = aItem->text().mid(tab + 1);
  const bool hintIsShortcut = hint.startsWith(u'&');
  if (t.Shortcut.isEmpty() && hintIsShortcut) t.Shortcut = hint.mid(1);
  if (!hintIsShortcut) t.Description = hint;
  return t;
}

QString TdmMenuOwnerDraw::SeparatorHint(const QAction* aItem) {
  if (!aItem->statusTip().isEmpty()) return aItem->statusTip();
  const QString text = aItem->text();
  return text == QLatin1String("-") ? QString() : text;
}

bool TdmMenuOwnerDraw::MenuHasImages(const QMenu* aMenu) {
  // A check mark is drawn where an icon goes: without the bar it would
  // overlap the caption.
  for (const QAction* a : aMenu->actions())
    if (a->isVisible() && (!a->icon().isNull() || a->isCheckable())) return true;
  return false;
}

QFont TdmMenuOwnerDraw::DescriptionFont(const QFont& aCaptionFont) {
  QFont f = aCaptionFont;
  f.setBold(false);
  f.setItalic(false);
  // A font sized in pixels reports a point size of -1, so it takes the second branch. A size of 1
  // or less is left as it is.
  if (f.pointSizeF() > 1)
    f.setPointSizeF(f.pointSizeF() - 1);
  else if (f.pixelSize() > 1)
    f.setPixelSize(f.pixelSize() - 1);
  return f;
}

int TdmMenuOwnerDraw::CaptionHeight(const QFont& aFont) { return textSize(QFontMetrics(aFont), QStringLiteral("Ag")).height(); }

// The widths added here mirror drawItem's margins. A caption of 80 and a shortcut of 40 need 80 +
// 40 + 8 = 128; the margins make that 136, the icon bar 162 and a submenu arrow 174. Drawing then
// has x = 30 to 157 for the text, which is again 128.
QSize TdmMenuOwnerDraw::MeasureItem(const TZuMenuItemTexts& aTexts, const QFont& aFont, bool aHasImages,
                                    bool aHasSubmenu) {
  const QFontMetrics fm(aFont);
  QSize caption = textSize(fm, aTexts.Caption);
  caption.setHeight(CaptionHeight(aFont));
  // A shortcut taken from the Hint needs its room as much as a real one.
  if (!aTexts.Shortcut.isEmpty()) caption.rwidth() += fm.horizontalAdvance(aTexts.Shortcut) + 8;
  QSize description(0, 0);
  if (!aTexts.Description.isEmpty()) {
    // Measured at the caption's size, though it is painted one point smaller, so the reserved room
    // errs on the large side.
    QFont normal = aFont;
    normal.setBold(false);
    normal.setItalic(false);
    description = textSize(QFontMetrics(normal), aTexts.Description);
  }
  int width = qMax(description.width(), caption.width()) + 8;
  if (aHasImages) width += IconBarWidth;
  if (aHasSubmenu) width += SubmenuArrowWidth;
  return {width, caption.height() + description.height() + 8};
}

QSize TdmMenuOwnerDraw::MeasureSeparator(const QString& aHint, const QFont& aFont) {
  if (aHint.isEmpty()) return {10, 4};
  const QSize s = textSize(QFontMetrics(aFont), aHint);
  // The 14 is drawSeparator's indent of 10 beside an icon bar plus 4 at the right.
  return {s.width() + 14, s.height() + 8};
}

TdmMenuOwnerDraw& dmMenuOwnerDraw() {
  // The application object owns the instance. When it deletes it, the QPointer turns null, and a
  // later call makes a new one instead of returning a dangling reference; qApp has to exist by
  // then.
  static QPointer<TdmMenuOwnerDraw> instance;
  if (!instance) instance = new TdmMenuOwnerDraw(qApp);
  return *instance;
}
