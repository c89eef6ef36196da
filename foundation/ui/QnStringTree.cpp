/*
 * Adds markup cells, lookup by node data and mouse and focus hooks to the virtual string tree.
 * Measuring and drawing both ask DrawsAsMarkup, so they agree on which cells are markup; the node
 * operations are passed on to TZuVirtualTreeUtils.
 */
#include "QnStringTree.h"

#include "ZuHtmlDrawU.h"
#include "ZuVirtualTreeUtils.h"

#include <QEnterEvent>
#include <QPainter>

TQnStringTree::TQnStringTree(QWidget* parent) : TVirtualStringTree(parent) {}

void TQnStringTree::UpdateAllNodeHeights(int aHeight) { TZuVirtualTreeUtils::UpdateAllNodeHeights(this, aHeight); }

PVirtualNode TQnStringTree::GetTreeNodeByData(const TNodeData& aObj) {
  return TZuVirtualTreeUtils::FindNodeByData(this, aObj);
}

bool TQnStringTree::SelectNodeByData(const TNodeData& aObj, bool aCenter) {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetTreeNodeByData(aObj), aCenter);
}

void TQnStringTree::ScrollIntoViewAndSelectNode(PVirtualNode aNode, bool aCenter) {
  TZuVirtualTreeUtils::ScrollIntoViewAndSelectNode(this, aNode, aCenter);
}

// Without a handler a cell is plain text, and a multi-line node stays plain whatever the handler
// answers. The handler is asked for measuring and again for drawing, so it must give the same
// answer both times or the width will not fit.
bool TQnStringTree::DrawsAsMarkup(PVirtualNode aNode, TColumnIndex aColumn) const {
  bool htmlTagAware = false;
  if (OnBeforeDrawText) OnBeforeDrawText(const_cast<TQnStringTree*>(this), aNode, aColumn, htmlTagAware);
  return htmlTagAware && !MultiLine(aNode);
}

int TQnStringTree::DoTextMeasuring(PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                                   const QFont& aFont) const {
  if (DrawsAsMarkup(aNode, aColumn)) return MarkupTextWidth(aFont, aText);
  return TVirtualStringTree::DoTextMeasuring(aNode, aColumn, aText, aFont);
}

void TQnStringTree::DoTextDrawing(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                                  const QRect& aRect, int aDrawFlags) {
  if (DrawsAsMarkup(aNode, aColumn)) {
    DrawHtmlMarkup(aRect, aPainter, aText, true);
    return;
  }
  // A column tagged 1 is kept to one centred line. The wrap, top and bottom bits are cleared first
  // because they would conflict with the flags added.
  if (Header().IsValidColumn(aColumn) && Header()[aColumn].Tag == 1)
    aDrawFlags = (aDrawFlags & ~int(Qt::TextWordWrap | Qt::AlignTop | Qt::AlignBottom)) | Qt::TextSingleLine |
                 Qt::AlignVCenter;
  TVirtualStringTree::DoTextDrawing(aPainter, aNode, aColumn, aText, aRect, aDrawFlags);
}

// A fixed offset that ignores the row's height: a row starting at 40 has its button at 46, however
// tall it is.
int TQnStringTree::ExpandButtonTop(const QRect& aRowRect, int) const { return aRowRect.top() + 6; }

// The base class's handler is not called here, unlike in focusInEvent.
void TQnStringTree::enterEvent(QEnterEvent* event) {
  if (OnMouseEnter) OnMouseEnter(this);
  event->accept();
}

void TQnStringTree::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave(this);
  event->accept();
}

void TQnStringTree::focusInEvent(QFocusEvent* event) {
  TVirtualStringTree::focusInEvent(event);
  if (OnEnterTreeView) OnEnterTreeView(this);
}
