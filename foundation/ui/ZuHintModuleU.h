// Balloon hints: a tooltip pointing at a control, and one flashing hint
// shown at a screen point. Main thread only.
#pragma once

#include "ZuClockTimerU.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QWidget>

class QLabel;

// A small balloon with an icon, an optional title and a text; hides itself
// after its time and, when asked, frees itself 100 ms later.
class TZuBalloonHint : public QWidget {
  Q_OBJECT
public:
  explicit TZuBalloonHint(QWidget* parent = nullptr);

  void SetTitle(const QString& aTitle);
  void SetDescription(const QString& aText);
  void SetIcon(const QIcon& aIcon);
  int HideAfter = 600;  // ms
  bool FreeWhenHidden = false;

  QString Title() const;
  QString Description() const;
  void ShowAt(const QPoint& aScreenPos);

private:
  QLabel* FIcon;
  QLabel* FTitle;
  QLabel* FText;
  qn::TClockTimer FHideTimer;
};

class TZuHintModule : public QObject {
  Q_OBJECT
public:
  static TZuHintModule& GetInst();
  static void FreeInst();

  // The three icons; the icon kind passed to the routines is the index.
  QList<QIcon> Icons() const { return FIcons; }
  TZuBalloonHint* FlashingHint() const { return FFlashingHint; }

  // Nothing unless aShow. Shows a balloon pointing at the control's lower
  // middle, plus the offsets, for aSeconds; the balloon frees itself.
  // Returns it (or nullptr when nothing was shown).
  TZuBalloonHint* ShowTooltip(QWidget* aControl, const QString& aText, int aIconKind, bool aShow,
                              int aSeconds, bool aFocus, int aOffsetX, int aOffsetY);
  void ShowFlashingHint(const QPoint& aScreenPos, const QString& aText, const QString& aTitle,
                        int aIconKind, int aHideAfterMs);

  // The screen point a tooltip for the control points at.
  static QPoint TooltipAnchor(const QWidget* aControl, int aOffsetX, int aOffsetY);

private:
  TZuHintModule();
  ~TZuHintModule() override;
  QIcon IconOf(int aKind) const;

  QList<QIcon> FIcons;
  TZuBalloonHint* FFlashingHint;
};
