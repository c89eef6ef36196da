// The frame that shows a document's tags as chips, laid out left to right
// in lines that wrap at the frame's width. Chips are kept when the tags
// change: a shorter list hides the chips it no longer needs, and a longer
// one shows them again before making new ones.
#pragma once

#include "QnDocTypesU.h"
#include "QnTagControlU.h"

#include <QList>
#include <QWidget>

class TfraTagPanel : public QWidget {
  Q_OBJECT
public:
  // The close picture of every chip: this image of the common list.
  static constexpr int CloseImageIndex = 30;

  explicit TfraTagPanel(QWidget* parent = nullptr);
  ~TfraTagPanel() override;

  // Appends a chip.
  void AddTag(qint32 aTagId, const QString& aTagName, bool aReArrangeTags);
  // Chip i shows tag i of aTagArray (made when missing); the chips after
  // the last tag are hidden. The selection is cleared when no shown chip
  // carries the selected tag any more.
  void UpdateTags(const TQnTagArray& aTagArray, bool aReArrangeTags);
  // Clears the selection and frees every chip (once the current event is
  // handled, so a chip's own event may call it).
  void ClearTags();
  void UpdateAllTagSizes();
  // No chip is hovered any more.
  void ResetTagHoveringStatus();
  // A click on the empty frame: no chip is selected.
  void FrameClick();
  // Lays the shown chips out in lines (also on every resize).
  void ArrangeTags();

  int HorzMargin() const { return FHorzMargin; }
  int VertMargin() const { return FVertMargin; }
  qint32 SelectedTagId() const { return FSelectedTagId; }
  // Every chip, the hidden ones too, in order.
  const QList<TQnTagControl*>& Tags() const { return FTags; }

  // Raised after a chip was clicked (and selected).
  TQnTagEvent OnTagClicked;
  // Given to every chip as its close-button event.
  TQnTagEvent OnTagDeleted;

protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  TQnTagControl* newChip(qint32 aTagId, const QString& aTagName);
  void chipClicked(QObject* aSender, qint32 aTagId, const QString& aTagName);
  void setSelected(qint32 aTagId);

  QList<TQnTagControl*> FTags;
  int FHorzMargin = 5;
  int FVertMargin = 5;
  qint32 FSelectedTagId = -1;
};
