/*
 * Computes where the parts of a cell go and draws them. Layout is the source of the geometry:
 * PaintCell draws from its result, and updateEditorGeometry puts the editor over its text part.
 * Layout takes the check box, image and text offsets from StyleParts, which caches the style's
 * answers until ClearStyleParts empties it. Texts, colours and images come from the tree and its
 * handlers, while sizeHint stores a measured height back in the node.
 */
#include "VirtualTreeDelegate.h"

#include "VirtualTreeModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

TVirtualTreeDelegate::TVirtualTreeDelegate(TVirtualStringTree* aTree) : QStyledItemDelegate(aTree), FTree(aTree) {}

TVTCellFont TVirtualTreeDelegate::CellFont(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType,
                                           bool aSelected) const {
  TVTCellFont f;
  f.Font = FTree->font();
  // Static text keeps its own colour even in a selected row; the selection colours apply to normal
  // text only.
  if (aType == TVSTTextType::ttStatic)
    f.Color = FTree->StaticTextColor;
  else if (aSelected)
    f.Color = FTree->hasFocus() ? FTree->SelectionTextColor : FTree->UnfocusedSelectionTextColor;
  else
    f.Color = FTree->palette().color(QPalette::Text);
  // Called after the defaults are set, so its changes to the font or colour are not overwritten.
  FTree->DoPaintText(f, aNode, aColumn, aType);
  return f;
}

TVTCellLayout TVirtualTreeDelegate::Layout(PVirtualNode aNode, TColumnIndex aColumn, const QRect& aCellRect) const {
  TVTCellLayout l;
  l.Cell = aCellRect;
  int contentLeft = aCellRect.left() + FTree->Margin;
  if (aColumn == FTree->MainColumn()) {
    const bool showRoot = FTree->TreeOptions() & toShowRoot;
    // Showing the root adds one indent step, which gives level 0 nodes room for a button.
    const int level = FTree->GetNodeLevel(aNode) + (showRoot ? 1 : 0);
    const int indent = FTree->TreeIndent();
    if (level > 0 && (FTree->TreeOptions() & toShowButtons) && FTree->HasChildren(aNode)) {
      const int bs = FTree->ButtonSize();
      // The button is centred in the indent step just left of the content. With cell left 0,
      // Margin 4, indent 16, button size 9 and level 2, x is 4 + 16 + 3 = 23 and the content
      // starts at 36.
      const int x = contentLeft + (level - 1) * indent + (indent - bs) / 2;
      l.Button = QRect(x, FTree->ExpandButtonTop(aCellRect, bs), bs, bs);
    }
    contentLeft += level * indent;
  }
  // QRect's right() is the last pixel inside, hence the + 1: content from 36 in a cell ending at
  // 49 is 14 wide. A column narrower than its indent gives width 0, not a negative one.
  const QRect content(contentLeft, aCellRect.top(), std::max(0, aCellRect.right() - contentLeft + 1),
                      aCellRect.height());
  const bool check = (FTree->TreeOptions() & toCheckSupport) && aNode->CheckType == TCheckType::ctCheckBox &&
                     aColumn == FTree->MainColumn();
  TVTImageList* images = FTree->Images;
  // Without a handler the index stays -1, which IsValidIndex rejects, so the cell has no image.
  int index = -1;
  bool ghosted = false;
  if (FTree->OnGetImageIndex)
    FTree->OnGetImageIndex(FTree, aNode, TVTImageKind::ikNormal, aColumn, ghosted, index, images);
  const bool image = images && images->IsValidIndex(index);
  if (image) {
    l.ImageIndex = index;
    l.Images = images;
    l.Ghosted = ghosted;
  }
  const TStyleParts& parts = StyleParts(check, image ? images->Size : QSize(), aCellRect.height());
  const QPoint origin = content.topLeft();
  // Style positions are relative to an item at (0, 0) and are shifted to where the content starts.
  if (check) l.CheckBox = parts.CheckBox.translated(origin);
  if (image) {
    l.Image = QRect(parts.Image.topLeft() + origin, images->Size);
    // Only the horizontal place comes from the style; the tree decides the image's top.
    l.Image.moveTop(FTree->ImageTop(aCellRect, images->Size.height()));
  }
  l.Text = QRect(QPoint(std::max(content.left(), origin.x() + parts.TextLeft), aCellRect.top()),
                 QPoint(aCellRect.right(), aCellRect.bottom()));
  l.CellText = FTree->Text(aNode, aColumn);
  if (!l.CellText.isEmpty()) {
    l.Font = CellFont(aNode, aColumn, TVSTTextType::ttNormal, aNode->Selected);
    // Includes the margin on both sides: a text 60 wide with TextMargin 4 gives 68, which is where
    // static text starts, counted from the text part's left.
    l.TextWidth = FTree->DoTextMeasuring(aNode, aColumn, l.CellText, l.Font.Font) + 2 * FTree->TextMargin;
  }
  return l;
}

