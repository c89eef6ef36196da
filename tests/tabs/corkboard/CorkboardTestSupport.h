// A view that records what the board model asks of it, and a board filled
// with numbered data objects.
#pragma once

#include "CorkBoardAlignedModelU.h"

#include <QString>

#include <vector>

class TRecordingView : public ICorkBoardView {
public:
  struct TPosted {
    TBoardRequest Request;
    TCardObject* Card;
  };
  std::vector<TPosted> Posted;
  std::vector<TCardObject*> TitleEdits, TextEdits, Unbound;
  int EndEditorsCalls = 0;
  bool EditorVisible = false;
  TCardRect ViewportRect{0, 0, 1000, 600};
  QPoint Scrolled;

  void PostBoardRequest(TBoardRequest r, TCardObject* c) override { Posted.push_back({r, c}); }
  void StartEditCardTitle(TCardObject* c) override { TitleEdits.push_back(c); }
  void StartEditCardText(TCardObject* c) override { TextEdits.push_back(c); }
  void EndAllTextEditors() override { ++EndEditorsCalls; }
  bool AnyTextEditorVisible() const override { return EditorVisible; }
  void UnbindEditors(TCardObject* c) override { Unbound.push_back(c); }
  TCardRect Viewport() const override { return ViewportRect; }
  void ScrollBy(int dx, int dy) override { Scrolled += QPoint(dx, dy); }
};

// Data objects are small integers dressed as pointers.
inline TCardDataObj Obj(quintptr n) { return reinterpret_cast<TCardDataObj>(n); }
inline quintptr ObjNo(TCardDataObj o) { return reinterpret_cast<quintptr>(o); }

// A board 1000 x 700 with margins 14/10 (the corkboard tab's), no animation
// unless asked, holding cards for the objects 1..n laid out in the grid.
inline void FillBoard(TCorkBoardModel& aBoard, int aCount, bool aArrange = true) {
  aBoard.HorzMargin = 14;
  aBoard.VertMargin = 10;
  aBoard.EnableAnimatedMove = false;
  aBoard.SetControlSize(QSize(1000, 700));
  for (int i = 1; i <= aCount; ++i) aBoard.AddCard(Obj(quintptr(i)), QPoint(0, 0), false, false, false, -1);
  if (aArrange) aBoard.ArrangeCards(false, true, false);
}

// The data objects of the cards in list order, e.g. "3,1,2".
inline QString Order(const TQnCardList& aList) {
  QStringList parts;
  for (TCardObject* c : aList) parts << QString::number(ObjNo(c->DataSourceObj));
  return parts.join(QLatin1Char(','));
}

// The centre of a card, in board coordinates.
inline QPoint Centre(const TCardObject* c) {
  const TCardRect r = c->GetCardRect(false);
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}
