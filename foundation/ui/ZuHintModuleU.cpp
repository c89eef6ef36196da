/*
 * Shows timed balloon windows, either a fresh one per tooltip or one kept for flashing hints.
 * TZuHintModule fills a TZuBalloonHint with text, icon and lifetime, then calls ShowAt, which
 * reads the lifetime settings, places the window and starts the hide timer. Tooltip balloons
 * delete themselves after hiding, whereas the flashing one lives as long as the module.
 */
#include "ZuHintModuleU.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include <cmath>

// ---------------------------------------------------------------- balloon

TZuBalloonHint::TZuBalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      FIcon(new QLabel(this)),
      FTitle(new QLabel(this)),
      FText(new QLabel(this)) {
  // Without this the balloon could become the active window and take the keyboard from the control
  // it describes.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  setPalette(QApplication::palette("QToolTip"));
  FTitle->setTextFormat(Qt::PlainText);
  FText->setTextFormat(Qt::PlainText);
  FText->setWordWrap(true);
  QFont bold = FTitle->font();
  bold.setBold(true);
  FTitle->setFont(bold);
  FTitle->hide();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->addWidget(FIcon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(FTitle, 0, 1);
  grid->addWidget(FText, 1, 1);
}

void TZuBalloonHint::SetTitle(const QString& aTitle) {
  FTitle->setText(aTitle);
  FTitle->setVisible(!aTitle.isEmpty());
}

void TZuBalloonHint::SetDescription(const QString& aText) { FText->setText(aText); }

void TZuBalloonHint::SetIcon(const QIcon& aIcon) { FIcon->setPixmap(aIcon.pixmap(24, 24)); }

QString TZuBalloonHint::Title() const { return FTitle->text(); }

QString TZuBalloonHint::Description() const { return FText->text(); }

void TZuBalloonHint::ShowAt(const QPoint& aScreenPos) {
  adjustSize();
  move(aScreenPos);
  show();
  raise();
  // Copied when shown, so setting FreeWhenHidden later has no effect on this showing.
  const bool free = FreeWhenHidden;
  FHideTimer.Start(HideAfter, [this, free] {
    hide();
    if (free) FHideTimer.Start(100, [this] { deleteLater(); });
  });
}

// ---------------------------------------------------------------- module

namespace {
TZuHintModule* gHintModule = nullptr;
}  // namespace

TZuHintModule& TZuHintModule::GetInst() {
  // Created on first use, and again on the first use after FreeInst. The constructor asks the
  // application style for icons, so a QApplication must exist by then.
  if (!gHintModule) gHintModule = new TZuHintModule;
  return *gHintModule;
}

void TZuHintModule::FreeInst() {
  delete gHintModule;
  gHintModule = nullptr;
}

TZuHintModule::TZuHintModule() {
  QStyle* style = QApplication::style();
  FIcons = {style->standardIcon(QStyle::SP_MessageBoxInformation),
            style->standardIcon(QStyle::SP_MessageBoxWarning),
            style->standardIcon(QStyle::SP_MessageBoxCritical)};
  // No parent owns this window, so the destructor deletes it.
  FFlashingHint = new TZuBalloonHint;
  FFlashingHint->HideAfter = 600;
}

TZuHintModule::~TZuHintModule() { delete FFlashingHint; }

// A kind outside 0 to 2 gives an empty icon rather than an error.
QIcon TZuHintModule::IconOf(int aKind) const { return FIcons.value(aKind); }

QPoint TZuHintModule::TooltipAnchor(const QWidget* aControl, int aOffsetX, int aOffsetY) {
  // geometry() is relative to the parent, hence the mapping through it; a window's geometry is
  // already in screen coordinates. A control at (10, 20) sized 100 by 25 gives (60, 37) before
  // mapping, as 17.5 is truncated to 17.
  const QRect g = aControl->geometry();
  const QPoint inParent(g.left() + g.width() / 2, g.top() + int(std::trunc(g.height() * 0.7)));
  const QWidget* parent = aControl->parentWidget();
  const QPoint onScreen = parent && !aControl->isWindow() ? parent->mapToGlobal(inParent) : inParent;
  return onScreen + QPoint(aOffsetX, aOffsetY);
}

TZuBalloonHint* TZuHintModule::ShowTooltip(QWidget* aControl, const QString& aText, int aIconKind,
                                           bool aShow, int aSeconds, bool aFocus, int aOffsetX,
                                           int aOffsetY) {
  if (!aShow || !aControl) return nullptr;
  if (aFocus && aControl->isEnabled() && aControl->isVisible() && aControl->focusPolicy() != Qt::NoFocus)
    aControl->setFocus(Qt::OtherFocusReason);
  auto* hint = new TZuBalloonHint;
  hint->SetDescription(aText);
  hint->SetIcon(IconOf(aIconKind));
  hint->HideAfter = aSeconds * 1000;
  hint->FreeWhenHidden = true;
  hint->ShowAt(TooltipAnchor(aControl, aOffsetX, aOffsetY));
  return hint;
}

void TZuHintModule::ShowFlashingHint(const QPoint& aScreenPos, const QString& aText,
                                     const QString& aTitle, int aIconKind, int aHideAfterMs) {
  // One balloon serves every call, so a new hint replaces the text of one still on screen.
  FFlashingHint->SetDescription(aText);
  FFlashingHint->SetTitle(aTitle);
  FFlashingHint->SetIcon(IconOf(aIconKind));
  FFlashingHint->HideAfter = aHideAfterMs;
  FFlashingHint->ShowAt(aScreenPos);
}
