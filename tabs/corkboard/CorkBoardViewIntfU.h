// What the board model asks of the widget that shows it. Every method has a
// do-nothing default, so a model runs (and is tested) without a view.
#pragma once

#include "CardGeometryU.h"

#include <QPoint>
#include <QSize>

class TCardObject;

// Work the widget runs after the current event has returned (posted
// messages of the board's window).
enum class TBoardRequest {
  EditCardTitle,  // start editing the card's title
  EditCardText,   // start editing the card's text
  AddCard,        // ask for a new card (a double click on the empty board)
};

class ICorkBoardView {
public:
  virtual ~ICorkBoardView() = default;
  // Queues a request; the widget carries the card by a guarded reference.
  virtual void PostBoardRequest(TBoardRequest, TCardObject*) {}
  virtual void StartEditCardTitle(TCardObject*) {}
  virtual void StartEditCardText(TCardObject*) {}
  // Ends both in-place editors, committing as on leaving them.
  virtual void EndAllTextEditors() {}
  virtual bool AnyTextEditorVisible() const { return false; }
  // The card is about to be freed: an editor bound to it lets go.
  virtual void UnbindEditors(TCardObject*) {}
  virtual void RepaintCard(TCardObject*) {}
  virtual void RepaintBoard() {}
  virtual void BoardSizeChanged(QSize) {}
  // The board's visible part, in board coordinates.
  virtual TCardRect Viewport() const { return {}; }
  virtual void ScrollBy(int, int) {}
  // Where the board's origin lies in the control (0 or negative when
  // scrolled).
  virtual QPoint ScrollOffset() const { return {}; }
};

// How far a view scrolls so that a rectangle comes into sight: each
// direction only when asked; a non-zero shift is widened by the margin away
// from zero; nothing when the rectangle already lies inside.
QPoint ScrollIntoViewDelta(const TCardRect& aRect, const TCardRect& aViewport, bool aConsiderWidth,
                           bool aConsiderHeight, int aXMargin, int aYMargin);
