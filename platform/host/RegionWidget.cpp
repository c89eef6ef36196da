/*
 * Builds the widgets of one pane region once, then shows, hides and sizes them in redraw, the
 * single place where the pane's state becomes a drawing. Attach, Detach, a drag of the grip and
 * the pane's stateChanged signal lead there. Clicks only call the pane, so the drawing changes
 * when the pane reports back. A rise in the pane's highlight count, noticed during redraw, starts
 * a timed flash that runs beside the drawing.
 */
#include "RegionWidget.h"

#include "TaskPane.h"
#include "clock/TimerService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace host {

using addin::PanePosition;
using addin::RegionState;
using addin::TaskPane;

namespace {

// A thin widget that reports a click or a horizontal drag.
class EdgeWidget : public QWidget {
public:
  explicit EdgeWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
  std::function<void()> OnClick;
  std::function<void(int dx)> OnDrag;

protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Global coordinates are used because the widget itself moves while a drag resizes the region.
    FLastX = e->globalPosition().toPoint().x();
    // Reports on the press, without waiting for the release.
    if (OnClick) OnClick();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Mouse tracking is off by default, so moves arrive only while a button is held. Each one
    // reports the step since the last, not the distance from the press.
    const int x = e->globalPosition().toPoint().x();
    if (OnDrag) OnDrag(x - FLastX);
    FLastX = x;
  }

private:
  int FLastX = 0;
};

