// What the outline's cells show (texts, static texts, fonts, images, hints,
// the cursor) and how its rows are drawn in the two visual styles, and the
// hot row under the mouse.
#include "PrjTreeViewForm.h"

#include "ImagesModuleU.h"
#include "QnDocU.h"
#include "QnProjectU.h"
#include "ZuHtmlDrawU.h"
#include "ZuHtmlUtils.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// These are indexes into lstCommon for the menu column. GetImageIndex shows the first on the row
// under the mouse and the second on the other document rows while the tree has toHotTrack set.
constexpr int kHotRowMenuImage = 43;
constexpr int kHotTrackMenuImage = 49;
// The shape of a document row reaches this far left of its title's content
// and stops this far short of the tree's right edge.
constexpr int kShapeLeftOutset = 20;
constexpr int kShapeRightInset = 22;

// Resolves a hit row to its entry in the document's hits, and gives nullptr for rows of another
// type. The stored index is checked against the present hits: index 5 in a list that now holds 3
// gives nullptr instead of reading past the end. Callers use the pointer within the same call and
// do not keep it.
const TQnSearchReplaceInfo* HitOf(const TQnNodeData* aData) {
  if (!aData || aData->NodeType != TQnNodeType::ntSearchResult || !aData->Doc) return nullptr;
  const TQnSearchResultArray& hits = aData->Doc->SearchResults();
  return aData->SearchResultIdx >= 0 && aData->SearchResultIdx < hits.size() ? &hits[aData->SearchResultIdx]
                                                                              : nullptr;
}

// A hit row's text: its page first when the content has pages.
QString HitRowText(const TQnSearchReplaceInfo& aHit) {
  // PageNum counts from zero and a negative value means the content has no pages. PageNum 0 gives
  // "P1 " before the snippet, PageNum 11 gives "P12 ".
  if (aHit.PageNum < 0) return aHit.Snippet;
  return QStringLiteral("P%1 ").arg(aHit.PageNum + 1) + aHit.Snippet;
}

}  // namespace

void TfrmPrjTreeView::ConnectCellHandlers() {
  TQnStringTree* t = treePrj;
  t->OnGetText = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType,
                        QString& aText) { GetText(aNode, aColumn, aType, aText); };
  t->OnPaintText = [this](TVirtualStringTree*, TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex aColumn,
                          TVSTTextType aType) { PaintText(aFont, aNode, aColumn, aType); };
  t->OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode aNode, TVTImageKind, TColumnIndex aColumn,
                              bool& aGhosted, int& aIndex,
                              TVTImageList*& aImages) { GetImageIndex(aNode, aColumn, aGhosted, aIndex, aImages); };
  t->OnGetHint = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex aColumn, QString& aHint) {
    GetHint(aNode, aColumn, aHint);
  };
  t->OnGetCursor = [](TVirtualStringTree*, PVirtualNode, TColumnIndex aColumn, Qt::CursorShape& aShape) {
    if (aColumn == MenuColumn) aShape = Qt::PointingHandCursor;
  };
  t->OnBeforeDrawText = [](TVirtualStringTree*, PVirtualNode, TColumnIndex, bool& aHtmlTagAware) {
    aHtmlTagAware = true;
  };
  // A hit's text spans the empty cells to its right: it is drawn over the
  // whole row once the cells are painted.
  t->OnDrawText = [](TVirtualStringTree*, QPainter&, PVirtualNode aNode, TColumnIndex, const QString&, const QRect&,
                     bool& aDefaultDraw) {
    // Turns off only the cell's own drawing. GetText still supplies the hit's text, and
    // AfterItemPaint draws it later from the same HitRowText, so a change to the text belongs in
    // that helper.
    if (HitOf(QnNodeDataOf(aNode))) aDefaultDraw = false;
  };
  t->OnBeforeItemErase = [this](TVirtualStringTree*, QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect,
                                QColor&, TItemEraseAction& aAction) {
    BeforeItemErase(aPainter, aNode, aItemRect, aAction);
  };
  t->OnAfterItemPaint = [this](TVirtualStringTree*, QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect) {
    AfterItemPaint(aPainter, aNode, aItemRect);
  };
}

// Leaves aText as the tree passed it wherever a cell has nothing to show. A hit row gives text in
// the title column only. A document row gives its title as normal text and its hit count as static
// text, for example "(3)", which PaintText turns gray.
void TfrmPrjTreeView::GetText(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType, QString& aText) const {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data || !data->Doc) return;
  if (data->NodeType == TQnNodeType::ntSearchResult) {
    const TQnSearchReplaceInfo* hit = HitOf(data);
    if (hit && aColumn == TitleColumn && aType == TVSTTextType::ttNormal) aText = HitRowText(*hit);
    return;
  }
  if (data->NodeType != TQnNodeType::ntDoc) return;
  if (aColumn != TitleColumn) {
    // A blank keeps the title from spanning over these columns.
    if (aType == TVSTTextType::ttNormal) aText = QStringLiteral(" ");
    return;
  }
  if (aType == TVSTTextType::ttNormal)
    aText = data->Doc->Title();
  else if (data->Doc->HasSearchResult())
    aText = QStringLiteral("(%1)").arg(data->Doc->GetSearchResultCount());
}

