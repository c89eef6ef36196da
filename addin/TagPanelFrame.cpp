/*
 * Keeps a list of chips in step with a tag array, lays them out, and turns mouse input into a
 * selection and outgoing events. FTags holds the chips in layout order, and a hidden one is a
 * spare that layout and selection pass over. The selection is remembered as a tag id, not a chip,
 * because UpdateTags may give a chip another tag; the chips' selected flags are then set again
 * from that id.
 */
#include "TagPanelFrame.h"

#include "ImagesModuleU.h"

#include <QMouseEvent>

TfraTagPanel::TfraTagPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fraTagPanel"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Without tracking, move events arrive only while a button is held, and the hover marks would
  // not be reset as the mouse crosses the free space.
  setMouseTracking(true);
}

TfraTagPanel::~TfraTagPanel() = default;

TQnTagControl* TfraTagPanel::newChip(qint32 aTagId, const QString& aTagName) {
  const TImageList* images = dmImages() ? &dmImages()->lstCommon : nullptr;
  auto* chip = new TQnTagControl(
      this, [this](QObject* s, qint32 id, const QString& name) { chipClicked(s, id, name); },
      [this](QObject* s, qint32 id, const QString& name) {
        // The handler is looked up when the chip reports, so it may be assigned or replaced after
        // the chips were made.
        if (OnTagDeleted) OnTagDeleted(s, id, name);
      },
      CloseImageIndex, images, aTagName, aTagId);
  FTags << chip;
  return chip;
}

void TfraTagPanel::AddTag(qint32 aTagId, const QString& aTagName, bool aReArrangeTags) {
  newChip(aTagId, aTagName)->show();
  if (aReArrangeTags) ArrangeTags();
}

void TfraTagPanel::UpdateTags(const TQnTagArray& aTagArray, bool aReArrangeTags) {
  for (int i = 0; i < aTagArray.size(); ++i) {
    const TQnTag& tag = aTagArray[i];
    if (i < FTags.size()) {
      TQnTagControl* chip = FTags[i];
      chip->SetTagId(tag.TagId);
      chip->SetTagName(tag.TagName);
      chip->show();
    } else {
      newChip(tag.TagId, tag.TagName)->show();
    }
  }
  // With five chips and three tags, chips 0 to 2 are rewritten and chips 3 and 4 hidden; a later
  // array of four tags shows chip 3 again.
  for (qsizetype i = aTagArray.size(); i < FTags.size(); ++i) FTags[i]->hide();
  // A chip that was reused for another tag must not stay selected, and a
  // selected tag that is gone leaves no selection behind.
  bool selectedShown = false;
  for (TQnTagControl* chip : std::as_const(FTags)) {
    // A hidden chip keeps its old tag id, so the id alone could match a spare. isHidden() tells
    // whether the chip itself was hidden, even while the whole panel is not on screen.
    const bool selected = !chip->isHidden() && chip->TagId() == FSelectedTagId;
    chip->SetIsSelected(selected);
    selectedShown = selectedShown || selected;
  }
  if (!selectedShown) FSelectedTagId = -1;
  if (aReArrangeTags) ArrangeTags();
}

void TfraTagPanel::ClearTags() {
  FSelectedTagId = -1;
  // A chip's own event may have asked for this: the chips go once the
  // event is over.
  for (TQnTagControl* chip : std::exchange(FTags, {})) {
    // Deletion waits for the event loop, so the chip is hidden now; FTags is already empty and no
    // other method reaches it.
    chip->hide();
    chip->deleteLater();
  }
}

void TfraTagPanel::UpdateAllTagSizes() {
  for (TQnTagControl* chip : std::as_const(FTags)) chip->UpdateTagSize();
}

void TfraTagPanel::ResetTagHoveringStatus() {
  for (TQnTagControl* chip : std::as_const(FTags)) {
    chip->SetIsHovering(false);
    chip->SetIsHoveringCloseButton(false);
  }
}

void TfraTagPanel::FrameClick() {
  for (TQnTagControl* chip : std::as_const(FTags)) chip->SetIsSelected(false);
}

void TfraTagPanel::ArrangeTags() {
  int x = FHorzMargin;
  int y = FVertMargin;
  const TQnTagControl* previous = nullptr;
  for (TQnTagControl* chip : std::as_const(FTags)) {
    if (chip->isHidden()) continue;
    // With margins of 5, a width of 200 and chips 90 wide, the second starts at 100 and fits
    // (195), while the third would end at 290 and wraps. The first shown chip never wraps, however
    // wide, so no empty line comes before it.
    if (previous && x + chip->width() + FHorzMargin > width()) {
      x = FHorzMargin;
      y += previous->height() + FVertMargin;
    }
    chip->move(x, y);
    x += chip->width() + FHorzMargin;
    previous = chip;
  }
}

void TfraTagPanel::resizeEvent(QResizeEvent*) { ArrangeTags(); }

void TfraTagPanel::mousePressEvent(QMouseEvent*) { FSelectedTagId = -1; }

void TfraTagPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) FrameClick();
}

void TfraTagPanel::mouseMoveEvent(QMouseEvent*) { ResetTagHoveringStatus(); }

void TfraTagPanel::leaveEvent(QEvent*) { ResetTagHoveringStatus(); }

void TfraTagPanel::chipClicked(QObject* aSender, qint32 aTagId, const QString& aTagName) {
  setSelected(aTagId);
  if (OnTagClicked) OnTagClicked(aSender, aTagId, aTagName);
}

void TfraTagPanel::setSelected(qint32 aTagId) {
  FSelectedTagId = aTagId;
  for (TQnTagControl* chip : std::as_const(FTags)) chip->SetIsSelected(!chip->isHidden() && chip->TagId() == aTagId);
}