void TVirtualTreeDelegate::PaintCell(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn,
                                     const QRect& aCellRect, bool aSelected) const {
  const TVTCellLayout l = Layout(aNode, aColumn, aCellRect);
  if (!l.Button.isEmpty()) FTree->PaintButton(aPainter, aNode, l.Button);
  if (!l.CheckBox.isEmpty()) {
    QStyleOptionViewItem opt;
    opt.initFrom(FTree);
    opt.rect = l.CheckBox;
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    // The three check states exclude each other, so all are cleared before one is set.
    opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    opt.state |= aNode->CheckState == TCheckState::csCheckedNormal ? QStyle::State_On
                 : aNode->CheckState == TCheckState::csMixedNormal ? QStyle::State_NoChange
                                                                    : QStyle::State_Off;
    FTree->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, &aPainter, FTree);
  }
  if (!l.Image.isEmpty()) {
    // Save and restore keep the half opacity of a ghosted image from reaching the text.
    aPainter.save();
    if (l.Ghosted) aPainter.setOpacity(0.5);
    l.Images->Images[l.ImageIndex].paint(&aPainter, l.Image, Qt::AlignCenter);
    aPainter.restore();
  }
  const QString& text = l.CellText;
  const int tm = FTree->TextMargin;
  QRect textRect = l.Text.adjusted(tm, 0, -tm, 0);
  if (!text.isEmpty()) {
    const TVTCellFont& f = l.Font;
    aPainter.save();
    aPainter.setFont(f.Font);
    aPainter.setPen(f.Color);
    bool defaultDraw = true;
    // A handler that draws the text itself clears defaultDraw; the restore below also undoes its
    // painter changes.
    if (FTree->OnDrawText) FTree->OnDrawText(FTree, aPainter, aNode, aColumn, text, textRect, defaultDraw);
    if (defaultDraw) {
      const int flags = aNode->MultiLine ? int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                         : int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
      FTree->DoTextDrawing(aPainter, aNode, aColumn, text, textRect, flags);
    }
    aPainter.restore();
  }
  if (FTree->TreeOptions() & toShowStaticText) {
    QString st;
    FTree->DoGetText(aNode, aColumn, TVSTTextType::ttStatic, st);
    if (!st.isEmpty()) {
      const TVTCellFont f = CellFont(aNode, aColumn, TVSTTextType::ttStatic, aSelected);
      QRect r = textRect;
      // After a normal text, TextWidth already holds both margins; with no text, one margin is
      // added here.
      r.setLeft(l.Text.left() + l.TextWidth + (text.isEmpty() ? tm : 0));
      aPainter.save();
      aPainter.setFont(f.Font);
      aPainter.setPen(f.Color);
      aPainter.drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), st);
      aPainter.restore();
    }
  }
}

const TVirtualTreeDelegate::TStyleParts& TVirtualTreeDelegate::StyleParts(bool aCheck, QSize aImage,
                                                                        int aHeight) const {
  // Packs everything the answer depends on into one number: the check flag from bit 56, image
  // width from 40, image height from 24, row height below. A missing image is -1 by -1 and packs
  // as 0xFFFF twice, apart from ordinary sizes.
  const quint64 key = (quint64(aCheck) << 56) | (quint64(aImage.width() & 0xFFFF) << 40) |
                      (quint64(aImage.height() & 0xFFFF) << 24) | quint64(aHeight & 0xFFFFFF);
  auto it = FStyleParts.find(key);
  if (it != FStyleParts.end()) return it.value();
  // Where the style puts the parts of an item that starts at (0, 0).
  QStyleOptionViewItem opt;
  opt.initFrom(FTree);
  opt.rect = QRect(0, 0, 1000, aHeight);
  opt.features = QStyleOptionViewItem::HasDisplay;
  opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  opt.decorationPosition = QStyleOptionViewItem::Left;
  opt.font = FTree->font();
  opt.fontMetrics = QFontMetrics(opt.font);
  if (aCheck) opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  if (aImage.isValid()) {
    opt.features |= QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = aImage;
  }
  QStyle* style = FTree->style();
  TStyleParts parts;
  if (aCheck) parts.CheckBox = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, FTree);
  if (aImage.isValid()) parts.Image = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, FTree);
  parts.TextLeft = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, FTree).left();
  // The reference points into the cache, and a later insert or ClearStyleParts can invalidate it,
  // so use it before asking again.
  return FStyleParts.insert(key, parts).value();
}

QSize TVirtualTreeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  PVirtualNode node = FTree->Model()->NodeOf(index);
  if (!node) return {};
  if ((FTree->TreeOptions() & toVariableNodeHeight) && !node->HeightMeasured && FTree->OnMeasureItem) {
    // Set before the handler runs, so a size request made from inside it does not measure again.
    node->HeightMeasured = true;
    int h = node->Height;
    FTree->OnMeasureItem(FTree, nullptr, node, h);
    // A handler answering 0 or less still leaves a row one pixel high.
    node->Height = std::max(1, h);
  }
  return {1, node->Height};
}

QWidget* TVirtualTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  // Lets CancelEditNode and EndEditNode reach the editor; the parent widget owns it.
  FTree->FEditor = e;
  return e;
}

void TVirtualTreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  PVirtualNode node = FTree->Model()->NodeOf(index);
  if (!node) {
    editor->setGeometry(option.rect);
    return;
  }
  // Covering just the text part leaves the button, check box and image visible during the edit.
  QRect r = Layout(node, FTree->TreeColumn(index.column()), option.rect).Text;
  editor->setGeometry(r);
}