// Sets font and colour for one piece of text. The tests run in order and a later colour replaces
// an earlier one, so reordering them changes the look. Static text is only grayed, and normal text
// of a hit row keeps the font it came with, which AfterItemPaint reads back from the cell layout.
void TfrmPrjTreeView::PaintText(TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex, TVSTTextType aType) const {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data || !data->Doc) return;
  if (aType == TVSTTextType::ttStatic || data->NodeType != TQnNodeType::ntDoc) {
    if (aType == TVSTTextType::ttStatic) aFont.Color = Qt::gray;
    return;
  }
  const TQnDoc* doc = data->Doc;
  aFont.Color = Qt::black;
  if (doc->IsTrashed()) aFont.Font.setStrikeOut(true);
  if (!doc->MatchesFilter()) aFont.Color = Qt::gray;
  // With the type icons hidden, bold type and a colour tell folders and built-in documents apart.
  // The colour is set after the filter's gray, so a built-in document that does not match the
  // filter still shows in BuiltInTitleColor.
  if (!FShowDocTypeIcons) {
    if (doc->IsFolder()) aFont.Font.setBold(true);
    if (doc->IsBuiltIn()) aFont.Color = BuiltInTitleColor;
  }
}

void TfrmPrjTreeView::GetImageIndex(PVirtualNode aNode, TColumnIndex aColumn, bool& aGhosted, int& aIndex,
                                    TVTImageList*& aImages) const {
  // Both outputs are reset first, so a return before an index is chosen, as for built-in folders
  // in the label and status columns, means no image for the cell.
  aIndex = -1;
  aImages = nullptr;
  const TQnNodeData* data = QnNodeDataOf(aNode);
  TdmImages* images = dmImages();
  if (!data || !data->Doc || !images) return;
  if (data->NodeType != TQnNodeType::ntDoc) {
    aImages = images->lstCommon.TreeImages();
    return;
  }
  const TQnDoc* doc = data->Doc;
  switch (aColumn) {
    case TitleColumn:
      if (!FShowDocTypeIcons) return;
      TQnPrjTreeControllerBase::GetDocTitleColumnImageIndex(treePrj, aNode, aImages, aIndex);
      aGhosted = doc->IsCut();
      return;
    case LabelColumn:
      if (doc->IsBuiltInFolder()) return;
      aImages = images->lstLabels.TreeImages();
      aIndex = doc->LabelId();
      return;
    case StatusColumn:
      if (doc->IsBuiltInFolder()) return;
      aImages = images->lstStatus.TreeImages();
      aIndex = doc->StatusId();
      return;
    case MenuColumn:
      aImages = images->lstCommon.TreeImages();
      // The hot row is tested first, so it gets its own image with or without toHotTrack. On the
      // other rows the index stays -1 when that option is off.
      if (aNode == FHotNode)
        aIndex = kHotRowMenuImage;
      else if (treePrj->TreeOptions() & toHotTrack)
        aIndex = kHotTrackMenuImage;
      return;
    default: return;
  }
}

void TfrmPrjTreeView::GetHint(PVirtualNode aNode, TColumnIndex aColumn, QString& aHint) const {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (!data || !data->Doc) return;
  if (const TQnSearchReplaceInfo* hit = HitOf(data)) {
    aHint = TZuHtmlUtils::StripHtmlMarkups(hit->Snippet);
    return;
  }
  if (data->NodeType != TQnNodeType::ntDoc) return;
  const TQnDoc* doc = data->Doc;
  switch (aColumn) {
    case TitleColumn:
      // The title is offered as a hint only when the cell cuts it off, as a hint repeating a fully
      // visible title would add nothing.
      if (!TQnPrjTreeControllerBase::IsNodeTextFullyShown(treePrj, aNode, aColumn)) aHint = doc->Title();
      return;
    case LabelColumn:
      if (!doc->IsBuiltInFolder() && FCurrProject) aHint = FCurrProject->LabelList().GetNameById(doc->LabelId());
      return;
    case StatusColumn:
      if (!doc->IsBuiltInFolder() && FCurrProject) aHint = FCurrProject->StatusList().GetNameById(doc->StatusId());
      return;
    default: return;
  }
}

// Gives the same rectangle to the fill in BeforeItemErase and the frame in AfterItemPaint, so the
// two line up. QRect's corner points are inclusive, hence the -1 terms. With content starting at x
// 60, a viewport 300 wide and a row from y 40 to 63, the shape runs from x 40 to 277 and from y 41
// to 62.
QRect TfrmPrjTreeView::ShapeArea(PVirtualNode aNode, const QRect& aItemRect) const {
  const TVTCellLayout l = treePrj->CellLayout(aNode, TitleColumn);
  const int contentLeft = l.Image.isEmpty() ? l.Text.left() : l.Image.left();
  const int left = contentLeft - kShapeLeftOutset;
  const int right = treePrj->viewport()->width() - kShapeRightInset;
  return QRect(QPoint(left, aItemRect.top() + 1), QPoint(right - 1, aItemRect.bottom() - 1));
}

