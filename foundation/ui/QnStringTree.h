// The control of the project outline and of the project lists: cell text
// can be drawn as markup, and the owner hears about the mouse entering and
// leaving and the focus arriving.
#pragma once

#include "VirtualStringTree.h"

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
// Asked before a cell's text is drawn: set HtmlTagAware when it is markup.
using TQnBeforeDrawTextEvent =
    std::function<void(TVirtualStringTree* Sender, PVirtualNode Node, TColumnIndex Column, bool& HtmlTagAware)>;

class TQnStringTree : public TVirtualStringTree {
  Q_OBJECT
public:
  explicit TQnStringTree(QWidget* parent = nullptr);

  TQnBeforeDrawTextEvent OnBeforeDrawText;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnEnterTreeView;

  // Within one update, every node's height in tree order.
  void UpdateAllNodeHeights(int aHeight);
  // The first node in tree order that holds the object; nil for nil, found
  // within one update.
  virtual PVirtualNode GetTreeNodeByData(const TNodeData& aObj);
  virtual bool SelectNodeByData(const TNodeData& aObj, bool aCenter);
  // Within one update: the node alone selected, scrolled into view (never
  // sideways) and focused.
  void ScrollIntoViewAndSelectNode(PVirtualNode aNode, bool aCenter);

  int DoTextMeasuring(PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                      const QFont& aFont) const override;
  void DoTextDrawing(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                     const QRect& aRect, int aDrawFlags) override;
  // The expand button sits 6 pixels below the top of its row.
  int ExpandButtonTop(const QRect& aRowRect, int aButtonSize) const override;

protected:
  // Whether the cell's text is drawn as markup: asked of OnBeforeDrawText,
  // never for multi-line nodes.
  bool DrawsAsMarkup(PVirtualNode aNode, TColumnIndex aColumn) const;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};