QToolButton* HeaderButton(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setObjectName(name);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

RegionWidget::RegionWidget(PanePosition position, QWidget* parent) : QWidget(parent), FPosition(position) {
  setObjectName(QStringLiteral("region") + addin::PositionName(position));
  const bool top = isTop();
  FLayout = new QBoxLayout(top ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);

  FHeader = new QWidget(this);
  auto* header = new QHBoxLayout(FHeader);
  header->setContentsMargins(4, 0, 0, 0);
  header->setSpacing(0);
  FCaption = new QLabel(FHeader);
  FCaption->setObjectName(QStringLiteral("caption"));
  FMinimize = HeaderButton(QStringLiteral("\u2013"), QStringLiteral("minimize"), FHeader);
  FClose = HeaderButton(QStringLiteral("\u00d7"), QStringLiteral("close"), FHeader);
  header->addWidget(FCaption, top ? 0 : 1);
  header->addWidget(FMinimize);
  header->addWidget(FClose);

  FBody = new QWidget(this);
  FBodyLayout = new QVBoxLayout(FBody);
  FBodyLayout->setContentsMargins(0, 0, 0, 0);

  FBar = new QToolButton(this);
  FBar->setObjectName(QStringLiteral("minimizedBar"));
  FBar->setAutoRaise(true);
  FBar->setAutoFillBackground(true);
  FBar->setBackgroundRole(QPalette::Midlight);
  FBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  FStrip = new EdgeWidget(this);
  FStrip->setObjectName(QStringLiteral("restoreStrip"));
  FStrip->setBackgroundRole(QPalette::Highlight);
  auto* grip = new EdgeWidget(this);
  grip->setObjectName(QStringLiteral("splitter"));
  grip->setCursor(Qt::SizeHorCursor);
  grip->setFixedWidth(4);
  grip->setBackgroundRole(QPalette::Mid);
  // In a top region the grip joins no layout, and redraw keeps it hidden there.
  FGrip = grip;

  // The grip sits on the side that faces the editor.
  if (top) {
    FLayout->addWidget(FBody, 1);
    FLayout->addWidget(FHeader);
    FLayout->addWidget(FBar);
    FLayout->addWidget(FStrip);
  } else {
    auto* column = new QWidget(this);
    auto* inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(FHeader);
    inner->addWidget(FBody, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    if (position == PanePosition::Right) row->addWidget(grip);
    row->addWidget(column, 1);
    row->addWidget(FBar);
    row->addWidget(FStrip);
    if (position == PanePosition::Left) row->addWidget(grip);
    FLayout->addLayout(row, 1);
  }

  connect(FClose, &QToolButton::clicked, this, [this] {
    if (FPane) FPane->UserClickedClose();
  });
  connect(FMinimize, &QToolButton::clicked, this, [this] {
    if (FPane) FPane->SetRegionState(RegionState::Minimized);
  });
  connect(FBar, &QToolButton::clicked, this, [this] {
    if (FPane) FPane->UserClickedRestore();
  });
  static_cast<EdgeWidget*>(FStrip)->OnClick = [this] {
    if (FPane) FPane->UserClickedRestore();
  };
  grip->OnDrag = [this](int dx) {
    // The sign follows the side facing the editor: in a right region 240 wide, a drag 30 px to the
    // left gives dx -30 and a width of 270. The width stays within 80 to 800.
    FWidth = qBound(80, FWidth + (FPosition == PanePosition::Left ? dx : -dx), 800);
    redraw();
  };
  redraw();
}

TaskPane* RegionWidget::Pane() const { return FPane.data(); }

// The child widgets still exist here, since QWidget's destructor deletes them after this body, so
// the redraw inside Detach can use them.
RegionWidget::~RegionWidget() {
  // A pane still here belongs to the framework: give it back rather than
  // delete it with the frame.
  if (FPane) Detach(FPane);
}

void RegionWidget::Attach(TaskPane* pane, const addin::PaneKindDecl& kind) {
  if (FPane && FPane != pane) Detach(FPane);
  FPane = pane;
  FKind = kind;
  // Highlights from before the attachment count as seen, so attaching a pane does not flash for
  // them.
  FSeenHighlights = pane->HighlightCount();
  FBodyLayout->addWidget(pane);
  connect(pane, &TaskPane::stateChanged, this, &RegionWidget::redraw);
  // Queued, so the redraw comes on a later pass, after the pane's destructor has finished. FPane
  // is null by then, unless another pane was attached, and the region draws nothing.
  connect(pane, &QObject::destroyed, this, &RegionWidget::redraw, Qt::QueuedConnection);
  redraw();
}

bool RegionWidget::Detach(TaskPane* pane) {
  if (!pane || pane != FPane) return false;
  // Cut first, so that hiding and unparenting the pane cannot call back into redraw.
  disconnect(pane, nullptr, this, nullptr);
  FBodyLayout->removeWidget(pane);
  pane->hide();
  // As a child the pane would be deleted together with the region.
  pane->setParent(nullptr);
  FPane = nullptr;
  redraw();
  return true;
}

void RegionWidget::redraw() {
  TaskPane* pane = FPane;
  Drawn drawn = Drawn::Nothing;
  if (pane && pane->Visible()) {
    switch (pane->GetRegionState()) {
      case RegionState::Normal: drawn = Drawn::Normal; break;
      case RegionState::Minimized: drawn = Drawn::Minimized; break;
      case RegionState::Hidden: drawn = Drawn::Strip; break;
    }
  }
  FDrawn = drawn;
  // FKind outlives a detached pane, so its flags count only while there is one.
  const int flags = pane ? FKind.flags : 0;
  const QString caption = pane ? pane->Caption() : QString();
  FCaption->setText(caption);
  // A side bar is too narrow for the caption: it shows an arrow towards the
  // editor, the caption as its tooltip.
  FBar->setText(isTop() ? caption
                        : QString(FPosition == PanePosition::Left ? QChar(0x203A) : QChar(0x2039)));
  FBar->setToolTip(caption);
  FMinimize->setVisible(flags & addin::AllowMinimizedState);

  FHeader->setVisible(drawn == Drawn::Normal && (flags & addin::AlwaysShowHeader));
  FBody->setVisible(drawn == Drawn::Normal);
  // Detach and earlier states leave the pane explicitly hidden; showing FBody alone would not
  // bring it back.
  if (pane) pane->setVisible(drawn == Drawn::Normal);
  FBar->setVisible(drawn == Drawn::Minimized);
  FStrip->setVisible(drawn == Drawn::Strip);
  FGrip->setVisible(drawn == Drawn::Normal && (flags & addin::Splitter) && !isTop());
  setVisible(drawn != Drawn::Nothing);

  const int big = QWIDGETSIZE_MAX;
  // Releases the fixed size of the previous drawing before the new one is set.
  setMinimumSize(0, 0);
  setMaximumSize(big, big);
  if (isTop()) {
    // The kind's fixed height wins; without one the pane's size hint decides. A kind with
    // fixedHeight 0 and a hint of 90 is drawn 90 high, but 24 when minimized and 5 as a strip.
    int height = FKind.fixedHeight > 0 ? FKind.fixedHeight : (pane ? pane->sizeHint().height() : 0);
    if (drawn == Drawn::Minimized) height = kBarSize;
    if (drawn == Drawn::Strip) height = kStripSize;
    setFixedHeight(height);
  } else {
    // FWidth itself is left alone, so a region dragged to 300 returns to 300 after being
    // minimized.
    int width = FWidth;
    if (drawn == Drawn::Minimized) width = kBarSize;
    if (drawn == Drawn::Strip) width = kStripSize;
    setFixedWidth(width);
  }

  // Several highlights since the last redraw start one run of flashes, not one run each.
  if (pane && pane->HighlightCount() > FSeenHighlights) {
    FSeenHighlights = pane->HighlightCount();
    flash();
  }
}

// Three flashes in 600 ms: on and off for 100 ms each, on the timer
// service, so tests move through them with the manual clock.
void RegionWidget::flash() {
  // A highlight that arrives during a run is already marked as seen by redraw, so it adds no
  // further flashes.
  if (FFlashStep > 0) return;  // already flashing
  // Counts half periods: 2 * 3 = 6 steps of 600 / 6 = 100 ms. The first lit phase is set below,
  // before the timer's first tick. The ticks then give 5 off, 4 on, 3 off, 2 on, 1 off and 0 off,
  // and FFlashes rises at 4, 2 and 0.
  FFlashStep = 2 * kFlashes;
  const qint64 half = kFlashMs / (2 * kFlashes);
  auto service = qn::TimerService();
  // The tick is built before Start returns the timer's id, so it reads the id through this shared
  // box when it stops the timer.
  auto id = std::make_shared<qn::TTimerId>(0);
  auto tick = [this, id, service] {
    --FFlashStep;
    const bool on = FFlashStep % 2 == 0 && FFlashStep > 0;
    if (FFlashStep % 2 == 0) ++FFlashes;  // one on-and-off period done
    setBackgroundRole(on ? QPalette::Highlight : QPalette::Window);
    setAutoFillBackground(on);
    // The strip fills its own background and would cover the region's flash, so its colour changes
    // too.
    FStrip->setBackgroundRole(on ? QPalette::BrightText : QPalette::Highlight);
    if (FFlashStep == 0) service->Stop(*id);
  };
  setBackgroundRole(QPalette::Highlight);
  setAutoFillBackground(true);
  *id = service->Start(this, half, false, tick);
}

}  // namespace host