// Paints the background of document rows before their cells. Setting aAction to eaNone keeps the
// tree from erasing over what was painted here. Each path that returns without painting leaves
// aAction alone, so the tree erases the row in its usual way.
void TfrmPrjTreeView::BeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect,
                                      TItemEraseAction& aAction) {
  if (!QnDocOfDocRow(aNode)) return;
  const bool focused = aNode == treePrj->FocusedNode();
  // Focus wins over hover: a focused row under the mouse is not painted in the hot colour in
  // either style.
  const bool hot = aNode == FHotNode && !focused;
  if (FVisualStyle == TextBasedOutline) {
    if (!hot) return;
    aPainter.fillRect(aItemRect, HotRowColor);
    aAction = TItemEraseAction::eaNone;
    return;
  }
  if (focused) return;
  // The shape is smaller than the row, so the whole row gets the base colour first. With the
  // tree's erase turned off, the margins around the shape would otherwise keep old pixels.
  aPainter.fillRect(aItemRect, treePrj->palette().color(QPalette::Base));
  const QRect shape = ShapeArea(aNode, aItemRect);
  if (hot) {
    aPainter.fillRect(shape, HotRowColor);
  } else {
    QLinearGradient gradient(shape.topLeft(), shape.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, ShapeGradientBottom);
    aPainter.fillRect(shape, gradient);
  }
  aAction = TItemEraseAction::eaNone;
}

// Runs once the cells are painted, so the hit text and the frames lie on top of them. The shape's
// frame is drawn for focused rows too, although BeforeItemErase leaves their fill to the tree.
void TfrmPrjTreeView::AfterItemPaint(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect) {
  const TQnNodeData* data = QnNodeDataOf(aNode);
  if (const TQnSearchReplaceInfo* hit = HitOf(data)) {
    const TVTCellLayout l = treePrj->CellLayout(aNode, TitleColumn);
    const QRect rect(QPoint(l.Text.left(), aItemRect.top()), QPoint(aItemRect.right(), aItemRect.bottom()));
    // The saved state confines the clip, font and pen to the hit text. Without the restore, the
    // clip would still apply to the frame drawn further down.
    aPainter.save();
    aPainter.setClipRect(aItemRect);
    aPainter.setFont(l.Font.Font);
    aPainter.setPen(l.Font.Color);
    DrawHtmlMarkup(rect, aPainter, HitRowText(*hit), true);
    aPainter.restore();
  }
  aPainter.setRenderHint(QPainter::Antialiasing, true);
  aPainter.setBrush(Qt::NoBrush);
  if (FVisualStyle == ShapeBasedOutline && data && data->NodeType == TQnNodeType::ntDoc) {
    // Half-pixel coordinates keep the one-pixel frame on whole pixels.
    const QRectF shape = QRectF(ShapeArea(aNode, aItemRect)).adjusted(0.5, 0.5, -0.5, -0.5);
    aPainter.setPen(QPen(TreeLinesColor, 1));
    aPainter.drawRoundedRect(shape, SelectionCurveRadius, SelectionCurveRadius);
  }
  // ActionTargetNode falls back to the focused and then the first selected node, so the frame can
  // appear without an explicit target.
  if (FPopupMenuShowing && aNode == ActionTargetNode()) {
    aPainter.setPen(QPen(ActionTargetFrameColor, 1));
    aPainter.drawRoundedRect(QRectF(aItemRect).adjusted(0.5, 0.5, -0.5, -0.5), SelectionCurveRadius,
                             SelectionCurveRadius);
  }
}

// ---------------------------------------------------------------- hover

void TfrmPrjTreeView::UpdateHotNode(const QPoint& aViewportPos) {
  // While an update is open the hit test is skipped, and the hot node and column stay as they
  // were.
  if (treePrj->UpdateCount() > 0) return;
  const THitInfo hit = treePrj->GetHitTestInfoAt(aViewportPos.x(), aViewportPos.y());
  // The column is stored before the early return, so moving sideways within one row keeps
  // HotColumn current without a repaint.
  FHotColumn = hit.HitNode ? hit.HitColumn : NoColumn;
  if (hit.HitNode == FHotNode) return;
  PVirtualNode old = FHotNode;
  FHotNode = hit.HitNode;
  treePrj->InvalidateNode(old);
  treePrj->InvalidateNode(FHotNode);
}

void TfrmPrjTreeView::ClearHotNode() {
  PVirtualNode old = FHotNode;
  // The fields are cleared before the old row is invalidated, so that its repaint no longer finds
  // it hot.
  FHotNode = nullptr;
  FHotColumn = NoColumn;
  treePrj->InvalidateNode(old);
  RestoreDefaultHintFont();
}
