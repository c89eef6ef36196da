// One task-pane region of a frame (left, right or top). It draws the pane
// the framework attached according to the pane's state: nothing while the
// pane is not visible; in Normal the header (caption, minimize, close; only
// with AlwaysShowHeader) and the pane at full size (top kinds at their
// fixed height); Minimized as a 24 px bar with the caption; Hidden as a
// 5 px restore strip. Clicks go back to the pane (UserClickedClose,
// UserClickedRestore), which decides; the drawing follows stateChanged.
// The pane stays the framework's: held by QPointer, handed back on Detach.
#pragma once

#include "PaneTypes.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QBoxLayout;

namespace addin { class TaskPane; }

namespace host {

class RegionWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr int kBarSize = 24;
  static constexpr int kStripSize = 5;
  static constexpr int kSideWidth = 240;
  static constexpr int kFlashes = 3;
  static constexpr int kFlashMs = 600;

  enum class Drawn { Nothing, Normal, Minimized, Strip };

  RegionWidget(addin::PanePosition position, QWidget* parent);
  ~RegionWidget() override;

  addin::PanePosition Position() const { return FPosition; }
  // One pane per region; a later pane of the same position takes the place.
  void Attach(addin::TaskPane* pane, const addin::PaneKindDecl& kind);
  // Gives the pane back unparented and hidden; false when it is not here.
  bool Detach(addin::TaskPane* pane);
  addin::TaskPane* Pane() const;

  Drawn DrawnAs() const { return FDrawn; }
  // How many flashes the region showed since it was made (three per
  // Highlight).
  int Flashes() const { return FFlashes; }
  QToolButton* CloseButton() const { return FClose; }
  QToolButton* MinimizeButton() const { return FMinimize; }
  QToolButton* Bar() const { return FBar; }
  QWidget* Strip() const { return FStrip; }
  QLabel* CaptionLabel() const { return FCaption; }

private:
  void redraw();
  void flash();
  bool isTop() const { return FPosition == addin::PanePosition::Top; }

  addin::PanePosition FPosition;
  QPointer<addin::TaskPane> FPane;
  addin::PaneKindDecl FKind;
  Drawn FDrawn = Drawn::Nothing;
  int FSeenHighlights = 0, FFlashes = 0, FFlashStep = 0;
  int FWidth = kSideWidth;

  QBoxLayout* FLayout = nullptr;
  QWidget* FHeader = nullptr;
  QLabel* FCaption = nullptr;
  QToolButton* FMinimize = nullptr;
  QToolButton* FClose = nullptr;
  QWidget* FBody = nullptr;
  QBoxLayout* FBodyLayout = nullptr;
  QToolButton* FBar = nullptr;
  QWidget* FStrip = nullptr;
  QWidget* FGrip = nullptr;
};

}  // namespace host
