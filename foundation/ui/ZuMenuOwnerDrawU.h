// The owner-drawn look of the system's popup menus: an icon bar, a grey
// description line under a caption, a rounded gradient selection and
// separators that can carry a group title.
//
// An item's Hint (where Qt keeps an action's status tip) serves two
// purposes: a Hint starting with "&" is the shortcut text shown at the
// right (the Hint without the "&") when the item has no real shortcut; any
// other Hint is the description drawn one point smaller, in grey, under the
// caption. A separator's Hint is its group title.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>

class QAction;
class QMenu;
class QStyle;

// What an item shows besides its icon.
struct TZuMenuItemTexts {
  QString Caption;      // with its "&" mnemonic marker
  QString Shortcut;     // the real shortcut, else the "&" Hint's text
  QString Description;  // the Hint when it does not start with "&"
  bool operator==(const TZuMenuItemTexts&) const = default;
};

class TdmMenuOwnerDraw : public QObject {
  Q_OBJECT
public:
  // Colours of the look.
  static inline const QColor ItemBackground{250, 250, 250};
  static inline const QColor IconBar{233, 238, 238};
  static inline const QColor LineColor{197, 197, 197};  // icon bar border, selection frame
  static inline const QColor SeparatorBackground{221, 231, 238};
  static inline const QColor DisabledText{216, 197, 222};
  static inline const QColor DescriptionText{128, 128, 128};
  static inline const QColor SelectionLight{228, 232, 239};
  static inline const QColor SelectionDark{184, 197, 222};
  static inline const QColor SelectionLower{171, 186, 216};
  static constexpr int IconBarWidth = 26;
  static constexpr int SubmenuArrowWidth = 12;

  explicit TdmMenuOwnerDraw(QObject* parent = nullptr);
  ~TdmMenuOwnerDraw() override;

  // Gives the menu the owner-drawn look (its items and separators).
  void SetupOwnerDraw(QMenu* aPopMenu);
  // The same for the children of an item: its submenu, when it has one.
  void SetupOwnerDraw(QAction* aMenuItem);

  // The texts of an item by the Hint rule.
  static TZuMenuItemTexts ItemTexts(const QAction* aItem);
  // The group title of a separator: its Hint, else the text a section
  // separator was given; empty for a plain line.
  static QString SeparatorHint(const QAction* aItem);
  // True when a menu shows the icon bar: some visible item has an icon or
  // can carry a check mark.
  static bool MenuHasImages(const QMenu* aMenu);
  // The description's font: the caption font in the normal style, one
  // point smaller.
  static QFont DescriptionFont(const QFont& aCaptionFont);

  // The measured sizes; aFont is the caption font.
  static QSize MeasureItem(const TZuMenuItemTexts& aTexts, const QFont& aFont, bool aHasImages,
                           bool aHasSubmenu = false);
  static QSize MeasureSeparator(const QString& aHint, const QFont& aFont);
  // The height of a caption line (the external leading included).
  static int CaptionHeight(const QFont& aFont);

  QStyle* Style() const;

private:
  class TStyle;
  TStyle* FStyle;
};

// The process's one instance, made on first use and freed with the
// application object.
TdmMenuOwnerDraw& dmMenuOwnerDraw();
